// strstreambuf: characters in a caller's array or in an array of the
// buffer's own that grows; and the string streams over it.
#include "iostream/iosimpl.h"
#include <strstrea.h>
#include <string.h>

// The get area trails the put area over one array: overflow stores characters at pptr_, and
// underflow later moves egptr_ up to pptr_ so that they can be read. Two fields decide what may
// happen to the array. alloc_size is 0 for a caller's array, which is neither grown nor released,
// and frozen stops growth and release of an array the buffer allocated itself.
static_assert(sizeof(strstreambuf) == 60, "strstreambuf size");

// frozen starts at 1 because there is no array yet; doallocate clears it when it has made one.
strstreambuf::strstreambuf()
    : alloc_fn(0), free_fn(0), unbounded(0), frozen(1), alloc_size(64) {}

strstreambuf::strstreambuf(int n)
    : alloc_fn(0), free_fn(0), unbounded(0), frozen(1), alloc_size(n > 0 ? n : 64) {}

strstreambuf::strstreambuf(void *(*a)(long), void (*f)(void *))
    : alloc_fn(a), free_fn(f), unbounded(0), frozen(1), alloc_size(64) {}

strstreambuf::strstreambuf(char *p, int n, char *pstart)
    : alloc_fn(0), free_fn(0), unbounded(0), frozen(0), alloc_size(0) {
    init(p, n, pstart);
}

strstreambuf::strstreambuf(signed char *p, int n, signed char *pstart)
    : alloc_fn(0), free_fn(0), unbounded(0), frozen(0), alloc_size(0) {
    init((char *)p, n, (char *)pstart);
}

strstreambuf::strstreambuf(unsigned char *p, int n, unsigned char *pstart)
    : alloc_fn(0), free_fn(0), unbounded(0), frozen(0), alloc_size(0) {
    init((char *)p, n, (char *)pstart);
}

// A dynamic array exists when the buffer allocated one: a caller's array has
// alloc_size 0, so freeze(0) on it never makes the buffer release it.
strstreambuf::~strstreambuf() {
    if (!frozen && base_ && alloc_size) free_array(base_);
    base_ = 0;
    buf_len = 0;
    pbase_ = pptr_ = epptr_ = gptr_ = egptr_ = eback_ = 0;
}

// overflow and doallocate both get their arrays here. The hooks are tested separately here and in
// free_array, so they must be given as a pair: with only one of them, memory from one allocator
// would go back to the other.
char *strstreambuf::allocate_array(int n) {
    return (char *)(alloc_fn ? alloc_fn(n) : _IosNew((unsigned)n));
}

void strstreambuf::free_array(char *p) {
    if (free_fn) free_fn(p);
    else _IosFree(p);
}

// Only a non-null p makes this a caller's array. A null p leaves the areas empty for doallocate to
// fill later, and n then counts only as a size wish above 64.
void strstreambuf::init(char *p, int n, char *pstart) {
    base_ = 0;
    buf_len = 0;
    if (p) {
        base_ = p;
        if (n > 0) {
            buf_len = n;
        } else if (n == 0) {
            buf_len = (int)strlen(p);
        } else {
            // A negative n means the length is unknown: the array is taken in windows of 1024
            // bytes, which overflow moves along.
            unbounded = 1;
            buf_len = 1024;
        }
    } else if (n > 64) {
        alloc_size = n;
    }
    pbase_ = pptr_ = epptr_ = gptr_ = egptr_ = eback_ = 0;
    // A pstart outside the array gives no put area. One exactly at its end gives an empty but
    // non-null put area, which still lets underflow work.
    if (base_ && pstart && pstart >= base_ && pstart <= base_ + buf_len) {
        pbase_ = pptr_ = pstart;
        epptr_ = base_ + buf_len;
    }
    if (base_) {
        eback_ = gptr_ = base_;
        // Reading stops where writing starts. In a 10-byte array holding "abc" with pstart at p +
        // 3, three characters can be read at once and seven bytes are free for writing.
        egptr_ = pptr_ ? pptr_ : base_ + buf_len;
        alloc_size = 0;
        frozen = 1;
    }
}

// Freezing hands the array over: the destructor no longer releases it and overflow no longer
// replaces it, so the pointer stays good until freeze(0). No terminating zero is added here; the
// writer must insert one, as ends does.
char *strstreambuf::str() {
    freeze(1);
    return base_;
}

// Nothing is allocated here. The size is noted for doallocate, which raises it to at least 64, and
// for overflow, which uses it as the least size of the next array.
streambuf *strstreambuf::setbuf(char *p, int n) {
    if (p) return 0;
    if (base_ && alloc_size == 0) return 0;
    alloc_size = n;
    return this;
}

int strstreambuf::doallocate() {
    if (alloc_size < 64) alloc_size = 64;
    char *p = allocate_array(alloc_size);
    if (!p) return EOF;
    frozen = 0;
    base_ = p;
    buf_len = alloc_size;
    pbase_ = pptr_ = p;
    epptr_ = p + alloc_size;
    eback_ = gptr_ = egptr_ = p;
    return 1;
}

int strstreambuf::overflow(int c) {
    if (!base_) {
        if (!unbuffered_) doallocate();
        if (!base_) return EOF;
    }
    // An array of the buffer's own is replaced once at most one free byte is left: 64 bytes become
    // 2 * 64 + 4 = 132, or alloc_size if that is larger.
    if (!pptr_ || pptr_ + 1 >= epptr_) {
        if (alloc_size && !frozen) {
            int size = 2 * buf_len + 4;
            if (alloc_size > size) size = alloc_size;
            char *p = allocate_array(size);
            if (!p) return EOF;
            // Positions are kept as offsets, since the pointers into the old array mean nothing
            // after free_array.
            int put = pptr_ ? (int)(pptr_ - base_) : 0;
            int get = gptr_ ? (int)(gptr_ - base_) : 0;
            if (put) memcpy(p, base_, put);
            free_array(base_);
            base_ = p;
            buf_len = size;
            pbase_ = pptr_ = p + put;
            epptr_ = p + size;
            eback_ = p;
            gptr_ = p + get;
            egptr_ = pptr_;
        } else if (unbounded && pptr_) {
            // The window moves on with no check, as the real length was never given; the caller
            // must provide the room.
            pbase_ = pptr_;
            epptr_ = pptr_ + 1024;
        } else {
            return EOF;
        }
    }
    // overflow(EOF) only asks for room, so it succeeds without storing anything.
    if (c == EOF) return 0;
    return sputc(c);
}

int strstreambuf::underflow() {
    // Without a put area nothing can have been added, so the end of the get area is the end of the
    // data.
    if (!pptr_ || !gptr_) return EOF;
    if (gptr_ < egptr_) return (unsigned char)*gptr_;
    // Characters written since the last call become readable here. After "abc" goes into a new
    // array, gptr_ and egptr_ are still at its start; egptr_ moves to offset 3 and 'a' is
    // returned, not consumed.
    char *end = pptr_ < epptr_ ? pptr_ : epptr_;
    eback_ = base_;
    gptr_ = egptr_;
    egptr_ = end;
    return gptr_ < egptr_ ? (unsigned char)*gptr_ : EOF;
}

long strstreambuf::seekoff(long off, ios::seek_dir dir, int mode) {
    long target;
    if (dir == ios::beg) {
        target = off;
    } else if (dir == ios::cur) {
        // When both modes are given, the offset counts from the read position.
        target = off + (long)((mode & ios::in) ? gptr_ - base_ : pptr_ - base_);
    } else {
        // The end is that of the get area if it reaches at least as far as the write position,
        // otherwise the write position. With 10 bytes written and none read yet, it is offset 10.
        if (gptr_ <= egptr_ && egptr_ >= pptr_ && egptr_) target = off + (long)(egptr_ - base_);
        else if (pptr_ && pptr_ <= epptr_) target = off + (long)(pptr_ - base_);
        else target = off;
    }
    if (target < 0) return EOF;
    // The offset just past the last byte is refused too. With no array buf_len is 0, so no seek
    // succeeds.
    if (target >= buf_len && !unbounded) return EOF;
    if (mode & ios::in) {
        eback_ = base_;
        gptr_ = base_ + target;
    }
    if (mode & ios::out) {
        // Take the written characters into the get area before pptr_ moves back, or their end
        // would be lost.
        if (pptr_ > egptr_) {
            eback_ = base_;
            egptr_ = pptr_;
        }
        pbase_ = pptr_ = base_ + target;
    }
    return target;
}

// ---- the string streams ------------------------------------------------------

strstreambase::strstreambase() { ios::init(&buf); }

strstreambase::strstreambase(char *p, int n, char *pstart) : buf(p, n, pstart) { ios::init(&buf); }

// buf is a member and dies before the ios base does, so the pointer is cleared first.
strstreambase::~strstreambase() { sbuf = 0; }

namespace {

// Where writing starts in a caller's array.
char *PutStart(char *p, int n, int mode) {
    // A stream that is not for writing starts its put area at the array's end: all n bytes are
    // readable and writes fail in overflow.
    if (!(mode & (ios::out | ios::app))) return p + n;
    // Appending looks for the terminating zero, so the array must already hold a string.
    if (mode & (ios::ate | ios::app)) return p + strlen(p);
    return p;
}

inline int Len(const void *p) { return (int)strlen((const char *)p); }

} // namespace

// A pstart of 0 means no put area, so overflow refuses every character and the cast from const
// opens no way to write through it.
istrstream::istrstream(char *p) : strstreambase(p, Len(p), 0) {}
istrstream::istrstream(const char *p) : strstreambase((char *)p, Len(p), 0) {}
istrstream::istrstream(signed char *p) : strstreambase((char *)p, Len(p), 0) {}
istrstream::istrstream(const signed char *p) : strstreambase((char *)p, Len(p), 0) {}
istrstream::istrstream(unsigned char *p) : strstreambase((char *)p, Len(p), 0) {}
istrstream::istrstream(const unsigned char *p) : strstreambase((char *)p, Len(p), 0) {}
// n follows the rules of init: 0 measures the string, and a negative value gives a window of 1024
// bytes.
istrstream::istrstream(char *p, int n) : strstreambase(p, n, 0) {}
istrstream::istrstream(const char *p, int n) : strstreambase((char *)p, n, 0) {}
istrstream::istrstream(signed char *p, int n) : strstreambase((char *)p, n, 0) {}
istrstream::istrstream(const signed char *p, int n) : strstreambase((char *)p, n, 0) {}
istrstream::istrstream(unsigned char *p, int n) : strstreambase((char *)p, n, 0) {}
istrstream::istrstream(const unsigned char *p, int n) : strstreambase((char *)p, n, 0) {}
istrstream::~istrstream() {}

ostrstream::ostrstream() {}
// Adding ios::out keeps PutStart from returning the array's end, whatever mode the caller passes.
ostrstream::ostrstream(char *p, int n, int mode)
    : strstreambase(p, n, PutStart(p, n, mode | ios::out)) {}
ostrstream::ostrstream(signed char *p, int n, int mode)
    : strstreambase((char *)p, n, PutStart((char *)p, n, mode | ios::out)) {}
ostrstream::ostrstream(unsigned char *p, int n, int mode)
    : strstreambase((char *)p, n, PutStart((char *)p, n, mode | ios::out)) {}
ostrstream::~ostrstream() {}

strstream::strstream() {}
// Here mode is used as given, so ios::in alone gives a stream that can only read.
strstream::strstream(char *p, int n, int mode) : strstreambase(p, n, PutStart(p, n, mode)) {}
strstream::strstream(signed char *p, int n, int mode)
    : strstreambase((char *)p, n, PutStart((char *)p, n, mode)) {}
strstream::strstream(unsigned char *p, int n, int mode)
    : strstreambase((char *)p, n, PutStart((char *)p, n, mode)) {}
strstream::~strstream() {}
