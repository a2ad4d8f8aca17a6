// ios and streambuf: the stream state, the format settings and the buffer
// model every concrete buffer builds on.
#include "iostream/iosimpl.h"
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <io.h>

// Each mask covers a group of flags of which one is meant to be set; passed as the field of setf,
// it clears the whole group first.
const long ios::adjustfield = 0x000E;
const long ios::basefield = 0x0070;
const long ios::floatfield = 0x1800;
// The next flag bitalloc hands out, shared by all streams; the bits below it belong to the class.
long ios::nextbit = 0x10000;
long ios::nextword = 0;
void (*ios::stdioflush)() = 0;

// The layouts programs and other modules rely on.
class _IosLayout {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    // A moved or resized field stops the build. The offsets also fix the sizes of the types: base_
    // at 8 and pbase_ at 12 need 4-byte pointers, format_flags at 44 and prec at 48 a 4-byte long.
    static_assert(sizeof(ios) == 60, "ios size");
    static_assert(__builtin_offsetof(ios, user_count) == 4, "ios::user_count");
    static_assert(__builtin_offsetof(ios, sbuf) == 12, "ios::sbuf");
    static_assert(__builtin_offsetof(ios, stream_state) == 16, "ios::stream_state");
    static_assert(__builtin_offsetof(ios, in_special) == 20, "ios::in_special");
    static_assert(__builtin_offsetof(ios, out_special) == 24, "ios::out_special");
    static_assert(__builtin_offsetof(ios, out_suffix_special) == 32, "ios::out_suffix_special");
    static_assert(__builtin_offsetof(ios, delete_buf) == 36, "ios::delete_buf");
    static_assert(__builtin_offsetof(ios, tie_stream) == 40, "ios::tie_stream");
    static_assert(__builtin_offsetof(ios, format_flags) == 44, "ios::format_flags");
    static_assert(__builtin_offsetof(ios, prec) == 48, "ios::prec");
    static_assert(__builtin_offsetof(ios, fill_char) == 50, "ios::fill_char");
    static_assert(__builtin_offsetof(ios, field_width) == 52, "ios::field_width");
    static_assert(__builtin_offsetof(ios, saved_state) == 56, "ios::saved_state");
    static_assert(sizeof(streambuf) == 40, "streambuf size");
    static_assert(__builtin_offsetof(streambuf, own_buffer) == 4, "streambuf::own_buffer");
    static_assert(__builtin_offsetof(streambuf, unbuffered_) == 6, "streambuf::unbuffered");
    static_assert(__builtin_offsetof(streambuf, base_) == 8, "streambuf::base");
    static_assert(__builtin_offsetof(streambuf, pbase_) == 12, "streambuf::pbase");
    static_assert(__builtin_offsetof(streambuf, pptr_) == 16, "streambuf::pptr");
    static_assert(__builtin_offsetof(streambuf, epptr_) == 20, "streambuf::epptr");
    static_assert(__builtin_offsetof(streambuf, gptr_) == 24, "streambuf::gptr");
    static_assert(__builtin_offsetof(streambuf, egptr_) == 28, "streambuf::egptr");
    static_assert(__builtin_offsetof(streambuf, eback_) == 32, "streambuf::eback");
    static_assert(__builtin_offsetof(streambuf, buf_len) == 36, "streambuf::buf_len");
#pragma GCC diagnostic pop
};

// ---- ios ------------------------------------------------------------------

ios::ios(streambuf *sb) { init(sb); }

// Leaves the fields as found: a stream built over storage that is already set
// up (the standard streams) keeps it.  The barrier keeps the compiler from
// treating the found fields as undefined.
ios::ios() {
    __asm__ volatile("" : : "r"(this) : "memory");
    // The found state is set aside in saved_state, and the stream counts as unusable until init
    // runs. clear cannot lift fatalbit; init does, by assigning stream_state directly.
    saved_state = stream_state;
    stream_state = fatalbit;
}

// A copy would hold the same user_words, and both destructors would free them.
ios::ios(ios &) { abort(); }

ios::~ios() {
    if (delete_buf) {
        if (sbuf) {
            // The buffer is synced and deleted only when delete_buf is set; init leaves it 0, so a
            // buffer belongs to its creator by default.
            sbuf->sync();
            delete sbuf;   // through its virtual destructor
        }
        sbuf = 0;
    }
    if (user_words) {
        _IosFree(user_words);
        user_words = 0;
    }
}

// Takes over only the buffer pointer: state, format, tie and delete_buf stay those of the target.
ios &ios::operator=(ios &s) {
    sbuf = s.sbuf;
    return *this;
}

void ios::init(streambuf *sb) {
    sbuf = sb;
    stream_state = in_special = out_special = in_suffix_special = out_suffix_special = 0;
    delete_buf = 0;
    // Without a buffer the stream is failed for good, because clear keeps fatalbit.
    if (!sb) {
        stream_state |= failbit | fatalbit;
        in_special |= failbit | fatalbit;
        out_special |= failbit | fatalbit;
    }
    format_flags = 0;
    field_width = 0;
    prec = 0;
    fill_char = 0;
    tie_stream = 0;
    // This call also derives skip_check through check_words, so in_special has to be zeroed before
    // it.
    flags(skipws | dec);
    field_width = 0;
    precision(6);
    fill(' ');
    tie(0);
    // Nothing is freed here: init is for a stream that holds no user words yet.
    user_words = 0;
    user_count = 0;
}

// Turns format flags into the check words, so each change of format_flags has to be followed by
// this call. unsetf(skipws), for example, takes skip_check out of in_special.
void ios::check_words() {
    if (format_flags & skipws) in_special |= skip_check;
    else in_special &= ~skip_check;
    out_suffix_special = (format_flags & (unitbuf | stdiosync)) ? 1 : 0;
}

long ios::flags(long f) {
    long old = format_flags;
    format_flags = f;
    check_words();
    return old;
}

long ios::setf(long f) {
    long old = format_flags;
    format_flags |= f;
    check_words();
    return old;
}

long ios::setf(long bits, long field) {
    long old = format_flags;
    // Only bits inside field count. With skipws | dec set, setf(hex, basefield) gives skipws |
    // hex, and setf(0, basefield) leaves no base flag.
    format_flags = (old & ~field) | (bits & field);
    check_words();
    return old;
}

long ios::unsetf(long f) {
    long old = format_flags;
    format_flags = old & ~f;
    check_words();
    return old;
}

int ios::fill(char c) {
    // Read as unsigned, so a fill character of 0xFF comes back as 255 and not as -1.
    int old = (unsigned char)fill_char;
    fill_char = c;
    return old;
}

int ios::precision(int p) {
    int old = prec;
    // Stored in 16 bits, so a precision beyond 32767 does not survive: 70000 becomes 4464.
    prec = (short)p;
    return old;
}

ostream *ios::tie(ostream *o) {
    ostream *old = tie_stream;
    tie_stream = o;
    if (o) {
        // The tie is mirrored in both check words, so tie_stream must not be changed without them.
        in_special |= tie_check;
        out_special |= tie_check;
    } else {
        in_special &= ~tie_check;
        out_special &= ~tie_check;
    }
    return old;
}

int ios::skip(int on) {
    long old = setf(on ? (long)skipws : 0L, (long)skipws);
    return (old & skipws) ? 1 : 0;
}

void ios::clear(int state) {
    // fatalbit is carried over whatever the caller passes. The low 8 bits of both check words are
    // a copy of the state, while the bits above them, such as skip_check, are kept; clear(0)
    // therefore does not switch off whitespace skipping.
    int s = (state & 0xFF) | (stream_state & fatalbit);
    stream_state = s;
    in_special = (in_special & ~0xFF) | s;
    out_special = (out_special & ~0xFF) | s;
}

// Indexes count up from 0 for all streams together; each stream makes room for one when iword or
// pword first asks for it.
int ios::xalloc() { return (int)nextword++; }

long ios::bitalloc() {
    long b = nextbit;
    // Shifted as unsigned because the top bit would overflow a signed long. With a 32-bit long, 16
    // flags are handed out, from 0x10000 to 0x80000000; after that the result is 0.
    if (b) nextbit = (long)((unsigned long)b << 1);
    return b;
}

// n is an index, so n + 1 words are needed. Returns 0 on success and 1 on failure, in which case
// the old words stay as they were.
int ios::uresize(int n) {
    if (n < user_count) return 0;
    // With 4-byte words, n = 0x3FFFFFFF would ask for 0x40000000 * 4 bytes, which wraps to 0.
    if ((unsigned)n >= 0x3FFFFFFFu) return 1;   // the size would not fit 32 bits
    ios_user_word *w = (ios_user_word *)_IosNew((unsigned)(n + 1) * sizeof(ios_user_word));
    if (!w) return 1;
    for (int i = 0; i < user_count; ++i) w[i] = user_words[i];
    for (int i = user_count; i <= n; ++i) w[i].l = 0;
    // Growing moves the words, so a reference obtained earlier from iword or pword must not be
    // used afterwards.
    _IosFree(user_words);
    user_words = w;
    user_count = n + 1;
    return 0;
}

namespace {
// Where iword/pword point when the user words cannot be grown.
union { long l; void *p; } g_spare_word;
}

// A negative index is taken as 0. When the words cannot grow, failbit is set and the reference
// leads to one spare word shared by all streams, so the caller must test the state before relying
// on what it stores.
long &ios::iword(int i) {
    if (i < 0) i = 0;
    if (i >= user_count && uresize(i)) {
        clear(stream_state | failbit);
        return g_spare_word.l;
    }
    return user_words[i].l;
}

void *&ios::pword(int i) {
    if (i < 0) i = 0;
    if (i >= user_count && uresize(i)) {
        clear(stream_state | failbit);
        return g_spare_word.p;
    }
    return user_words[i].p;
}

// ---- streambuf ------------------------------------------------------------

streambuf::streambuf()
    : own_buffer(0), unbuffered_(0), base_(0), pbase_(0), pptr_(0), epptr_(0), gptr_(0),
      egptr_(0), eback_(0), buf_len(0) {}

streambuf::streambuf(char *p, int len)
    : own_buffer(0), unbuffered_(0), base_(0), pbase_(0), pptr_(0), epptr_(0), gptr_(0),
      egptr_(0), eback_(0), buf_len(0) {
    // A null p or a len of 0 or less makes the buffer unbuffered, unlike the default constructor,
    // which leaves the area to be allocated later.
    setbuf(p, len);
}

streambuf::streambuf(char *p, int len, int count)
    : own_buffer(0), unbuffered_(0), base_(0), pbase_(0), pptr_(0), epptr_(0), gptr_(0),
      egptr_(0), eback_(0), buf_len(0) {
    setbuf(p, len, count);
}

streambuf::~streambuf() {
    // This may store a 0 byte in the area, so a buffer supplied by the caller has to outlive the
    // streambuf.
    streambuf::sync();
    if (own_buffer) _IosFree(base_);
    base_ = 0;
    own_buffer = 0;
}

void streambuf::setb(char *b, char *eb, int own) {
    // An owned area is freed when another replaces it; setting the same area again keeps it.
    if (own_buffer && base_ != b) _IosFree(base_);
    base_ = b;
    buf_len = b ? (int)(eb - b) : 0;
    own_buffer = (short)(own ? 1 : 0);
}

int streambuf::doallocate() {
    char *p = (char *)_IosNew(1024);
    if (!p) return EOF;
    // Marked as owned, so it is freed with the streambuf. The get and put pointers are left for
    // the caller to set.
    setb(p, p + 1024, 1);
    return 1;
}

int streambuf::overflow(int c) {
    if (c == EOF) return 0xFF;
    if (!base_ && !unbuffered_ && doallocate() == EOF) return EOF;
    if (pptr_ < epptr_) {
        *pptr_++ = (char)c;
        return (unsigned char)c;
    }
    return EOF;
}

int streambuf::underflow() {
    // What has been written becomes readable: with 5 bytes readable and pptr_ moved from 5 to 8 by
    // three writes, egptr_ grows to 8.
    if (egptr_ < pptr_) egptr_ = pptr_;
    return gptr_ < egptr_ ? (unsigned char)*gptr_ : EOF;
}

int streambuf::pbackfail(int) { return EOF; }

int streambuf::sync() {
    // With no device behind the buffer, sync succeeds only when nothing is unread and nothing is
    // pending.
    int r = (gptr_ >= egptr_ && pptr_ <= pbase_) ? 0 : EOF;
    // Each call with room left stores one 0 byte and moves pptr_ past it.
    if (pptr_ && pptr_ < epptr_) *pptr_++ = 0;
    return r;
}

long streambuf::seekoff(long, ios::seek_dir, int) { return EOF; }

long streambuf::seekpos(long pos, int mode) { return seekoff(pos, ios::beg, mode); }

streambuf *streambuf::setbuf(char *p, int len) {
    // An area once set is not replaced; a derived class that allows it has to clear base_ first,
    // as filebuf::setbuf does.
    if (base_) return 0;
    if (len <= 0 || !p) {
        base_ = 0;
        buf_len = 0;
        own_buffer = 0;
        pbase_ = pptr_ = epptr_ = gptr_ = egptr_ = eback_ = 0;
        unbuffered_ = 1;
        return this;
    }
    base_ = p;
    buf_len = len;
    own_buffer = 0;
    // The get area starts empty and the put area spans the whole buffer.
    eback_ = gptr_ = egptr_ = p;
    pbase_ = pptr_ = p;
    epptr_ = p + len;
    unbuffered_ = 0;
    return this;
}

streambuf *streambuf::setbuf(char *p, int len, int count) {
    if (base_) return 0;
    if (len <= 0 || !p) return streambuf::setbuf(p, len);
    base_ = p;
    buf_len = len;
    own_buffer = 0;
    unbuffered_ = 0;
    eback_ = gptr_ = p;
    epptr_ = p + len;
    // The sign of count says where writing starts. For len 10, count 4 makes bytes 0 to 3 readable
    // and writes from byte 4; count -4 makes the same bytes readable but writes from byte 0. count
    // is not compared with len, so the caller must keep it within the area.
    if (count >= 0) {
        egptr_ = p + count;
        pbase_ = pptr_ = p + count;
    } else {
        egptr_ = p - count;
        pbase_ = pptr_ = p;
    }
    return this;
}

int streambuf::xsputn(const char *s, int n) {
    if (unbuffered_) {
        for (int i = 0; i < n; ++i)
            if (sputc((unsigned char)s[i]) == EOF) return i;
        return n;
    }
    int done = 0;
    for (;;) {
        int left = n - done;
        int room = (int)(epptr_ - pptr_);
        if (room >= left) {
            // memcpy is kept from a zero or negative length; for such an n the function just
            // returns n.
            if (left > 0) {
                memcpy(pptr_, s + done, left);
                pptr_ += left;
            }
            return n;
        }
        if (room > 0) {
            memcpy(pptr_, s + done, room);
            pptr_ += room;
            done += room;
        }
        // Hands over the next byte to make room. With room for 10 of 25 bytes, 10 are copied,
        // overflow takes the 11th, and 14 are left. The cast keeps a 0xFF byte from looking like
        // EOF, which would only flush.
        if (overflow((unsigned char)s[done]) == EOF) return done;
        ++done;
    }
}

int streambuf::xsgetn(char *s, int n) {
    if (n < 1) return 0;
    if (unbuffered_) {
        for (int i = 0; i < n; ++i) {
            int c = sbumpc();
            if (c == EOF) return i;
            s[i] = (char)c;
        }
        return n;
    }
    int done = 0;
    for (;;) {
        int want = n - done;
        int avail = (int)(egptr_ - gptr_);
        if (avail >= want) {
            memcpy(s + done, gptr_, want);
            gptr_ += want;
            return n;
        }
        if (avail > 0) {
            memcpy(s + done, gptr_, avail);
            done += avail;
        }
        // The get area must be used up before underflow, which in the base class reports any byte
        // still unread. underflow does not consume the byte it returns, so the next round copies
        // it.
        gptr_ = egptr_;
        if (underflow() == EOF) return done;
    }
}

// snextc has already advanced gptr; when nothing more comes, gptr is put back
// at the end of the get area, never past it, so that a putback stays inside
// the buffer (or fails where there is none).
int streambuf::x_snextc() {
    // gptr_ equal to egptr_ means that the advance consumed the last byte, and a refill is enough.
    // Otherwise there was no byte to consume: one is fetched and skipped here, and the one after
    // it is returned.
    if (!(egptr_ && gptr_ == egptr_)) {
        if (underflow() == EOF) {
            if (gptr_ > egptr_) gptr_ = egptr_;
            return EOF;
        }
        ++gptr_;
    }
    return gptr_ < egptr_ ? (unsigned char)*gptr_ : underflow();
}

void streambuf::dbp() {
    // Each piece has fixed text and three or fewer 32-bit values, well within 256 bytes. _write
    // goes straight to handle 1, so printing does not change the state of a stream buffer being
    // inspected.
    char text[256];
    int n = sprintf(text, "buf at %#x, base=%#x, ebuf=%#x, ", (unsigned)(unsigned long)this,
                    (unsigned)(unsigned long)base_, (unsigned)(unsigned long)(base_ + buf_len));
    _write(1, text, n);
    n = sprintf(text, "pptr=%#x, epptr=%#x, ", (unsigned)(unsigned long)pptr_,
                (unsigned)(unsigned long)epptr_);
    _write(1, text, n);
    n = sprintf(text, "eback=%#x, gptr=%#x, egptr=%#x\n", (unsigned)(unsigned long)eback_,
                (unsigned)(unsigned long)gptr_, (unsigned)(unsigned long)egptr_);
    _write(1, text, n);
}
