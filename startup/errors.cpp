// errno, _doserrno and the numbered diagnostic messages: formatting a message
// from the message file, the errno texts, printing on the message handle, and
// the fatal exits _internal_err and _assert.
#include "startup/errors.h"
#include "startup/startup.h"
#include "host/host.h"
#include <stdlib.h>
#include <string.h>
#include <errno.h>
#include <signal.h>

int errno;
int _doserrno;

extern "C" unsigned long _MsgSegRetrieve(char **inserts, unsigned long count, char *buf,
                                         unsigned long buflen, unsigned long msgno,
                                         const char *file, unsigned long *msglen);

namespace {

int g_msg_handle = 2;
const char *const g_msg_file = "HXR4.MSG";

// The two message buffers, made on first use and kept: 94 characters of
// prefix, ": ", 140 characters of text, the terminator, and room for the
// new-line _strerror puts over it.
enum { kErrBufSize = MSG_PREFIX_MAX + 2 + MSG_TEXT_MAX + 2 };
char *g_strerror_buf;
char *g_shared_buf;

unsigned long Length(const char *s) { unsigned long n = 0; while (s[n]) ++n; return n; }
void Copy(char *d, const char *s, unsigned long n) { while (n--) *d++ = *s++; }

void Write(const char *s, unsigned long n) {
    unsigned long done;
    HostWrite((HFILE)g_msg_handle, s, n, &done);
}

// The text for errno value e behind the prefix: errno 60 carries the host
// code from _doserrno as its only insert.
int FormatErrno(int e, char *buf, const char *prefix) {
    char code[16];
    char *inserts[1] = { code };
    int count = 0;
    if (e == 60) {
        _ltoa(_doserrno, code, 10);
        count = 1;
    }
    return _FormatMsg(e, buf, prefix, inserts, count);
}

// The text for one errno value into the buffer *slot.
char *ErrMsgInto(char **slot, int *err, const char *prefix) {
    if (!*slot) {
        *slot = (char *)malloc(kErrBufSize);
        if (!*slot) return nullptr;
    }
    FormatErrno(err ? *err : errno, *slot, prefix);
    return *slot;
}

// Whether e is an errno value the library gives a text of its own: its own
// numbering and the POSIX names (200 + the Linux number).
bool HasText(int e) {
    static const unsigned long long kOwn =      // values 0 to 63
        0x100EFBFFF7DB7F9EULL;
    static const unsigned int kPosix[5] = { 0xCEB8C0EAu, 0xF0000DF9u, 0xFF100D88u, 0x241FDFFFu, 0x0000000Cu };
    if (e >= 0 && e < 64) return kOwn >> e & 1;
    int k = e - 200;
    return k > 0 && k < 160 && (kPosix[k / 32] >> (k % 32) & 1);
}

} // namespace

int _MsgHandle() { return g_msg_handle; }

unsigned long _FetchMessage(char **inserts, unsigned long count, char *buf, unsigned long buflen,
                            unsigned long msgno, const char *file, unsigned long *msglen) {
    return _MsgSegRetrieve(inserts, count, buf, buflen, msgno, file, msglen);
}

// Prefix, ": ", then the text the host's message service substitutes.  A
// failing service is reported on the message handle and its partial text is
// kept; a missing file or number gets a fixed English text.
int _FormatMsg(int msgno, char *buf, const char *prefix, char **inserts, int count) {
    unsigned long at = 0;
    if (prefix && *prefix) {
        while (at < MSG_PREFIX_MAX && prefix[at]) { buf[at] = prefix[at]; ++at; }
        buf[at++] = ':';
        buf[at++] = ' ';
    }
    char *text = buf + at;
    unsigned long len = 0;
    unsigned long rc = _FetchMessage(inserts, (unsigned long)count, text, MSG_TEXT_MAX,
                                     (unsigned long)msgno + MSG_BASE, g_msg_file, &len);
    const char *fixed = nullptr;
    switch (rc) {
    case HOSTERR_FILE_NOT_FOUND:   fixed = "Message file not found."; break;
    case HOSTERR_MR_MID_NOT_FOUND: fixed = "Message not found in message file."; break;
    case HOSTERR_MR_MSG_TOO_LONG:
    case HOSTERR_MR_UN_ACC_MSGF:
    case HOSTERR_MR_INV_MSGF_FORMAT: {
        static const char head[] = "Internal library error in function: _GetErrMsg";
        char line[sizeof head - 1 + 5];
        Copy(line, head, sizeof head - 1);
        char *p = line + sizeof head - 1;
        p[0] = '(';
        p[1] = rc == HOSTERR_MR_MSG_TOO_LONG ? '1' : rc == HOSTERR_MR_UN_ACC_MSGF ? '2' : '3';
        p[2] = ')'; p[3] = '\r'; p[4] = '\n';
        Write(line, sizeof line);
        break;
    }
    default: break;
    }
    if (fixed) {
        len = Length(fixed);
        Copy(text, fixed, len);
    } else if (len > MSG_TEXT_MAX) {
        len = MSG_TEXT_MAX;     // never trust a length beyond the space given
    }
    text[len] = 0;
    return (int)len;
}

extern "C" {

char *_GetErrMsg(int *err, const char *prefix) { return ErrMsgInto(&g_shared_buf, err, prefix); }

char *strerror(int e) { return ErrMsgInto(&g_strerror_buf, &e, nullptr); }

// The POSIX form: the text into the caller's buffer, cut to fit; 0, ERANGE
// when it was cut (or size is 0), EINVAL for a value without a text of its
// own (the buffer still receives what strerror would give).
int strerror_r(int e, char *buf, size_t size) {
    char text[MSG_TEXT_MAX + 1];
    unsigned long len = (unsigned long)FormatErrno(e, text, nullptr);
    if (size == 0 || !buf) return ERANGE;
    unsigned long n = len < size - 1 ? len : size - 1;
    Copy(buf, text, n);
    buf[n] = 0;
    if (!HasText(e)) return EINVAL;
    return n < len ? ERANGE : 0;
}

// The name of one of the library's signals, or a text with the number.
char *strsignal(int sig) {
    static const char *const kNames[] = {
        "Illegal instruction", "Segmentation fault", "Floating-point exception",
        "Terminated", "Aborted", "Interrupt", "User signal 1", "User signal 2",
        "User signal 3", "Break"
    };
    static char unknown[32];
    if (sig >= SIGILL && sig <= SIGBREAK) return (char *)kNames[sig - 1];
    static const char head[] = "Unknown signal ";
    Copy(unknown, head, sizeof head - 1);
    _itoa(sig, unknown + sizeof head - 1, 10);
    return unknown;
}

char *_strerror(const char *prefix) {
    char *m = ErrMsgInto(&g_shared_buf, nullptr, prefix);
    if (!m) return nullptr;
    unsigned long n = Length(m);
    m[n] = '\n';
    m[n + 1] = 0;
    return m;
}

int _PrintErrMsg(int msgno, char **inserts, int count) {
    char buf[MSG_PRINT_BUF];
    int len = _FormatMsg(msgno, buf, nullptr, inserts, count);
    Write(buf, (unsigned long)len);
    Write("\r\n", 2);
    return len;
}

int _set_crt_msg_handle(int h) {
    unsigned long type, attr;
    if (h > 0 && HostQueryHandleType((HFILE)h, &type, &attr) == 0) g_msg_handle = h;
    return g_msg_handle;
}

void _internal_err(const char *function, int number) {
    char num[12];
    _ltoa(number, num, 10);
    char *inserts[2] = { (char *)function, num };
    _PrintErrMsg(99, inserts, 2);
    _PGLOBAL_PTR->flags |= GF_NOCLEANUP;
    _terminate(99);
}

void _assert(const char *expr, const char *file, unsigned int line) {
    char num[12];
    _itoa((int)line, num, 10);
    char *inserts[3] = { (char *)expr, (char *)file, num };
    _PrintErrMsg(101, inserts, 3);
    abort();
}

} // extern "C"
