/* A program on vxrt is one static binary with nothing of the system's C library in it. */
int main(void) { return 0; }
