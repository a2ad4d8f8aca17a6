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

/* ---- POSIX signals ---------------------------------------------------- */
/* The further signals POSIX programs name.  sigaction installs handlers
   with signal's rules (the action is reset to the default before a handler
   runs, unless SA_RESETHAND is clear and the handler is reinstalled). */
#ifdef _VX_POSIX_VISIBLE
#include <sys/types.h>
#define SIGHUP   11
#define SIGPIPE  12
#define SIGALRM  13
#define SIGCHLD  14
#define SIGBUS   15
#define SIGQUIT  SIGBREAK
#define SIGKILL  16   /* cannot be caught */
#define _VX_NSIG 17
#define NSIG     _VX_NSIG

typedef unsigned long sigset_t;
struct sigaction {
    void   (*sa_handler)(int);
    sigset_t sa_mask;
    int      sa_flags;
};
#define SA_RESETHAND 0x80000000
#define SA_NODEFER   0x40000000
#define SA_RESTART   0x10000000
#define SA_NOCLDSTOP 0x00000001
#define SIG_BLOCK    0
#define SIG_UNBLOCK  1
#define SIG_SETMASK  2
_VX_BEGIN
int kill(pid_t pid, int sig);
int sigaction(int sig, const struct sigaction *act, struct sigaction *old);
int sigemptyset(sigset_t *set);
int sigfillset(sigset_t *set);
int sigaddset(sigset_t *set, int sig);
int sigdelset(sigset_t *set, int sig);
int sigismember(const sigset_t *set, int sig);
int sigprocmask(int how, const sigset_t *set, sigset_t *old);
_VX_END
#endif
/* ---- end of POSIX signals --------------------------------------------- */
#endif
