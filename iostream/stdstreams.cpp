// The standard streams and how they start and end, stdiobuf over C
// streams, the _withassign streams and the manipulators.
#include "iostream/iosimpl.h"
#include "stdio/stream.h"
#include <fstream.h>
#include <iomanip.h>
#include <stdiostr.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <errno.h>

int Iostream_init::stdstatus = 0;
int Iostream_init::initcount = 0;

// The standard streams' storage: zero until start-up builds the streams in
// place; their constructors keep what they find there.
alignas(istream_withassign) unsigned char _CinStorage[sizeof(istream_withassign)] __asm__("cin");
alignas(ostream_withassign) unsigned char _CoutStorage[sizeof(ostream_withassign)] __asm__("cout");
alignas(ostream_withassign) unsigned char _CerrStorage[sizeof(ostream_withassign)] __asm__("cerr");
alignas(ostream_withassign) unsigned char _ClogStorage[sizeof(ostream_withassign)] __asm__("clog");

namespace {
alignas(Iostream_init) unsigned char g_init_storage[sizeof(Iostream_init)];

// The standard streams' file buffers: filebuf's, with its 1024-byte reserve
// area, except that a write of at least a buffer's length goes out in one
// handle write straight from the caller's text (after what was waiting),
// instead of a buffer's length at a time.
class StdFilebuf : public filebuf {
public:
    explicit StdFilebuf(int h) : filebuf(h) {}
    int xsputn(const char *s, int n) override {
        if (n < blen() || n < 1024 || unbuffered() || !opened) return streambuf::xsputn(s, n);
        if ((pptr() && pptr() > pbase()) || last_op() == 1) {
            if (last_op() == 1 ? sync() == EOF : overflow(EOF) == EOF) return 0;
        }
        int saved = errno;
        errno = 0;
        file_pos = -1;
        int done = 0;
        while (done < n) {
            int w = _write(fd_, s + done, (unsigned)(n - done));
            if (w <= 0) break;
            done += w;
        }
        if (errno == 0) errno = saved;
        return done;
    }
    // What was read ahead goes back before the stream stops using the
    // buffer: to the handle where it can be moved back, else in front of
    // what the C stream f reads next.
    void hand_back(FILE *f) {
        if (last_op() != 1 || gptr() >= egptr()) return;
        const unsigned char *p = (const unsigned char *)gptr();
        unsigned n = (unsigned)(egptr() - gptr());
        int saved = errno;
        if (sync() == EOF) _StreamPutBack(f, p, n);   // the bytes stay in the reserve area
        errno = saved;
    }
};
static_assert(sizeof(StdFilebuf) == sizeof(filebuf), "standard stream buffer layout");
StdFilebuf *g_cin_buf;   // cin's own buffer, while cin works on it

// Barrier: the fields found in storage are not undefined to the compiler.
inline void Found(void *p) { __asm__ volatile("" : : "r"(p) : "memory"); }
} // namespace

// ---- stdiobuf ---------------------------------------------------------------

stdiobuf::stdiobuf(FILE *f) : file(f), last_dir(1), one_char(0) {
    setbuf((char *)0, 0);
}

stdiobuf::~stdiobuf() {
    if (file) fflush(file);
}

int stdiobuf::underflow() {
    if (!file) return EOF;
    if (last_dir == 2) {
        fseek(file, ftell(file), 0);
        last_dir = 1;
    }
    if (feof(file)) return EOF;
    int c = getc(file);
    if (c == EOF) return EOF;
    one_char = (char)c;
    eback_ = gptr_ = &one_char;
    egptr_ = &one_char + 1;
    return (unsigned char)c;
}

namespace {
int StdioUnget(int c, FILE *f) {
    if (ferror(f)) return EOF;
    int r = ungetc(c, f);
    if (ferror(f)) clearerr(f);
    return r;
}
} // namespace

// The C stream is one character ahead while the get area holds it.
void stdiobuf::give_back() {
    if (gptr_ && gptr_ != egptr_) StdioUnget((unsigned char)*gptr_, file);
    eback_ = gptr_ = egptr_ = 0;
}

int stdiobuf::overflow(int c) {
    if (!file || c == EOF) return EOF;
    if (last_dir == 1) {
        give_back();
        fseek(file, ftell(file), 0);
    }
    last_dir = 2;
    return putc(c, file);
}

int stdiobuf::pbackfail(int c) { return StdioUnget(c, file); }

int stdiobuf::sync() {
    if (!file) return EOF;
    if (last_dir == 2) fflush(file);
    else if (last_dir == 1) give_back();
    return fseek(file, ftell(file), 0) == 0 ? 0 : EOF;
}

long stdiobuf::seekoff(long off, ios::seek_dir dir, int) {
    if (!file) return EOF;
    give_back();
    int r;
    if (dir == ios::beg || dir == ios::end) r = fseek(file, off, dir);
    else if (dir == ios::cur) r = fseek(file, ftell(file) + off, 0);
    else return EOF;
    return r == 0 ? ftell(file) : EOF;
}

stdiostream::stdiostream(FILE *f) : ios(), buf(f) { init(&buf); }

stdiostream::~stdiostream() { sbuf = 0; }

// ---- the _withassign streams -------------------------------------------------

istream_withassign::istream_withassign() {
    Found(this);
    stream_state = saved_state;
}
istream_withassign::~istream_withassign() {}
istream_withassign &istream_withassign::operator=(streambuf *sb) {
    init(sb);
    return *this;
}
istream_withassign &istream_withassign::operator=(istream &s) {
    init(s.rdbuf());
    return *this;
}

ostream_withassign::ostream_withassign() {
    Found(this);
    stream_state = saved_state;
}
ostream_withassign::~ostream_withassign() {}
ostream_withassign &ostream_withassign::operator=(streambuf *sb) {
    init(sb);
    return *this;
}
ostream_withassign &ostream_withassign::operator=(ostream &s) {
    init(s.rdbuf());
    return *this;
}

iostream_withassign::iostream_withassign() {
    Found(this);
    stream_state = saved_state;
}
iostream_withassign::~iostream_withassign() {}
iostream_withassign &iostream_withassign::operator=(streambuf *sb) {
    init(sb);
    return *this;
}
iostream_withassign &iostream_withassign::operator=(ios &s) {
    init(s.rdbuf());
    return *this;
}

// ---- the standard streams ---------------------------------------------------

Iostream_init::Iostream_init() {
    if (++initcount > 1) return;
    Found(&cin);
    Found(&cout);
    Found(&cerr);
    Found(&clog);
    new (&cin) istream_withassign;
    new (&cout) ostream_withassign;
    new (&cerr) ostream_withassign;
    new (&clog) ostream_withassign;
    // Text mode first: each buffer takes its mode from its handle, and a
    // buffer that took the handles as binary would move back over read-ahead
    // without counting the CRs the handle layer removed.
    _setmode(0, O_TEXT);
    _setmode(1, O_TEXT);
    _setmode(2, O_TEXT);
    cin = g_cin_buf = _IosMake<StdFilebuf>(0);
    cout = _IosMake<StdFilebuf>(1);
    cerr = _IosMake<StdFilebuf>(2);
    clog = _IosMake<StdFilebuf>(2);
    cin.setf(~0L, ios::skipws);
    cerr.setf(ios::unitbuf);
    cin.tie(&cout);
    cerr.tie(&cout);
    clog.tie(&cout);
    stdstatus = 1;
}

Iostream_init::~Iostream_init() {
    if (--initcount <= 0) {
        cout.flush();
        cerr.flush();
        clog.flush();
    }
}

// The streams are built twice over the same storage, and flushed after
// their destruction: the barriers keep the compiler from taking what lies
// in the storage between those steps as dead or undefined.
extern "C" void _IostreamStaticInit(void) {
    new (g_init_storage) Iostream_init;
    Found(&cin);
    Found(&cout);
    Found(&cerr);
    Found(&clog);
    new (&cin) istream_withassign;
    new (&cout) ostream_withassign;
    new (&cerr) ostream_withassign;
    new (&clog) ostream_withassign;
}

extern "C" void _IostreamStaticTerm(void) {
    clog.~ostream_withassign();
    cerr.~ostream_withassign();
    cout.~ostream_withassign();
    cin.~istream_withassign();
    Found(&cin);
    Found(&cout);
    Found(&cerr);
    Found(&clog);
    ((Iostream_init *)g_init_storage)->~Iostream_init();
}

namespace {
void FlushCStreams() {
    fflush(stdout);
    fflush(stderr);
}
} // namespace

// The buffers the standard streams had are kept: a program may still hold
// a pointer to one.
void ios::sync_with_stdio() {
    switch (Iostream_init::stdstatus) {
    case 1:
        if (g_cin_buf && cin.rdbuf() == g_cin_buf) g_cin_buf->hand_back(stdin);
        g_cin_buf = 0;
        cout.flush();
        cerr.flush();
        clog.flush();
        break;
    case 2:
        break;
    default:
        return;
    }
    cin = _IosMake<stdiobuf>(stdin);
    cout = _IosMake<stdiobuf>(stdout);
    cerr = _IosMake<stdiobuf>(stderr);
    clog = (ostream &)cerr;
    cin.setf(~0L, skipws);
    cout.setf(unitbuf | stdiosync);
    cerr.setf(unitbuf | stdiosync);
    clog.setf(unitbuf | stdiosync);
    cin.tie(&cout);
    cerr.tie(&cout);
    clog.tie(&cout);
    Iostream_init::stdstatus = 2;
    stdioflush = FlushCStreams;
}

// ---- manipulators -------------------------------------------------------------

ostream &endl(ostream &o) {
    o << '\n';
    return o.flush();
}

ostream &ends(ostream &o) { return o << '\0'; }

ostream &flush(ostream &o) { return o.flush(); }

ios &dec(ios &s) {
    s.setf(ios::dec, ios::basefield);
    return s;
}

ios &hex(ios &s) {
    s.setf(ios::hex, ios::basefield);
    return s;
}

ios &oct(ios &s) {
    s.setf(ios::oct, ios::basefield);
    return s;
}

namespace {
ios &SetWidth(ios &s, int n) {
    s.width(n);
    return s;
}
ios &SetFill(ios &s, int c) {
    s.fill((char)c);
    return s;
}
ios &SetPrecision(ios &s, int n) {
    s.precision(n);
    return s;
}
ios &SetBase(ios &s, int b) {
    long f = b == 8 ? ios::oct : b == 10 ? ios::dec : b == 16 ? ios::hex : 0;
    s.setf(f, ios::basefield);
    return s;
}
ios &SetFlags(ios &s, long f) {
    s.setf(f);
    return s;
}
ios &ResetFlags(ios &s, long f) {
    s.setf(0, f);
    return s;
}
} // namespace

smanip<int> setw(int n) { return smanip<int>(SetWidth, n); }
smanip<int> setfill(int c) { return smanip<int>(SetFill, c); }
smanip<int> setprecision(int n) { return smanip<int>(SetPrecision, n); }
smanip<int> setbase(int b) { return smanip<int>(SetBase, b); }
smanip<long> setiosflags(long f) { return smanip<long>(SetFlags, f); }
smanip<long> resetiosflags(long f) { return smanip<long>(ResetFlags, f); }
