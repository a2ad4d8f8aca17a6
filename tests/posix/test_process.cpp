// Commands through pipes, waiting with POSIX status words, and the POSIX
// signal calls.
#include "tests/lowio/fixture.h"
#include <errno.h>
#include <process.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
#include <sys/wait.h>

namespace {

// Tests the POSIX process calls on real children and real signals: commands run by popen, children
// started with _spawnlp and collected by waitpid, and handlers, masks and an alarm in the test
// process itself. Count tallies deliveries in g_got, which nothing resets, so the counts expected
// later in the signal test build on the earlier ones. SIGHUP's default action would end the test
// process, so DefaultHup runs in a forked child and its end is read from vxh::Child.
TEST(popen_reads_and_writes_commands) {
    FILE *f = popen("printf 'one\\r\\ntwo\\n'; exit 3", "r");
    EXPECT_TRUE(f != nullptr);
    if (!f) return;
    char buf[64];
    // "one\r\n" is 5 bytes and "two\n" is 4; dropping the CR, as a text-mode read would, gives 8.
    size_t n = fread(buf, 1, sizeof buf, f);
    EXPECT_EQ((unsigned)n, 9u);                 // bytes as they are
    EXPECT_MEMEQ(buf, "one\r\ntwo\n", 9);
    int st = pclose(f);
    EXPECT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 3);

    const char *out = fx::Path("popen_w");
    char cmd[600];
    strcpy(cmd, "cat > ");
    strcat(cmd, out);
    f = popen(cmd, "w");
    EXPECT_TRUE(f != nullptr);
    if (!f) return;
    fputs("line\nmore\n", f);
    EXPECT_EQ(pclose(f), 0);
    EXPECT_EQ(fx::ReadRaw(out, buf, sizeof buf), 10L);
    EXPECT_MEMEQ(buf, "line\nmore\n", 10);
    // the command's end by a signal
    f = popen("kill -9 $$", "r");
    EXPECT_TRUE(f != nullptr);
    if (f) {
        // $$ is the shell's own process id, so the command kills itself and pclose reports a
        // signal instead of an exit code.
        st = pclose(f);
        EXPECT_TRUE(WIFSIGNALED(st));
        EXPECT_EQ(WTERMSIG(st), SIGKILL);
    }
    // the standard handles are the process's own again
    EXPECT_EQ(write(1, "", 0), 0);
    struct { const char *cmd, *mode; } bad[] = { { nullptr, "r" }, { "true", nullptr }, { "true", "x" },
                                                 { "true", "rw" } };
    for (unsigned i = 0; i < 4; ++i) {
        CASE("bad popen", (long)i);
        errno = 0;
        EXPECT_TRUE(popen(bad[i].cmd, bad[i].mode) == nullptr);
        EXPECT_EQ(errno, EINVAL);
    }
    CASE(nullptr, -1);
    errno = 0;
    // stdin was not opened by popen, so there is no child to wait for.
    EXPECT_EQ(pclose(stdin), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(waitpid_statuses) {
    // The inner quotes keep "exit 7" together, because the spawn calls join the arguments into one
    // line that is split again at spaces.
    int pid = _spawnlp(P_NOWAIT, "sh", "sh", "-c", "\"exit 7\"", nullptr);
    EXPECT_TRUE(pid > 0);
    int st = -1;
    EXPECT_EQ(waitpid(pid, &st, 0), pid);
    EXPECT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 7);
    pid = _spawnlp(P_NOWAIT, "sh", "sh", "-c", "\"sleep 0.3\"", nullptr);
    EXPECT_EQ(waitpid(pid, &st, WNOHANG), 0);   // not ended yet
    // The first child is already reaped, so "any child" can only be the sleeping one.
    EXPECT_EQ(waitpid(-1, &st, 0), pid);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    pid = _spawnlp(P_NOWAIT, "sh", "sh", "-c", "\"kill -TERM $$\"", nullptr);
    EXPECT_EQ(waitpid(pid, &st, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(st));
    EXPECT_EQ(WTERMSIG(st), SIGTERM);
    errno = 0;
    EXPECT_EQ(waitpid(-1, &st, 0), -1);
    EXPECT_EQ(errno, ECHILD);
    errno = 0;
    // No child is left here either, so EINVAL shows that the options are checked before children
    // are looked for.
    EXPECT_EQ(waitpid(-1, &st, 0x100), -1);
    EXPECT_EQ(errno, EINVAL);
}

int g_got[32];
void Count(int sig) { if (sig >= 0 && sig < 32) ++g_got[sig]; }

TEST(sigaction_kill_and_masks) {
    struct sigaction sa, old;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    sa.sa_handler = Count;
    // a library signal and a kernel one, each raised by kill to this process
    int sigs[] = { SIGUSR1, SIGHUP, SIGCHLD };
    for (int s : sigs) {
        CASE("signal", s);
        EXPECT_EQ(sigaction(s, &sa, nullptr), 0);
        // An unblocked signal a process sends to itself is delivered before kill returns, so the
        // count can be read at once.
        EXPECT_EQ(kill(getpid(), s), 0);
        EXPECT_EQ(g_got[s], 1);
    }
    CASE(nullptr, -1);
    EXPECT_EQ(sigaction(SIGHUP, nullptr, &old), 0);
    EXPECT_TRUE(old.sa_handler == Count);
    // blocked: waits in the kernel until unblocked
    sigset_t set, was;
    sigemptyset(&set);
    sigaddset(&set, SIGHUP);
    EXPECT_EQ(sigismember(&set, SIGHUP), 1);
    EXPECT_EQ(sigismember(&set, SIGALRM), 0);
    EXPECT_EQ(sigprocmask(SIG_BLOCK, &set, &was), 0);
    EXPECT_EQ(kill(getpid(), SIGHUP), 0);
    EXPECT_EQ(g_got[SIGHUP], 1);
    sigset_t now;
    // With a null set the call changes nothing and just reports the current mask.
    sigprocmask(SIG_BLOCK, nullptr, &now);
    EXPECT_EQ(sigismember(&now, SIGHUP), 1);
    // Restoring the old mask releases the pending SIGHUP, and its handler runs before the call
    // returns.
    EXPECT_EQ(sigprocmask(SIG_SETMASK, &was, nullptr), 0);
    EXPECT_EQ(g_got[SIGHUP], 2);
    // an alarm cuts a sleep short
    sa.sa_handler = Count;
    EXPECT_EQ(sigaction(SIGALRM, &sa, nullptr), 0);
    EXPECT_EQ(alarm(1), 0u);
    timespec req = { 5, 0 }, rem = { 0, 0 };
    errno = 0;
    EXPECT_EQ(nanosleep(&req, &rem), -1);
    EXPECT_EQ(errno, EINTR);
    EXPECT_EQ(g_got[SIGALRM], 1);
    // About 4 of the 5 seconds remain after the alarm; 3 leaves room for a slow machine.
    EXPECT_TRUE(rem.tv_sec >= 3);
    EXPECT_EQ(alarm(0), 0u);
    // bad input
    errno = 0;
    EXPECT_EQ(sigaction(99, &sa, nullptr), -1);
    EXPECT_EQ(errno, EINVAL);
    errno = 0;
    EXPECT_EQ(sigaction(SIGKILL, &sa, nullptr), -1);
    EXPECT_EQ(errno, EINVAL);
    errno = 0;
    EXPECT_EQ(kill(getpid(), 99), -1);
    EXPECT_EQ(errno, EINVAL);
    errno = 0;
    EXPECT_EQ(kill(0x7FFFFFF0, SIGHUP), -1);
    EXPECT_EQ(errno, ESRCH);
    // Signal 0 sends nothing and only checks that the process can be signalled.
    EXPECT_EQ(kill(getpid(), 0), 0);
    EXPECT_EQ(sigaddset(nullptr, SIGHUP), -1);
    EXPECT_EQ(sigprocmask(7, &set, nullptr), -1);
}

// exit_group is reached only if SIGHUP did not end the child; the test would then see an exit code
// of 0 instead of signal 1.
void DefaultHup(void *) {
    struct sigaction sa;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    sa.sa_handler = SIG_DFL;
    sigaction(SIGHUP, &sa, nullptr);
    // (a forked child: the library's own process id is the parent's)
    lx::sys2(lx::NR_kill, lx::getpid(), 1);
    lx::exit_group(0);
}

TEST(default_action_ends_the_process) {
    vxh::Child c;
    vxh::RunChild(&c, DefaultHup);
    EXPECT_EQ(c.signal, 1);    // the kernel's SIGHUP
    EXPECT_EQ(c.exit_code, -1);
}

} // namespace
