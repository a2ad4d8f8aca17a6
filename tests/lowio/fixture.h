// Small helpers for the handle-layer tests: names in the scratch directory
// and raw file contents, written and read straight through the kernel.
#ifndef VXRT_TESTS_LOWIO_FIXTURE_H
#define VXRT_TESTS_LOWIO_FIXTURE_H

#include "tests/harness/harness.h"
#include "host/linux/sys.h"

namespace fx {

inline unsigned long Len(const char *s) { unsigned long n = 0; while (s[n]) ++n; return n; }

inline void Cat(char *d, const char *s) { unsigned long n = Len(d); while ((d[n++] = *s++) != 0) {} }

// scratch + "/" + name in one of a few rotating buffers.
inline const char *Path(const char *name) {
    static char bufs[8][512];
    static int k;
    char *b = bufs[k++ & 7];
    b[0] = 0;
    Cat(b, vxh::ScratchDir());
    Cat(b, "/");
    Cat(b, name);
    return b;
}

inline void WriteRaw(const char *path, const void *data, unsigned long n, long mode = 0644) {
    long fd = lx::open(path, lx::O_WRONLY | lx::O_CREAT | lx::O_TRUNC, mode);
    if (n) lx::write(fd, data, n);
    lx::close(fd);
}
inline void WriteRaw(const char *path, const char *text) { WriteRaw(path, text, Len(text)); }

// The whole file into buf; its size, or -1.
inline long ReadRaw(const char *path, void *buf, unsigned long cap) {
    long fd = lx::open(path, lx::O_RDONLY, 0);
    if (lx::failed(fd)) return -1;
    unsigned long n = 0;
    while (n < cap) {
        long r = lx::read(fd, (char *)buf + n, cap - n);
        if (r <= 0) break;
        n += (unsigned long)r;
    }
    lx::close(fd);
    return (long)n;
}

inline long Size(const char *path) {
    lx::stat64 st;
    return lx::failed(lx::stat64p(path, &st)) ? -1 : (long)st.st_size;
}

inline unsigned Mode(const char *path) {
    lx::stat64 st;
    return lx::failed(lx::stat64p(path, &st)) ? 0 : st.st_mode;
}

} // namespace fx

#endif
