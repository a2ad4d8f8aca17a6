// The stream classes: 1,000,000 ints and 1,000,000 doubles inserted into a
// memory stream and extracted back; 1,000,000 lines written with
// cout << i << '\n' to a file and read back with cin >> i; a line formatted
// into a char array with ostrstream, and the same line with sprintf.
// vxrt's classic streams against the system's std:: streams (memory phases:
// std::ostringstream and std::istringstream), each with its default
// settings.  The exit status is a checksum both sides agree on.
// BENCH_PHASES: ints_out ints_in doubles_out doubles_in cout_write cin_read ostrstream sprintf
#ifdef __VXRT__
#include <iostream.h>
#include <strstrea.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <string.h>
#else
#include <fcntl.h>
#include <iostream>
#include <sstream>
#undef __DEPRECATED
#include <strstream>
#include <stdio.h>
#include <string.h>
#include <unistd.h>
using namespace std;
#define _open open
#define _dup2 dup2
#define _close close
#endif

static const int N = 1000000;
static const char *kFile = "iostream-bench.txt";

static bool Same(const char *a, const char *b) { return strcmp(a, b) == 0; }

// The numbers as text, built once with the phase's own inserters.
#ifdef __VXRT__
struct Text {
    ostrstream out;
    const char *Str() { out << ends; return out.str(); }
};
#else
struct Text {
    ostringstream out;
    string s;
    const char *Str() { s = out.str(); return s.c_str(); }
};
#endif

static void FillInts(Text &t) {
    for (int i = 0; i < N; ++i) t.out << (int)((unsigned)i * 7919u - 4000000u) << ' ';
}

static void FillDoubles(Text &t) {
    for (int i = 0; i < N; ++i) t.out << (i * 0.37 - 1000.5) << ' ';
}

// The extraction phases read text made without either side's inserters:
// integers, or decimals with two places, written digit by digit.
static char *MakeText(bool decimals) {
    static char text[16 * N];
    char *p = text;
    for (int i = 0; i < N; ++i) {
        unsigned v = (unsigned)i * 7919u % 100000000u;
        char d[12];
        int n = 0;
        do { d[n++] = (char)('0' + v % 10); v /= 10; } while (v);
        if (i & 1) *p++ = '-';
        while (n) *p++ = d[--n];
        if (decimals) {
            *p++ = '.';
            *p++ = (char)('0' + i % 10);
            *p++ = (char)('0' + i / 10 % 10);
        }
        *p++ = ' ';
    }
    *p = 0;
    return text;
}

// Standard input or output onto the scratch file.
static void Redirect(int fd, int flags) {
    int h = _open(kFile, flags, 0644);
    _dup2(h, fd);
    _close(h);
}

int main(int argc, char **argv) {
    const char *phase = argc > 1 ? argv[1] : "ints_out";
    unsigned long check = 0;
    if (Same(phase, "ints_out")) {
        Text t;
        FillInts(t);
        check = strlen(t.Str());
    } else if (Same(phase, "ints_in")) {
#ifdef __VXRT__
        istrstream in(MakeText(false));
#else
        istringstream in(MakeText(false));
#endif
        int v;
        while (in >> v) check += (unsigned long)v;
    } else if (Same(phase, "doubles_out")) {
        Text t;
        FillDoubles(t);
        check = strlen(t.Str());
    } else if (Same(phase, "doubles_in")) {
#ifdef __VXRT__
        istrstream in(MakeText(true));
#else
        istringstream in(MakeText(true));
#endif
        double v;
        while (in >> v) check += (unsigned long)(long)(v * 4);
    } else if (Same(phase, "cout_write")) {
        Redirect(1, O_WRONLY | O_CREAT | O_TRUNC);
        for (int i = 0; i < N; ++i) cout << i << '\n';
        cout.flush();
        remove(kFile);
        check = 1;
    } else if (Same(phase, "cin_read")) {
        {
            FILE *f = fopen(kFile, "w");
            for (int i = 0; i < N; ++i) fprintf(f, "%d\n", i);
            fclose(f);
        }
        Redirect(0, O_RDONLY);
        int v;
        while (cin >> v) check += (unsigned long)v;
        remove(kFile);
    } else if (Same(phase, "ostrstream")) {
        char buf[128];
        for (int i = 0; i < N; ++i) {
            ostrstream o(buf, sizeof buf);
            o << "item " << i << ": " << i * 0.25 << " units" << ends;
            check += strlen(buf);
        }
    } else if (Same(phase, "sprintf")) {
        char buf[128];
        for (int i = 0; i < N; ++i) check += (unsigned long)sprintf(buf, "item %d: %g units", i, i * 0.25);
    }
    return (int)(check % 251);
}
