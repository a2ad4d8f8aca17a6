// errno, _doserrno and the numbered diagnostic messages: formatting a message
// from the message file, the errno texts, printing on the message handle, and
// the fatal exits _internal_err and _assert.
#include "startup/errors.h"
#include "startup/startup.h"
#include "host/host.h"
#include <stdlib.h>
#include <string.h>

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

// The text for one errno value into the buffer *slot: errno 60 carries the
// host code from _doserrno as its only insert.
char *ErrMsgInto(char **slot, int *err, const char *prefix) {
    if (!*slot) {
        *slot = (char *)malloc(kErrBufSize);
        if (!*slot) return nullptr;
    }
    int e = err ? *err : errno;
    char code[16];
    char *inserts[1] = { code };
    int count = 0;
    if (e == 60) {
        _ltoa(_doserrno, code, 10);
        count = 1;
    }
    _FormatMsg(e, *slot, prefix, inserts, count);
    return *slot;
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
