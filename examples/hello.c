/* The smallest vxrt program: it returns 0 through exit and the library's
   process end. */
int main(void) { return 0; }
