// A test-only stream buffer over a memory array: output lands in out[] (at
// most limit bytes are taken, then overflow refuses), input comes from a
// given text in chunks of a chosen size, so that refills happen.  It counts
// the calls of its virtual operations.
#ifndef VXRT_TESTS_IOSTREAM_MEMBUF_H
#define VXRT_TESTS_IOSTREAM_MEMBUF_H

#include "tests/harness/harness.h"
#include <iostream.h>
#include <string.h>

struct MemBuf : streambuf {
    char out[8192];
    int out_len = 0;
    int limit;
    const char *in = "";
    int in_len = 0, in_pos = 0, chunk;
    char area[16];   // put area of 16 bytes: output crosses overflow often
    char get_area[4096];
    int overflows = 0, underflows = 0, syncs = 0;

    explicit MemBuf(int limit_ = 8192, int chunk_ = 4096) : limit(limit_), chunk(chunk_) {
        setp(area, area + sizeof area);
    }
    void Input(const char *text, int n = -1) {
        in = text;
        in_len = n < 0 ? (int)strlen(text) : n;
        in_pos = 0;
        setg(get_area, get_area, get_area);
    }
    // What was written, flushed through, as a NUL-terminated text.
    const char *Text() {
        Drain();
        out[out_len] = 0;
        return out;
    }
    int Drain() {
        for (char *p = pbase(); p < pptr(); ++p) {
            if (out_len >= limit) return EOF;
            out[out_len++] = *p;
        }
        setp(area, area + sizeof area);
        return 0;
    }
    void Reset() { Drain(); out_len = 0; }
    int overflow(int c) override {
        ++overflows;
        if (Drain() == EOF) return EOF;
        if (c == EOF) return 0;
        if (out_len >= limit) return EOF;
        return sputc(c);
    }
    int underflow() override {
        ++underflows;
        if (gptr() < egptr()) return (unsigned char)*gptr();
        int n = in_len - in_pos;
        if (n <= 0) return EOF;
        if (n > chunk) n = chunk;
        // Keep one byte in front for putting back.
        get_area[0] = in_pos ? in[in_pos - 1] : 0;
        memcpy(get_area + 1, in + in_pos, n);
        in_pos += n;
        setg(get_area + (in_pos - n ? 0 : 1), get_area + 1, get_area + 1 + n);
        return (unsigned char)*gptr();
    }
    int sync() override {
        ++syncs;
        return Drain();
    }
};

// An iostream over a MemBuf that can look at the check words.
struct Probe : iostream {
    explicit Probe(streambuf *sb) : iostream(sb) {}
    int In() const { return in_special; }
    int Out() const { return out_special; }
    int OutSuffix() const { return out_suffix_special; }
    int UserCount() const { return user_count; }
    const void *UserWords() const { return user_words; }
    using ios::clear;
    void Set(int bits) { setstate(bits); }
};

#endif
