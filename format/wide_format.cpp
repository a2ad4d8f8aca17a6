// The wide formatted functions: swprintf, vswprintf, wprintf, vwprintf,
// fwprintf, vfwprintf, swscanf, vswscanf, wscanf, vwscanf, fwscanf,
// vfwscanf.  The wide format (and swscanf's wide input) becomes multibyte
// text as wcstombs converts it, the plain engines run over that text, and
// the output is counted (and for swprintf stored) in wide characters.
#include "format/format.h"
#include "format/scan.h"
#include "stdio/stream.h"
#include <errno.h>
#include <stdlib.h>
#include <wchar.h>

namespace {

const int kBadCharacter = EILSEQ;

// Wide text as multibyte text: on the stack when short, else on the heap.
// text() is null when a character has no multibyte form (errno then tells
// which) or no room could be had.
class Multibyte {
public:
    explicit Multibyte(const wchar_t *w) : text_(nullptr) {
        size_t n = 0;
        while (w[n]) ++n;
        const size_t cap = 2 * n + 1;
        char *t = cap <= sizeof small_ ? small_ : (char *)malloc(cap);
        if (!t) {
            errno = ENOMEM;
            return;
        }
        if (wcstombs(t, w, cap) == (size_t)-1) {
            if (t != small_) free(t);
            errno = kBadCharacter;
            return;
        }
        text_ = t;
    }
    ~Multibyte() {
        if (text_ != small_) free(text_);
    }
    Multibyte(const Multibyte &) = delete;
    Multibyte &operator=(const Multibyte &) = delete;
    const char *text() const { return text_; }

private:
    char small_[256];
    char *text_;
};

// The engine's output in memory: text and length, and the engine's result
// (-1 for a null %s, with the output complete all the same).
class Formatted {
public:
    Formatted(const char *format, va_list args) : text_(small_) {
        va_list ap;
        va_copy(ap, args);
        result_ = _FormatBounded(small_, sizeof small_, format, ap, 0, &length_);
        va_end(ap);
        if ((unsigned)length_ >= sizeof small_) {
            text_ = (char *)malloc((unsigned)length_ + 1);
            if (!text_) {
                errno = ENOMEM;
                return;
            }
            va_copy(ap, args);
            _FormatBounded(text_, (unsigned)length_ + 1, format, ap, 0);
            va_end(ap);
        }
    }
    ~Formatted() {
        if (text_ != small_) free(text_);
    }
    Formatted(const Formatted &) = delete;
    Formatted &operator=(const Formatted &) = delete;
    const char *text() const { return text_; }
    int length() const { return length_; }
    int result() const { return result_; }

private:
    char small_[512];
    char *text_;
    int length_;
    int result_;
};

// Converts length bytes of multibyte text to wide characters, storing at
// most room of them when out is given (a NUL byte is the wide 0).  The
// number of wide characters the text makes, or -1 for a byte sequence that
// is no character.
int Widen(const char *text, int length, wchar_t *out, int room) {
    int k = 0;
    for (int i = 0; i < length; ++k) {
        wchar_t w;
        int n = mbtowc(&w, text + i, (size_t)(length - i));
        if (n < 0) {
            errno = kBadCharacter;
            return -1;
        }
        if (n == 0) {
            w = 0;
            n = 1;
        }
        if (out && k < room) out[k] = w;
        i += n;
    }
    return k;
}

// The wide forms of printf into a stream: the output counted in wide
// characters, written in one piece.
int StreamOut(FILE *stream, const wchar_t *format, va_list args) {
    if (!format) return -1;
    if (!stream) {
        errno = ENULLFCB;
        return -1;
    }
    Multibyte f(format);
    if (!f.text()) return -1;
    Formatted out(f.text(), args);
    if (!out.text()) return -1;
    int chars = Widen(out.text(), out.length(), nullptr, 0);
    if (chars < 0) return -1;
    if (out.length() && _StreamOut(out.text(), stream, (unsigned)out.length()) < 0) return -1;
    return out.result() < 0 ? -1 : chars;
}

int StreamScan(FILE *stream, const wchar_t *format, va_list args) {
    if (!format) return 0;
    Multibyte f(format);
    if (!f.text()) return -1;
    return __goscan(SCAN_STREAM, stream, f.text(), args, 0);
}

} // namespace

extern "C" {

int vswprintf(wchar_t *s, size_t n, const wchar_t *format, va_list args) {
    if (!format || (n && !s)) {
        errno = EINVAL;
        return -1;
    }
    Multibyte f(format);
    if (!f.text()) {
        if (n) *s = 0;
        return -1;
    }
    Formatted out(f.text(), args);
    if (!out.text()) {
        if (n) *s = 0;
        return -1;
    }
    const int room = n > 0x7FFFFFFF ? 0x7FFFFFFF : (int)n;
    int chars = Widen(out.text(), out.length(), s, room ? room - 1 : 0);
    if (n) s[chars < 0 ? 0 : chars < room ? chars : room - 1] = 0;
    // The output and its terminating 0 must fit.
    if (chars < 0 || chars >= room || out.result() < 0) return -1;
    return chars;
}

int swprintf(wchar_t *s, size_t n, const wchar_t *format, ...) {
    va_list ap;
    va_start(ap, format);
    int r = vswprintf(s, n, format, ap);
    va_end(ap);
    return r;
}

int vfwprintf(FILE *stream, const wchar_t *format, va_list args) {
    return StreamOut(stream, format, args);
}

int fwprintf(FILE *stream, const wchar_t *format, ...) {
    va_list ap;
    va_start(ap, format);
    int r = StreamOut(stream, format, ap);
    va_end(ap);
    return r;
}

int vwprintf(const wchar_t *format, va_list args) { return StreamOut(stdout, format, args); }

int wprintf(const wchar_t *format, ...) {
    va_list ap;
    va_start(ap, format);
    int r = StreamOut(stdout, format, ap);
    va_end(ap);
    return r;
}

int vswscanf(const wchar_t *s, const wchar_t *format, va_list args) {
    if (!format) return 0;
    if (!s) {
        errno = EINVAL;
        return -1;
    }
    Multibyte f(format);
    if (!f.text()) return -1;
    Multibyte in(s);
    if (!in.text()) return -1;
    return _ScanString(in.text(), f.text(), args, 0);
}

int swscanf(const wchar_t *s, const wchar_t *format, ...) {
    va_list ap;
    va_start(ap, format);
    int r = vswscanf(s, format, ap);
    va_end(ap);
    return r;
}

int vfwscanf(FILE *stream, const wchar_t *format, va_list args) {
    return StreamScan(stream, format, args);
}

int fwscanf(FILE *stream, const wchar_t *format, ...) {
    va_list ap;
    va_start(ap, format);
    int r = StreamScan(stream, format, ap);
    va_end(ap);
    return r;
}

int vwscanf(const wchar_t *format, va_list args) { return StreamScan(stdin, format, args); }

int wscanf(const wchar_t *format, ...) {
    va_list ap;
    va_start(ap, format);
    int r = StreamScan(stdin, format, ap);
    va_end(ap);
    return r;
}

}
