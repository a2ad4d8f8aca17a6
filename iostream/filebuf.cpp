// filebuf: a stream buffer over a handle, one area used for reading or for
// writing at a time; and the file streams over it.
#include "iostream/iosimpl.h"
#include "host/host.h"
#include "lowio/lowio.h"
#include <fstream.h>
#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

int filebuf::openprot = 0x180;

// The streambuf part is pinned at 40 bytes in ios.cpp, which leaves 24 for the fields added here;
// a new field breaks the build.
static_assert(sizeof(filebuf) == 64, "filebuf size");

namespace {

// Keeps the caller's errno across handle calls that succeed: a failing call
// leaves its own value.
struct ErrnoKeeper {
    int saved;
    // Zeroing errno lets the destructor tell failure from success. Keepers nest: sync calls
    // overflow, whose own keeper saves 0 and puts 0 back on success, so the outer one still
    // restores the caller's value.
    ErrnoKeeper() : saved(errno) { errno = 0; }
    ~ErrnoKeeper() { if (errno == 0) errno = saved; }
};

} // namespace

// The open mode of a handle: its access, append and text flags; 0 when the
// host cannot tell.
int filebuf::handle_mode(int h) {
    unsigned long state;
    if (HostQueryHandleState((HFILE)h, &state)) return 0;
    int m;
    switch (state & 7) {
    case HOST_ACCESS_READ: m = ios::in; break;
    case HOST_ACCESS_WRITE: m = ios::out; break;
    default: m = ios::in | ios::out; break;
    }
    int hf = _HandleFlags(h);
    if (hf & HF_APPEND) m |= ios::app;
    // A handle that needs no newline translation counts as binary, which is what lets seekoff and
    // Tracks equate buffer distances with file distances.
    if (!(hf & HF_TEXT) || HostTextNative()) m |= ios::binary;
    return m;
}

filebuf::filebuf() : fd_(-1), mode(0), opened(0), file_pos(-1), read_start(0), one_char(0) {}

// The handle is taken as open without a check; the fstreambase constructors test it with
// _is_fd_open. It is closed along with the filebuf unless its mode came out as 0.
filebuf::filebuf(int h) : fd_(h), mode(0), opened(1), file_pos(-1), read_start(0), one_char(0) {
    mode = handle_mode(h);
}

filebuf::filebuf(int h, char *p, int len)
    : streambuf(p, len), fd_(h), mode(0), opened(1), file_pos(-1), read_start(0), one_char(0) {
    mode = handle_mode(h);
}

// Pending output must be flushed here: once this body ends, only streambuf's own sync runs, and
// that one writes to no handle.
filebuf::~filebuf() { close(); }

filebuf *filebuf::open(const char *name, int m, int prot) {
    if (opened) return 0;
    if (m & ios::app) m |= ios::out;
    if (HostTextNative()) m |= ios::binary;   // the host's text: nothing to translate
    // With output, the two demands contradict each other. For input alone neither matters, since
    // O_CREAT is not set there and the file has to exist.
    if ((m & (ios::out | ios::mustexist | ios::mustnotexist)) ==
        (ios::out | ios::mustexist | ios::mustnotexist))
        return 0;
    int flags = (m & ios::binary) ? O_BINARY : O_TEXT;
    if (m & ios::app) flags |= O_APPEND;
    int perm = prot == S_IREAD ? S_IREAD : (S_IREAD | S_IWRITE);
    int to_end = 0;
    switch (m & (ios::in | ios::out)) {
    case ios::in:
        flags |= O_RDONLY;
        to_end = (m & ios::ate) != 0;
        break;
    case ios::out:
        flags |= O_WRONLY;
        if (m & ios::mustexist) {}
        else if (m & ios::mustnotexist) flags |= O_CREAT | O_EXCL;
        else flags |= O_CREAT;
        // Output alone empties the file unless ate or app is given: out truncates, out | ate keeps
        // the contents and starts at the end. With in | out only an explicit trunc empties it.
        if (!(m & (ios::ate | ios::app))) flags |= O_TRUNC;
        to_end = (m & (ios::ate | ios::app)) != 0;
        break;
    case ios::in | ios::out:
        flags |= O_RDWR;
        if (m & ios::trunc) flags |= O_TRUNC;
        if (m & ios::mustexist) {}
        else if (m & ios::mustnotexist) flags |= O_CREAT | O_EXCL;
        else flags |= O_CREAT;
        to_end = (m & (ios::ate | ios::app)) != 0;
        break;
    default:
        return 0;
    }
    ErrnoKeeper keep;
    int h = _sopen(name, flags, SH_DENYNO, perm);
    if (h < 0) return 0;
    if (to_end) _lseek(h, 0, 2);
    fd_ = h;
    opened = 1;
    // Only the area pointers are cleared; base_ and buf_len stay, so a buffer set or allocated
    // earlier is used again for the new file.
    pbase_ = pptr_ = epptr_ = gptr_ = egptr_ = eback_ = 0;
    mode = m;
    // -1 means the position is not known; seekoff then asks the handle.
    file_pos = -1;
    return this;
}

filebuf *filebuf::attach(int h) {
    if (opened || !_is_fd_open(h)) return 0;
    fd_ = h;
    mode = handle_mode(h);
    opened = 1;
    pbase_ = pptr_ = epptr_ = gptr_ = egptr_ = eback_ = 0;
    file_pos = -1;
    return this;
}

filebuf *filebuf::close() {
    if (!opened) return 0;
    if (last_op() == 2) overflow(EOF);
    pbase_ = pptr_ = epptr_ = gptr_ = egptr_ = eback_ = 0;
    opened = 0;
    // The object is reset before _close is called, so it can be opened again even when _close
    // reports an error.
    int h = fd_;
    fd_ = -1;
    file_pos = -1;
    // Mode 0 means that the host could not describe the handle; it is let go without a _close.
    if (mode == 0) return this;
    mode = 0;
    ErrnoKeeper keep;
    return _close(h) == -1 ? 0 : this;
}

streambuf *filebuf::setbuf(char *p, int len) {
    if (opened && base_) return 0;
    // streambuf::setbuf refuses while base_ is set, so the old area is freed if owned and
    // forgotten first.
    if (own_buffer) _IosFree(base_);
    base_ = 0;
    buf_len = 0;
    own_buffer = 0;
    return streambuf::setbuf(p, len);
}

namespace {
// Whether the cached position follows reads and writes: binary, not append.
inline bool Tracks(int mode) { return mode && (mode & ios::binary) && !(mode & ios::app); }
} // namespace

int filebuf::underflow() {
    if (!opened) return EOF;
    if (!base_ && !unbuffered_ && doallocate() == EOF) return EOF;
    // Reading and writing share one buffer, so pending output is written out before the read
    // overwrites it.
    if (last_op() == 2 && sync() == EOF) return EOF;
    pbase_ = pptr_ = epptr_ = 0;
    ErrnoKeeper keep;
    if (unbuffered_) {
        file_pos = -1;
        int n = _read(fd_, &one_char, 1);
        eback_ = gptr_ = &one_char;
        egptr_ = &one_char + (n > 0 ? n : 0);
        if (n <= 0) return EOF;
        return (unsigned char)one_char;
    }
    int size;
    // Leaves a gap before the data for putback: a 1024-byte buffer reads up to 1020 bytes at base_
    // + 4, an 8-byte one up to 7 at base_ + 1. eback_ is set to base_ so that gptr_ can back into
    // the gap.
    if (buf_len > 8) {
        read_start = base_ + 4;
        size = buf_len - 4;
    } else {
        read_start = base_ + 1;
        size = buf_len - 1;
    }
    int len = _read(fd_, read_start, (unsigned)size);
    // While known, file_pos is the handle's position, which is the end of the get area. In text
    // mode len need not equal the bytes taken from the file, so the position is given up instead.
    if (file_pos != -1 && Tracks(mode) && len >= 0) file_pos += len;
    else file_pos = -1;
    if (len <= 0) {
        eback_ = gptr_ = egptr_ = 0;
        return EOF;
    }
    eback_ = base_;
    gptr_ = read_start;
    egptr_ = read_start + len;
    return (unsigned char)*gptr_;
}

int filebuf::overflow(int c) {
    if (!opened) return EOF;
    if (!base_ && !unbuffered_ && doallocate() == EOF) return EOF;
    // Unread input is given back first: sync moves the handle to where the reader stands, so the
    // write lands there.
    if (last_op() == 1 && sync() == EOF) return EOF;
    ErrnoKeeper keep;
    if (pptr_ && pptr_ > base_) {
        const char *p = base_;
        int left = (int)(pptr_ - base_);
        // _write may take only part of the bytes, so the rest is offered again.
        while (left > 0) {
            int n = _write(fd_, p, (unsigned)left);
            if (n < 0) {
                file_pos = -1;
                return EOF;
            }
            if (file_pos != -1 && Tracks(mode)) file_pos += n;
            else file_pos = -1;
            if (n == 0) {
                // The handle takes nothing more: the bytes cannot be written.
                file_pos = -1;
                // Dropping the pending bytes keeps a later flush or close from offering them
                // again.
                pbase_ = pptr_ = base_;
                return EOF;
            }
            p += n;
            left -= n;
        }
    }
    if (unbuffered_) {
        pbase_ = pptr_ = epptr_ = 0;
    } else {
        pbase_ = pptr_ = base_;
        epptr_ = base_ + buf_len;
    }
    eback_ = gptr_ = egptr_ = 0;
    // EOF as the argument asks for a flush only. The answer is 0xFF because returning EOF would
    // mean failure to sync.
    if (c == EOF) return 0xFF;
    if (unbuffered_) {
        file_pos = -1;
        char b = (char)c;
        for (;;) {
            int n = _write(fd_, &b, 1);
            if (n == 1) break;
            // A write of 0 bytes without an error is tried again; this test relies on the keeper
            // having zeroed errno.
            if (n < 0 || errno) return EOF;
        }
        return (unsigned char)c;
    }
    return sputc(c);
}

int filebuf::sync() {
    int result = 0;
    int dir = last_op();
    ErrnoKeeper keep;
    if (dir == 1) {
        // The handle stands at the end of the get area, so it goes back by the unread bytes: 100
        // read and 30 consumed gives -70.
        long offset = (long)(gptr_ - egptr_);
        if (!(mode & ios::binary) && gptr_ < egptr_) {
            // In text mode each unread newline counts as two bytes in the file, so 70 unread bytes
            // with 2 newlines give -72.
            for (const char *p = gptr_; p < egptr_; ++p)
                if (*p == '\n') --offset;
            if (_HandleHasFlags(fd_, HF_CTRLZDROPPED) && __eof(fd_) == 1) --offset;
        }
        if (_lseek(fd_, offset, 1) < 0) result = EOF;
    } else if (dir == 2) {
        result = overflow(EOF) == EOF ? EOF : 0;
    }
    // Both areas are emptied even when the seek or the write failed.
    pbase_ = pptr_ = epptr_ = gptr_ = egptr_ = eback_ = 0;
    file_pos = -1;
    return result == EOF ? EOF : 0;
}

long filebuf::seekoff(long off, ios::seek_dir dir, int) {
    ErrnoKeeper keep;
    if (file_pos == -1) {
        file_pos = _lseek(fd_, 0, 1);
        if (file_pos == -1) return EOF;
    }
    // A move inside the buffer needs no host seek, but only in binary mode do buffer and file
    // distances agree. A target relative to the end is not known here.
    if (!unbuffered_ && (mode & ios::binary) && dir != ios::end) {
        int op = last_op();
        if (op) {
            long cur, lo, hi;
            if (op == 1) {
                // With file_pos 1020 and 1020 bytes read, 20 of them consumed, cur is 20, lo is 0
                // and hi is 1019. Target 500 then sets gptr_ to egptr_ - 520. lo counts from
                // read_start because the putback gap holds no bytes of this read.
                cur = file_pos - (long)(egptr_ - gptr_);
                lo = file_pos - (long)(egptr_ - read_start);
                hi = file_pos - 1;
            } else {
                cur = file_pos + (long)(pptr_ - pbase_);
                // While writing, only the current position is answered from the buffer, so asking
                // for the position does not flush.
                lo = hi = cur;
            }
            long target = dir == ios::beg ? off : off + cur;
            if (target >= lo && target <= hi) {
                if (op == 1) gptr_ = egptr_ - (file_pos - target);
                return target;
            }
        }
    }
    // sync also puts the handle where the reader stands, which a seek relative to the current
    // position depends on.
    if (sync() == EOF) return EOF;
    // dir is passed as the origin of _lseek, so the values of ios::seek_dir must match those
    // origins.
    file_pos = _lseek(fd_, off, dir);
    return file_pos;
}

// ---- the file streams --------------------------------------------------------

fstreambase::fstreambase() { init(&buf); }

fstreambase::fstreambase(const char *name, int m, int prot) {
    // init must come before open, since it resets the state that open then sets through verify.
    init(&buf);
    open(name, m, prot);
}

fstreambase::fstreambase(int h) : buf(h) {
    init(&buf);
    verify(_is_fd_open(h));
}

fstreambase::fstreambase(int h, char *p, int len) : buf(h, p, len) {
    init(&buf);
    verify(_is_fd_open(h));
}

// buf is a member and is destroyed before the ios part, so the pointer to it is dropped here;
// buf's own destructor closes the file.
fstreambase::~fstreambase() { sbuf = 0; }

// Success wipes earlier error bits except fatalbit, which clear keeps. Failure adds failbit, so
// opening a stream twice marks it failed while the first file stays open.
void fstreambase::verify(int ok) {
    if (ok) clear(0);
    else setstate(failbit);
}

void fstreambase::open(const char *name, int m, int prot) { verify(buf.open(name, m, prot) != 0); }
void fstreambase::attach(int h) { verify(buf.attach(h) != 0); }
void fstreambase::close() { verify(buf.close() != 0); }
void fstreambase::setbuf(char *p, int len) { verify(buf.setbuf(p, len) != 0); }

ifstream::ifstream() {}
ifstream::ifstream(const char *name, int m, int prot) : fstreambase(name, m | ios::in, prot) {}
ifstream::ifstream(int h) : fstreambase(h) { verify(_is_fd_open(h)); }
ifstream::ifstream(int h, char *p, int len) : fstreambase(h, p, len) { verify(_is_fd_open(h)); }
ifstream::~ifstream() {}
void ifstream::open(const char *name, int m, int prot) { fstreambase::open(name, m | ios::in, prot); }

ofstream::ofstream() {}
ofstream::ofstream(const char *name, int m, int prot) : fstreambase(name, m | ios::out, prot) {}
ofstream::ofstream(int h) : fstreambase(h) { verify(_is_fd_open(h)); }
ofstream::ofstream(int h, char *p, int len) : fstreambase(h, p, len) { verify(_is_fd_open(h)); }
ofstream::~ofstream() {}
void ofstream::open(const char *name, int m, int prot) { fstreambase::open(name, m | ios::out, prot); }

fstream::fstream() {}
// The mode goes through unchanged: without in, out or app the open fails and failbit is set.
fstream::fstream(const char *name, int m, int prot) : fstreambase(name, m, prot) {}
fstream::fstream(int h) : fstreambase(h) { verify(_is_fd_open(h)); }
fstream::fstream(int h, char *p, int len) : fstreambase(h, p, len) { verify(_is_fd_open(h)); }
fstream::~fstream() {}
void fstream::open(const char *name, int m, int prot) { fstreambase::open(name, m, prot); }
