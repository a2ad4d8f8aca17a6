// The POSIX errno names: each has a number of its own, apart from the
// library's numbering, and a text; strerror_r and strsignal; host failures
// without a host code of their own reach a program as these names.
#include "tests/harness/harness.h"
#include "startup/errors.h"
#include "host/host.h"
#include <errno.h>
#include <string.h>
#include <signal.h>

namespace hostimpl { APIRET MapKernelError(long kerr); }

namespace {

const char kNoNumber[] = "Message not found in message file.";

// The library's own numbering, and the POSIX names it does not give.
const int kOwn[] = { 1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 20, 22, 23, 24,
                     25, 26, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 43,
                     44, 45, 46, 47, 49, 50, 51, 60 };
const int kPosix[] = {
    EPERM, ESRCH, EIO, ENXIO, E2BIG, EFAULT,
    ENOTBLK, ENODEV, ENOTDIR, EISDIR, ENFILE, ENOTTY,
    ETXTBSY, EFBIG, EROFS, EMLINK, EPIPE, EDEADLK,
    ENAMETOOLONG, ENOLCK, ENOSYS, ENOTEMPTY, ELOOP, ENOMSG,
    EIDRM, ENOSTR, ENODATA, ETIME, ENOSR, ENOLINK,
    EPROTO, EMULTIHOP, EBADMSG, EOVERFLOW, EILSEQ, ENOTSOCK,
    EDESTADDRREQ, EMSGSIZE, EPROTOTYPE, ENOPROTOOPT, EPROTONOSUPPORT, ESOCKTNOSUPPORT,
    ENOTSUP, EPFNOSUPPORT, EAFNOSUPPORT, EADDRINUSE, EADDRNOTAVAIL, ENETDOWN,
    ENETUNREACH, ENETRESET, ECONNABORTED, ECONNRESET, ENOBUFS, EISCONN,
    ENOTCONN, ESHUTDOWN, ETIMEDOUT, ECONNREFUSED, EHOSTDOWN, EHOSTUNREACH,
    EALREADY, EINPROGRESS, ESTALE, EDQUOT, ECANCELED, EOWNERDEAD,
    ENOTRECOVERABLE
};

bool Same(const char *a, const char *b) { return strcmp(a, b) == 0; }

} // namespace

TEST(posix_names_have_their_own_numbers_and_texts) {
    static char seen[sizeof kPosix / sizeof kPosix[0]][160];
    const int n = (int)(sizeof kPosix / sizeof kPosix[0]);
    for (int i = 0; i < n; ++i) {
        CASE("errno", kPosix[i]);
        // never one of the library's own values, nor a library message number
        for (int v : kOwn) EXPECT_NE(kPosix[i], v);
        EXPECT_TRUE(kPosix[i] > 167);
        for (int j = 0; j < i; ++j) EXPECT_NE(kPosix[i], kPosix[j]);
        const char *t = strerror(kPosix[i]);
        EXPECT_FALSE(Same(t, kNoNumber));
        for (int j = 0; j < i; ++j) EXPECT_FALSE(Same(t, seen[j]));
        strcpy(seen[i], t);
    }
    CASE(nullptr, -1);
    EXPECT_STREQ(strerror(EILSEQ), "Invalid or incomplete multibyte or wide character.");
    // the names that are the library's own errors, and the POSIX synonyms
    EXPECT_EQ(ESPIPE, ENOSEEK);
    EXPECT_EQ(EBUSY, EISOPEN);
    EXPECT_EQ(EWOULDBLOCK, EAGAIN);
    EXPECT_EQ(EOPNOTSUPP, ENOTSUP);
    EXPECT_EQ(EDEADLOCK, EDEADLK);
}

TEST(strerror_r_fills_the_callers_buffer) {
    char b[160];
    const char *want = "The file name is too long.";
    struct { int e; size_t size; int rc; const char *text; } cases[] = {
        { ENAMETOOLONG, sizeof b, 0, want },
        { ENAMETOOLONG, 27, 0, want },                  // exactly the text and its NUL
        { ENAMETOOLONG, 26, ERANGE, "The file name is too long" },
        { ENAMETOOLONG, 1, ERANGE, "" },
        { ERANGE, sizeof b, 0, "Range error: the result is out of range or the buffer is too small." },
        { 42, sizeof b, EINVAL, kNoNumber },            // a value without a text
        { -5, sizeof b, EINVAL, kNoNumber },
        { 100000, sizeof b, EINVAL, kNoNumber },
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        CASE("strerror_r", i);
        memset(b, 'x', sizeof b);
        errno = 0;
        EXPECT_EQ(strerror_r(cases[i].e, b, cases[i].size), cases[i].rc);
        EXPECT_STREQ(b, cases[i].text);
        EXPECT_EQ(errno, 0);
    }
    CASE(nullptr, -1);
    b[0] = 'x';
    EXPECT_EQ(strerror_r(EIO, b, 0), ERANGE);
    EXPECT_EQ(b[0], 'x');
    // strerror's own buffer is left alone
    const char *s = strerror(EDOM);
    strerror_r(EIO, b, sizeof b);
    EXPECT_STREQ(s, "Domain error: an argument is outside the domain of the function.");
}

TEST(host_failures_without_a_host_code_reach_their_posix_name) {
    // kernel number, errno the program sees
    struct { long kerr; int want; } cases[] = {
        { 5, EIO }, { 6, ENXIO }, { 7, E2BIG }, { 19, ENODEV }, { 25, ENOTTY },
        { 38, ENOSYS }, { 75, EOVERFLOW }, { 84, EILSEQ }, { 110, ETIMEDOUT },
        { 33, EDOM }, { 34, ERANGE },
        { 2, ENOENT },      // the host's own codes keep the library's mapping
        { 13, EACCES },
        { 44, 60 },         // a kernel error without a POSIX name: a host error
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        CASE("kernel error", cases[i].kerr);
        APIRET rc = hostimpl::MapKernelError(cases[i].kerr);
        errno = 0;
        if (rc == HOSTERR_FILE_NOT_FOUND) errno = ENOENT;       // what the file functions do
        else if (rc == HOSTERR_ACCESS_DENIED) errno = EACCES;
        else _SetHostError(rc);
        EXPECT_EQ(errno, cases[i].want);
        if (cases[i].want == 60) EXPECT_EQ(_doserrno, (int)HOSTERR_INVALID_FUNCTION);
    }
    CASE(nullptr, -1);
    // and the text shows the error, not a host code
    _SetHostError(hostimpl::MapKernelError(5));
    EXPECT_STREQ(strerror(errno), "Input/output error.");
    _SetWriteError(hostimpl::MapKernelError(5));
    EXPECT_EQ(errno, EIO);
    _SetWriteError(HOSTERR_DISK_FULL);
    EXPECT_EQ(errno, ENOSPC);
}

TEST(strsignal_names_each_signal) {
    struct { int sig; const char *text; } cases[] = {
        { SIGSEGV, "Segmentation fault" }, { SIGABRT, "Aborted" }, { SIGINT, "Interrupt" },
        { SIGBREAK, "Break" }, { SIGILL, "Illegal instruction" },
        { 0, "Unknown signal 0" }, { 11, "Unknown signal 11" }, { -3, "Unknown signal -3" },
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        CASE("signal", cases[i].sig);
        EXPECT_STREQ(strsignal(cases[i].sig), cases[i].text);
    }
}
