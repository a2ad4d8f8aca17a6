/* C thread-local storage and the thread control block: %gs:0 holds the
   block's own address, the canary at %gs:0x14 has a zero low byte, and
   __thread / _Thread_local variables start from their images. */
#include <stdio.h>

__thread int counter = 41;
_Thread_local char name[8] = "tls";
static __thread double scale = 2.5;
__thread unsigned char big[5000];   /* larger than the start-up's own area */

int main(void) {
    unsigned long self, canary;
    __asm__("movl %%gs:0, %0" : "=r"(self));
    __asm__("movl %%gs:0x14, %0" : "=r"(canary));
    ++counter;
    big[4999] = 7;
    printf("%d %s %d %d %d\n", counter, name, (int)(scale * 2), big[0], big[4999]);
    printf("self %s\n", self && (unsigned long)&counter < self ? "ok" : "wrong");
    printf("canary low byte %lu, nonzero %d\n", canary & 0xFF, canary != 0);
    fprintf(stderr, "%08lx\n", canary);
    return 0;
}
