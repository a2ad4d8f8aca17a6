// errno, _doserrno and the numbered messages: what other subsystems use.
#ifndef VXRT_STARTUP_ERRORS_H
#define VXRT_STARTUP_ERRORS_H

extern "C" {
extern int errno;
extern int _doserrno;
// Formats library message msgno (fetched as msgno + 5000) with its inserts
// and writes it, then CR LF, to the message handle.
int _PrintErrMsg(int msgno, char **inserts, int count);
void _internal_err(const char *function, int number) __attribute__((noreturn));
}

// errno 60 with the host's code kept in _doserrno.
inline void _SetHostError(unsigned long rc) { _doserrno = (int)rc; errno = 60; }

#endif
