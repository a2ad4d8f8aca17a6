/* The runner's own build of this folder; check.sh reads the library's export
   table. */
int main(void) { return 0; }
