// Wide text to number: wcstol, wcstoul, wcstoll, wcstoull, wcstoimax,
// wcstoumax, wcstod, wcstof, wcstold.  Every character a number can hold is
// a single-byte character, whose wide value is its byte; the leading units
// below 256 are copied as bytes and the narrow conversion runs over them, so
// that its end position is also the wide one.
#include "format/scan.h"
#include <errno.h>
#include <wchar.h>
#include <inttypes.h>

namespace {

// The narrow copy: on the stack when short, else from the heap.
class NarrowText {
public:
    explicit NarrowText(const wchar_t *w) {
        size_t n = 0;
        while (w[n] && (unsigned)w[n] < 256) ++n;
        text_ = n < sizeof small_ ? small_ : (char *)malloc(n + 1);
        if (!text_) return;
        for (size_t i = 0; i < n; ++i) text_[i] = (char)w[i];
        text_[n] = 0;
    }
    ~NarrowText() {
        if (text_ != small_) free(text_);
    }
    NarrowText(const NarrowText &) = delete;
    NarrowText &operator=(const NarrowText &) = delete;
    const char *text() const { return text_; }

private:
    char small_[128];
    char *text_;
};

// Runs the narrow conversion f and maps its end back onto the wide text.
// No room for the copy: 0, errno ENOMEM, end at the start.
template <typename T, typename F>
T Convert(const wchar_t *s, wchar_t **end, F f) {
    if (end) *end = (wchar_t *)s;
    if (!s) {
        errno = EINVAL;
        return T();
    }
    NarrowText n(s);
    if (!n.text()) {
        errno = ENOMEM;
        return T();
    }
    char *e;
    T v = f(n.text(), &e);
    if (end) *end = (wchar_t *)s + (e - n.text());
    return v;
}

} // namespace

extern "C" {

long wcstol(const wchar_t *s, wchar_t **end, int base) {
    return Convert<long>(s, end, [base](const char *t, char **e) { return strtol(t, e, base); });
}
unsigned long wcstoul(const wchar_t *s, wchar_t **end, int base) {
    return Convert<unsigned long>(s, end, [base](const char *t, char **e) { return strtoul(t, e, base); });
}
long long wcstoll(const wchar_t *s, wchar_t **end, int base) {
    return Convert<long long>(s, end, [base](const char *t, char **e) { return strtoll(t, e, base); });
}
unsigned long long wcstoull(const wchar_t *s, wchar_t **end, int base) {
    return Convert<unsigned long long>(s, end,
                                       [base](const char *t, char **e) { return strtoull(t, e, base); });
}
intmax_t wcstoimax(const wchar_t *s, wchar_t **end, int base) { return wcstoll(s, end, base); }
uintmax_t wcstoumax(const wchar_t *s, wchar_t **end, int base) { return wcstoull(s, end, base); }

double wcstod(const wchar_t *s, wchar_t **end) {
    return Convert<double>(s, end, [](const char *t, char **e) { return strtod(t, e); });
}
float wcstof(const wchar_t *s, wchar_t **end) {
    return Convert<float>(s, end, [](const char *t, char **e) { return strtof(t, e); });
}
long double wcstold(const wchar_t *s, wchar_t **end) {
    return Convert<long double>(s, end, [](const char *t, char **e) { return strtold(t, e); });
}

}
