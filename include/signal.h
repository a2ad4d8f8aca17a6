#ifndef _SIGNAL_H_VX
#define _SIGNAL_H_VX
#include <_vxdefs.h>

typedef int sig_atomic_t;

#define SIGILL    1
#define SIGSEGV   2
#define SIGFPE    3
#define SIGTERM   4
#define SIGABRT   5
#define SIGINT    6
#define SIGUSR1   7
#define SIGUSR2   8
#define SIGUSR3   9
#define SIGBREAK  10

#define SIG_DFL ((void (*)(int))0)
#define SIG_IGN ((void (*)(int))1)
#define SIG_ERR ((void (*)(int))-1)

_VX_BEGIN
/* A handler is called with the signal number and a code (for SIGFPE the
   kind of arithmetic exception); handlers declared with one parameter work. */
void (*signal(int sig, void (*action)(int)))(int);
int raise(int sig);
_VX_END
#endif
