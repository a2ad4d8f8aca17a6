/* Start-to-exit benchmark: an empty program, so that the figures are the
   start-up and process-end work of each library and what the kernel maps
   for it.
   BENCH_PHASES: empty */
int main(void) { return 0; }
