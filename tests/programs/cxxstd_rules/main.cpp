// The rules a program that uses the standard C++ library runs under: the
// standard storage rule (a container never sees null: std::bad_alloc) and
// a start with every floating-point exception masked, so that standard
// code computing through underflow (std::to_chars of the smallest double)
// runs as written.  Built with -DCLASSIC (check.sh) it includes only the
// language-support headers and keeps the classic rules: null, and the word
// 0x0322 (masks 0x22).
#include <float.h>
#include <new>
#include <stdio.h>
#ifndef CLASSIC
#include <charconv>
#include <vector>
#endif

static volatile unsigned int g_huge = 0xfff00000u;

int main() {
    printf("exception masks %02X\n", _control87(0, 0) & MCW_EM);
    try {
        void *p = ::operator new(g_huge);
        printf("operator new: %s\n", p ? "storage" : "null");
    } catch (const std::bad_alloc &e) {
        printf("operator new: %s\n", e.what());
    }
#ifndef CLASSIC
    try {
        std::vector<char> a, b;   // reserved, not touched
        a.reserve(0x7ff00000);
        b.reserve(0x7ff00000);
        printf("vectors: both fit\n");
    } catch (const std::bad_alloc &e) {
        printf("vectors: %s\n", e.what());
    }
    char buf[32];
    std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, 4.9406564584124654e-324);
    *r.ptr = 0;
    printf("to_chars: %s\n", buf);
#endif
    return 0;
}
