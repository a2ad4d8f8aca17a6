// errno, _doserrno and the numbered messages: what other subsystems use.
#ifndef VXRT_STARTUP_ERRORS_H
#define VXRT_STARTUP_ERRORS_H
#include "host/host.h"

extern "C" {
extern int errno;
extern int _doserrno;
// Formats library message msgno (fetched as msgno + 5000) with its inserts
// and writes it, then CR LF, to the message handle.  Returns the length of
// the text written before the CR LF.
int _PrintErrMsg(int msgno, char **inserts, int count);
void _internal_err(const char *function, int number) __attribute__((noreturn));
void _assert(const char *expr, const char *file, unsigned int line) __attribute__((noreturn));

// The text of *err (of errno when err is null), behind prefix and ": " when
// the prefix is neither null nor empty, in the buffer shared by perror and
// _strerror.  Null when the buffer cannot be allocated.
char *_GetErrMsg(int *err, const char *prefix);
// The handle messages go to: h when h > 0 and names an open handle; returns
// the handle in force afterwards.
int _set_crt_msg_handle(int h);
}

// The handle the library writes its messages to (2 unless changed).
int _MsgHandle();

// Puts the prefix (at most 94 characters) and ": ", then message msgno +
// 5000 with its inserts (at most 140 characters of text), into buf, which
// must hold 237 bytes when a prefix is given and 141 otherwise.  The
// fall-back texts stand in when the file or the number is missing.  Returns
// the length of the message text, prefix not counted.
int _FormatMsg(int msgno, char *buf, const char *prefix, char **inserts, int count);

// Asks the host's message service for message msgno of file, through the
// message segment (whose header goes to the host ahead of the arguments).
// Returns the host's code; *msglen is the length of the text placed in buf.
unsigned long _FetchMessage(char **inserts, unsigned long count, char *buf, unsigned long buflen,
                            unsigned long msgno, const char *file, unsigned long *msglen);

// Limits of the formatted message.
enum {
    MSG_BASE        = 5000,   // library message n is message n + 5000 of the file
    MSG_PREFIX_MAX  = 94,     // characters of a prefix kept
    MSG_TEXT_MAX    = 140,    // characters of message text
    MSG_PRINT_BUF   = 240     // _PrintErrMsg's local buffer
};

// The errno of a host code no caller translates: 60, or the errno value a
// system failure without a host code of its own carries.
inline int _ErrnoOfHost(unsigned long rc) {
    return rc > HOSTERR_SYSTEM_BASE ? (int)(rc - HOSTERR_SYSTEM_BASE) : 60;
}

// errno 60 (or the carried value) with the host's code kept in _doserrno.
inline void _SetHostError(unsigned long rc) { _doserrno = (int)rc; errno = _ErrnoOfHost(rc); }

// A failed write: a full disk is errno 45 (the error programs test for), the
// rest as _SetHostError.  The host's code stays in _doserrno.
inline void _SetWriteError(unsigned long rc) {
    _doserrno = (int)rc;
    errno = rc == 112 ? 45 : _ErrnoOfHost(rc);
}

#endif
