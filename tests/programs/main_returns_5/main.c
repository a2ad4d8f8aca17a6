/* The value main returns becomes the process's exit code, 5. */
int main(void) { return 5; }
