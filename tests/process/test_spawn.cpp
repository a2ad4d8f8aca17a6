// Program execution: resolving program names, argument and environment
// blocks, the three modes, waiting, inherited handles, system and the
// command processor, modules, and nothing left behind.
//
// The child is tests/programs/spawn_child (built beside this test), which
// prints what it received or does what its first argument asks.
#include "tests/harness/harness.h"
#include "process/process.h"
#include "memory/heap.h"
#include "startup/startup.h"
#include "startup/errors.h"
#include "host/host.h"
#include "host/linux/exec.h"
#include <process.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <io.h>
#include <fcntl.h>
#include <direct.h>
#include <sys/stat.h>
#include <signal.h>

namespace {

const char kChild[] = "programs/spawn_child";

// Runs fn in a forked test child and returns what it and its children wrote
// on handle 1 (a file, so in text mode: the CRs of the line ends are dropped).
const char *Output(vxh::Child *c, void (*fn)(void *), void *arg = nullptr) {
    vxh::RunChild(c, fn, arg);
    unsigned long n = c->out_len < sizeof c->out ? c->out_len : sizeof c->out - 1, k = 0;
    for (unsigned long i = 0; i < n; ++i)
        if (!(c->out[i] == '\r' && i + 1 < n && c->out[i + 1] == '\n')) c->out[k++] = c->out[i];
    c->out[k] = 0;
    return c->out;
}

// The scratch directory as the library names it, plus a name.
const char *Scratch(const char *name) {
    static char buf[4][300];
    static int n;
    char *b = buf[n++ % 4];
    strcpy(b, vxh::ScratchDir());
    strcat(b, "/");
    strcat(b, name);
    return b;
}

void WriteFile(const char *path, const char *text) {
    FILE *f = fopen(path, "wb");
    fputs(text, f);
    fclose(f);
}

// ---- resolving the program -------------------------------------------------
TEST(resolve_program_names) {
    WriteFile(Scratch("prog"), "x");
    WriteFile(Scratch("tool.com"), "x");
    static const struct { const char *name; int search; const char *want; int err; } cases[] = {
        {"programs/spawn_child", 0, "programs/spawn_child.EXE", 0},   // ".EXE" matches without it
        {"programs/spawn_child  ", 0, "programs/spawn_child.EXE", 0}, // trailing spaces dropped
        {nullptr, 0, nullptr, 23},
        {"", 0, nullptr, 23},
        {"   ", 0, nullptr, 23},
        {"programs/missing", 0, nullptr, 23},
        {"nodir/x", 0, nullptr, 23},
    };
    int i = 0;
    for (auto &c : cases) {
        CASE("case", i++);
        errno = 0;
        char *r = _ResolveProgram(c.name, c.search);
        if (c.want) { EXPECT_STREQ(r, c.want); }
        else { EXPECT_TRUE(r == nullptr); EXPECT_EQ(errno, c.err); }
        free(r);
    }
    CASE(nullptr, -1);
    // A trailing dot: used without the dot and without ".EXE"; an extension
    // is kept as it is.
    char name[300];
    strcpy(name, Scratch("prog."));
    char *r = _ResolveProgram(name, 0);
    name[strlen(name) - 1] = 0;
    EXPECT_STREQ(r, name);
    free(r);
    r = _ResolveProgram(Scratch("tool.com"), 0);
    EXPECT_STREQ(r, Scratch("tool.com"));
    free(r);
    // Longer than 259 characters, or than 256 once ".EXE" is added.
    char longname[300];
    memset(longname, 'a', 260);
    longname[260] = 0;
    errno = 0;
    EXPECT_TRUE(_ResolveProgram(longname, 0) == nullptr);
    EXPECT_EQ(errno, 23);
    longname[253] = 0;
    errno = 0;
    EXPECT_TRUE(_ResolveProgram(longname, 0) == nullptr);
    EXPECT_EQ(errno, 23);
}

// A program name gets ".EXE"; the Linux name without it comes before a name
// that only matches in another case.
TEST(program_without_exe_comes_before_other_cases) {
    WriteFile(Scratch("tool"), "#!/bin/sh\nexit 1\n");
    WriteFile(Scratch("TOOL.exe"), "#!/bin/sh\nexit 2\n");
    WriteFile(Scratch("other.Exe"), "#!/bin/sh\nexit 3\n");
    char cmd[600];
    sprintf(cmd, "chmod +x %s %s %s", Scratch("tool"), Scratch("TOOL.exe"), Scratch("other.Exe"));
    EXPECT_EQ(system(cmd), 0);
    EXPECT_EQ(_spawnl(P_WAIT, Scratch("tool"), "tool", NULL), 1);
    EXPECT_EQ(_spawnl(P_WAIT, Scratch("other"), "other", NULL), 3);
}

void SetPathToPrograms() {
    static char path[400];
    strcpy(path, "PATH=");
    _getcwd(path + 5, 300);
    strcat(path, "\\programs");
    _putenv(path);
}

void ResolveAlongPath(void *) {
    SetPathToPrograms();
    char *found = _ResolveProgram("spawn_child", 1);
    if (!found || !strstr(found, "spawn_child") || found[1] != ':') _exit(1);
    free(found);
    // Names with a drive or a leading separator are not searched for.
    errno = 0;
    if (_ResolveProgram("c:spawn_child", 1) || errno != 23) _exit(2);
    if (_ResolveProgram("\\spawn_child", 1) || errno != 23) _exit(3);
    if (_ResolveProgram("/spawn_child", 1) || errno != 23) _exit(4);
    if (_ResolveProgram("nothing_here", 1) || errno != 23) _exit(5);
    // The p forms search; the others do not.
    if (_spawnlp(P_WAIT, "spawn_child", "spawn_child", "exit", "6", NULL) != 6) _exit(6);
    errno = 0;
    if (_spawnl(P_WAIT, "spawn_child", "spawn_child", "exit", "6", NULL) != -1 || errno != 23) _exit(7);
    char *argv[] = {(char *)"spawn_child", (char *)"exit", (char *)"8", nullptr};
    if (_spawnvp(P_WAIT, "spawn_child", argv) != 8) _exit(8);
    _exit(0);
}

TEST(p_forms_search_path_except_for_drive_and_root_names) {
    vxh::Child c;
    vxh::RunChild(&c, ResolveAlongPath);
    EXPECT_EQ(c.exit_code, 0);
}

// ---- argument blocks ---------------------------------------------------------
// How the host splits the line of an argument block into argument strings
// (shown joined by "|").
TEST(host_splits_the_argument_line) {
    static const struct { const char *line, *args; int n; } cases[] = {
        {"", "", 0},
        {"   \t ", "", 0},
        {"a b  c", "a|b|c", 3},
        {"\"a  b\" c", "a  b|c", 2},
        {"x\"y z\"w", "xy zw", 1},
        {"\"\" a", "|a", 2},
        {"a\\\"b", "a\"b", 1},            // a\"b: an odd run of backslashes
        {"a\\\\\"b c\"", "a\\b c", 1},    // a\\"b c": halved, the quote groups
        {"c:\\dir\\ x", "c:\\dir\\|x", 2}, // backslashes not before a quote stay
        {"\"open quote", "open quote", 1},
    };
    int i = 0;
    for (auto &c : cases) {
        CASE("line", i++);
        char out[64], *argv[8], joined[80] = "";
        int n = hostimpl::SplitLine(c.line, out, argv);
        EXPECT_EQ(n, c.n);
        EXPECT_EQ(hostimpl::SplitLine(c.line, nullptr, nullptr), c.n);
        for (int k = 0; k < n && k < 8; ++k) {
            if (k) strcat(joined, "|");
            strcat(joined, argv[k]);
        }
        EXPECT_STREQ(joined, c.args);
    }
    CASE(nullptr, -1);
}

void ListArgs(void *) {
    // prog, a, b: the block "prog NUL a b NUL NUL"; the child's arguments are
    // the line split at spaces, with quotes grouping.
    _spawnl(P_WAIT, kChild, "spawn_child", "args", "a", "b c", NULL);
    _spawnl(P_WAIT, kChild, "spawn_child", "args", "\"x  y\"", "q\\\"r", NULL);
    fflush(stdout);
}

TEST(argument_block_joins_the_arguments) {
    vxh::Child c;
    EXPECT_STREQ(Output(&c, ListArgs),
                 "argc=5\n[args]\n[a]\n[b]\n[c]\n"
                 "argc=4\n[args]\n[x  y]\n[q\"r]\n");
}

void FirstArgument(void *) {
    // No first argument: the program's path is the only string.  An empty
    // one stands for the path.
    _spawnl(P_WAIT, kChild, NULL);
    char *argv[] = {(char *)"", (char *)"env", (char *)"NONE", nullptr};
    _spawnv(P_WAIT, kChild, argv);
    if (strcmp(argv[0], "") != 0) _exit(3);   // the caller's vector is left alone
    _spawnv(P_WAIT, kChild, nullptr);
}

TEST(missing_or_empty_first_argument_is_the_program_path) {
    vxh::Child c;
    EXPECT_STREQ(Output(&c, FirstArgument), "argc=1\nNONE=(unset)\nargc=1\n");
    EXPECT_EQ(c.exit_code, 0);
}

TEST(mode_3_is_refused_before_anything_is_resolved) {
    errno = 0;
    EXPECT_EQ(_spawnl(3, "no/such/program", "x", NULL), -1);
    EXPECT_EQ(errno, 36);
    errno = 0;
    EXPECT_EQ(_spawnv(-1, kChild, nullptr), -1);
    EXPECT_EQ(errno, 36);
    errno = 0;
    EXPECT_EQ(_spawnle_ansi(3, kChild, "x", NULL, NULL), -1);
    EXPECT_EQ(errno, 36);
}

// ---- environment -----------------------------------------------------------
void Environments(void *) {
    static char set[] = "VX_SPAWN=from putenv";
    _putenv(set);
    _spawnlp(P_WAIT, kChild, "c", "env", "VX_SPAWN", NULL);
    set[9] = 'F';   // the vector holds the caller's string
    _spawnl(P_WAIT, kChild, "c", "env", "VX_SPAWN", NULL);
    char *env[] = {(char *)"ONLY=1", nullptr};
    _spawnle(P_WAIT, kChild, "c", "env", "ONLY", "VX_SPAWN", NULL, env);
    _spawnlpe_ansi(P_WAIT, kChild, "c", "env", "ONLY", NULL, env);
    char *argv[] = {(char *)"c", (char *)"env", (char *)"ONLY", (char *)"PATH", nullptr};
    char *none[] = {nullptr};
    _spawnve(P_WAIT, kChild, argv, none);
    fflush(stdout);
}

TEST(child_gets_the_environment_or_an_explicit_one) {
    vxh::Child c;
    EXPECT_STREQ(Output(&c, Environments),
                 "VX_SPAWN=from putenv\nVX_SPAWN=From putenv\n"
                 "ONLY=1\nVX_SPAWN=(unset)\nONLY=1\nONLY=(unset)\nPATH=(unset)\n");
}

// Every spawn form and every exec form, once: the p forms find the child
// along PATH, the e forms pass their own environment.
char kEnvExplicit[] = "VX_FORM=explicit";
char *g_env[] = {kEnvExplicit, nullptr};
char *g_argv[] = {(char *)"c", (char *)"env", (char *)"VX_FORM", nullptr};
const char kName[] = "spawn_child";
typedef int (*Form)();
const Form kSpawnForms[] = {
    [] { return _spawnl(P_WAIT, kChild, "c", "env", "VX_FORM", NULL); },
    [] { return _spawnle(P_WAIT, kChild, "c", "env", "VX_FORM", NULL, g_env); },
    [] { return _spawnlp(P_WAIT, kName, "c", "env", "VX_FORM", NULL); },
    [] { return _spawnlpe(P_WAIT, kName, "c", "env", "VX_FORM", NULL, g_env); },
    [] { return _spawnv(P_WAIT, kChild, g_argv); },
    [] { return _spawnve(P_WAIT, kChild, g_argv, g_env); },
    [] { return _spawnvp(P_WAIT, kName, g_argv); },
    [] { return _spawnvpe(P_WAIT, kName, g_argv, g_env); },
    [] { return _spawnl_ansi(P_WAIT, kChild, "c", "env", "VX_FORM", NULL); },
    [] { return _spawnle_ansi(P_WAIT, kChild, "c", "env", "VX_FORM", NULL, g_env); },
    [] { return _spawnlp_ansi(P_WAIT, kName, "c", "env", "VX_FORM", NULL); },
    [] { return _spawnlpe_ansi(P_WAIT, kName, "c", "env", "VX_FORM", NULL, g_env); },
};
const Form kExecForms[] = {
    [] { return _execl(kChild, "c", "env", "VX_FORM", NULL); },
    [] { return _execle(kChild, "c", "env", "VX_FORM", NULL, g_env); },
    [] { return _execlp(kName, "c", "env", "VX_FORM", NULL); },
    [] { return _execlpe(kName, "c", "env", "VX_FORM", NULL, g_env); },
    [] { return _execv(kChild, g_argv); },
    [] { return _execve(kChild, g_argv, g_env); },
    [] { return _execvp(kName, g_argv); },
    [] { return _execvpe(kName, g_argv, g_env); },
    [] { return _execl_ansi(kChild, "c", "env", "VX_FORM", NULL); },
    [] { return _execle_ansi(kChild, "c", "env", "VX_FORM", NULL, g_env); },
    [] { return _execlp_ansi(kName, "c", "env", "VX_FORM", NULL); },
    [] { return _execlpe_ansi(kName, "c", "env", "VX_FORM", NULL, g_env); },
};

struct FormRun { Form form; const char *out; };

void RunForm(void *arg) {
    FormRun *run = (FormRun *)arg;
    static char library[] = "VX_FORM=library";
    _putenv(library);
    SetPathToPrograms();
    if (run->out) {
        // An exec'd child outlives this process: it writes to a file of its own.
        int h = _open(run->out, O_WRONLY | O_CREAT | O_TRUNC | O_BINARY, S_IREAD | S_IWRITE);
        _dup2(h, 1);
        _close(h);
    }
    int r = run->form();
    _exit(r == 0 ? 0 : 40);
}

TEST(every_spawn_and_exec_form) {
    for (int exec = 0; exec < 2; ++exec) {
        for (int i = 0; i < 12; ++i) {
            CASE("exec*100+form", exec * 100 + i);
            const char *want = i % 2 ? "VX_FORM=explicit" : "VX_FORM=library";
            vxh::Child c;
            FormRun run = { (exec ? kExecForms : kSpawnForms)[i], exec ? Scratch("exec.out") : nullptr };
            const char *out = Output(&c, RunForm, &run);
            EXPECT_EQ(c.exit_code, 0);
            if (!exec) {
                EXPECT_TRUE(strncmp(out, want, strlen(want)) == 0 && out[strlen(want)] == '\n');
                continue;
            }
            char line[40] = "";
            for (int k = 0; k < 250 && !strchr(line, '\n'); ++k) {
                FILE *f = fopen(run.out, "rb");
                if (f) { fgets(line, sizeof line, f); fclose(f); }
                if (!strchr(line, '\n')) system("sleep 0.02");
            }
            EXPECT_TRUE(strncmp(line, want, strlen(want)) == 0);
            remove(run.out);
        }
    }
    CASE(nullptr, -1);
}

// ---- modes and waiting -----------------------------------------------------
// The faulting child's report goes to the test child's captured stderr.
void Faults(void *) {
    if (_spawnl(P_WAIT, kChild, "c", "fault", NULL) != 99) _exit(1);
    // An abnormal end: the termination code (a trap), errno 35.
    int pid = _spawnl(P_NOWAIT, kChild, "c", "fault", NULL);
    errno = 0;
    int status = -1;
    if (_cwait(&status, pid, WAIT_GRANDCHILD) != -1) _exit(2);
    if (errno != 35) _exit(3);
    if (status != 2) _exit(4);
    errno = 0;
    if (_wait(nullptr) != -1 || errno != 34) _exit(5);
    _exit(0);
}

TEST(mode_0_returns_the_exit_code_or_99) {
    EXPECT_EQ(_spawnl(P_WAIT, kChild, "c", "exit", "7", NULL), 7);
    EXPECT_EQ(_spawnl(P_WAIT, kChild, "c", "exit", "300", NULL), 300 & 0xFF);
    EXPECT_EQ(_spawnl_ansi(P_WAIT, kChild, "c", "exit", "0", NULL), 0);
    // Nothing is left to wait for.
    errno = 0;
    EXPECT_EQ(_wait(nullptr), -1);
    EXPECT_EQ(errno, 34);
    vxh::Child c;
    vxh::RunChild(&c, Faults);
    EXPECT_EQ(c.exit_code, 0);
}

TEST(mode_1_returns_the_pid_and_cwait_reaps_it) {
    int pid = _spawnl(P_NOWAIT, kChild, "c", "exit", "5", NULL);
    EXPECT_TRUE(pid > 0 && pid != _getpid());
    int status = -1;
    EXPECT_EQ(_cwait(&status, pid, WAIT_CHILD), pid);
    EXPECT_EQ(status, 5 << 8);
    // _wait takes any child; then there are none.
    pid = _spawnl(P_NOWAIT, kChild, "c", "exit", "1", NULL);
    EXPECT_EQ(_wait(&status), pid);
    EXPECT_EQ(status, 1 << 8);
    errno = 0;
    EXPECT_EQ(_wait(&status), -1);
    EXPECT_EQ(errno, 34);
    errno = 0;
    EXPECT_EQ(_cwait(&status, pid, 2), -1);
    EXPECT_EQ(errno, 36);
    errno = 0;
    EXPECT_EQ(_cwait(&status, pid, WAIT_CHILD), -1);
    EXPECT_EQ(errno, 34);
}

TEST(getpid_is_the_process_id_a_child_reports) {
    vxh::Child c;
    struct Pid { static void Run(void *) {
        int pid = _spawnl(P_NOWAIT, kChild, "c", "pid", NULL);
        int status;
        _cwait(&status, pid, WAIT_CHILD);
        printf("%d\n", pid);
        fflush(stdout);
    } };
    const char *out = Output(&c, Pid::Run);
    // The child printed its own id first, then the parent printed the id
    // that the spawn returned.
    const char *nl = strchr(out, '\n');
    EXPECT_TRUE(nl && strncmp(out, nl + 1, (size_t)(nl - out + 1)) == 0);
    EXPECT_EQ(_getpid(), (int)_PGLOBAL_PTR->process_info->pid);
}

void AtExit() { _write(1, "atexit ran\n", 11); }

void Overlay(void *form) {
    atexit(AtExit);
    FILE *f = fopen(Scratch("overlay.txt"), "w");
    fputs("buffered data\n", f);
    printf("parent output\n");
    switch ((int)(long)form) {
    case 0: _spawnl(P_OVERLAY, kChild, "c", "exit", "9", NULL); break;
    case 1: _execl(kChild, "c", "exit", "9", NULL); break;
    case 2: { char *argv[] = {(char *)"c", (char *)"exit", (char *)"9", nullptr};
              _execvp(kChild, argv); break; }
    default: _execle_ansi(kChild, "c", "exit", "9", NULL, _environ); break;
    }
    _exit(50);
}

TEST(mode_2_and_exec_end_the_process_with_0_after_flushing) {
    for (long form = 0; form < 4; ++form) {
        CASE("form", form);
        vxh::Child c;
        EXPECT_STREQ(Output(&c, Overlay, (void *)form), "parent output\n");
        EXPECT_EQ(c.exit_code, 0);
        FILE *f = fopen(Scratch("overlay.txt"), "r");
        char line[40] = "";
        if (f) { fgets(line, sizeof line, f); fclose(f); }
        EXPECT_STREQ(line, "buffered data\n");
        remove(Scratch("overlay.txt"));
    }
    CASE(nullptr, -1);
    // A failing exec returns.
    errno = 0;
    EXPECT_EQ(_execl("no/such/program", "x", NULL), -1);
    EXPECT_EQ(errno, 23);
}

// A signal that arrives while a program waits for its child is not held
// back until the child ends: the program's handler runs during the wait.
void OnInterrupt(int) { _write(1, "handler\n", 8); }

void InterruptedWhileWaiting(void *) {
    signal(SIGINT, OnInterrupt);
    int r = _spawnlp(P_WAIT, "sh", "sh", "-c", "\"kill -INT $PPID; sleep 1; echo child-done\"", NULL);
    _exit(r == 0 ? 0 : 20);
}

TEST(a_signal_while_waiting_for_a_child_is_not_deferred) {
    vxh::Child c;
    EXPECT_STREQ(Output(&c, InterruptedWhileWaiting), "handler\nchild-done\n");
    EXPECT_EQ(c.exit_code, 0);
}

// ---- start failures and memory ------------------------------------------------
TEST(start_failures_map_host_errors) {
    // A file that is not a program, and one that may not be run.
    WriteFile(Scratch("notprog.exe"), "\x01\x02\x03 not a program\n");
    _chmod(Scratch("notprog.exe"), S_IREAD | S_IWRITE);
    WriteFile(Scratch("noexec.exe"), "#!/bin/sh\nexit 0\n");
    errno = 0;
    EXPECT_EQ(_spawnl(P_WAIT, Scratch("noexec.exe"), "x", NULL), -1);
    EXPECT_EQ(errno, 24);
    // With the execute bit a file the kernel cannot run is "not a program".
    char cmd[400] = "chmod +x ";
    strcat(cmd, Scratch("notprog.exe"));
    EXPECT_EQ(system(cmd), 0);
    errno = 0;
    EXPECT_EQ(_spawnl(P_WAIT, Scratch("notprog.exe"), "x", NULL), -1);
    EXPECT_EQ(errno, 37);
}

unsigned long FreeHeapBytes() {
    unsigned long total = 0;
    for (int k = 0; k < HEAP_ORDERS; ++k)
        for (_HeapBlockHeader *h = _HeapFreeList[k]; h; h = (_HeapBlockHeader *)h->size_or_next)
            total += _HeapBlockSize((unsigned)k);
    return total;
}

// Every kind of failure and success, over and over: the heap's free bytes
// come back to the same count each time.
void SpawnRound() {
    _spawnl(P_WAIT, "no/such/program", "x", "y", NULL);                 // not resolved
    _spawnlp(P_WAIT, "no_such_program_anywhere", "x", NULL);            // not found along PATH
    _spawnl(P_WAIT, Scratch("noexec.exe"), "x", "y", NULL);              // start refused
    _spawnl(3, kChild, "x", NULL);                                       // bad mode
    _spawnl(P_WAIT, kChild, "c", "exit", "0", NULL);                     // success
    char *env[] = {(char *)"A=1", nullptr};
    _spawnle(P_WAIT, Scratch("noexec.exe"), "x", NULL, env);
    int pid = _spawnl(P_NOWAIT, kChild, "c", "exit", "0", NULL);
    _cwait(nullptr, pid, WAIT_CHILD);
    system("exit 3");
    unsigned long h;
    _loadmod("no_such_module", &h);
}

void LeakLoop(void *) {
    SpawnRound();
    unsigned long before = FreeHeapBytes();
    for (int i = 0; i < 20; ++i) SpawnRound();
    unsigned long after = FreeHeapBytes();
    printf("%lu %lu\n", before, after);
    fflush(stdout);
    _exit(before == after ? 0 : 1);
}

TEST(every_block_is_freed_on_every_path) {
    vxh::Child c;
    Output(&c, LeakLoop);
    EXPECT_EQ(c.exit_code, 0);
    if (c.exit_code) vxh::Out(c.out);
}

// ---- handles ---------------------------------------------------------------
// The handles open now that a child would inherit, as the child lists them.
void Inheritable(char *list) {
    *list = 0;
    for (int h = 0; h < 1024; ++h) {
        unsigned long state;
        if (_is_fd_open(h) && !HostQueryHandleState((HFILE)h, &state) && !(state & HOST_OPEN_NOINHERIT))
            sprintf(list + strlen(list), "%d ", h);
    }
}

void Handles(void *) {
    static char before[4096];
    Inheritable(before);
    int keep = _open(Scratch("inherit.txt"), O_WRONLY | O_CREAT | O_TRUNC, S_IREAD | S_IWRITE);
    int hide = _open(Scratch("private.txt"), O_WRONLY | O_CREAT | O_TRUNC | O_NOINHERIT,
                     S_IREAD | S_IWRITE);
    FILE *stream = fopen(Scratch("stream.txt"), "w");
    // What the child should list: what was inheritable before, and keep.
    printf("%d %d\n", keep, hide);
    int added = 0;
    for (const char *p = before; *p; ) {
        int h = atoi(p);
        if (!added && h > keep) { printf("%d ", keep); added = 1; }
        printf("%d ", h);
        p = strchr(p, ' ') + 1;
    }
    if (!added) printf("%d ", keep);
    printf("\n");
    fflush(stdout);
    _spawnl(P_WAIT, kChild, "c", "fds", NULL);
    char h[12];
    _itoa(keep, h, 10);
    _spawnl(P_WAIT, kChild, "c", "write", h, "from_the_child", NULL);
    fclose(stream);
    _close(keep);
    _close(hide);
}

TEST(child_inherits_handles_without_noinherit_and_nothing_else) {
    vxh::Child c;
    const char *out = Output(&c, Handles);
    int keep = -1, hide = -1;
    keep = atoi(out);
    const char *sp = strchr(out, ' ');
    hide = sp ? atoi(sp + 1) : -1;
    EXPECT_TRUE(keep > 2 && hide > 2);
    // Line 2: what the child should list; line 3: what it listed.
    const char *want = strchr(out, '\n');
    want = want ? want + 1 : "";
    const char *got = strchr(want, '\n');
    got = got ? got + 1 : "";
    size_t want_len = (size_t)(got - want);
    EXPECT_TRUE(strncmp(want, "0 1 2 ", 6) == 0);
    EXPECT_EQ(strlen(got), want_len);
    EXPECT_TRUE(strncmp(got, want, want_len) == 0);
    FILE *f = fopen(Scratch("inherit.txt"), "r");
    char line[40] = "";
    if (f) { fgets(line, sizeof line, f); fclose(f); }
    EXPECT_STREQ(line, "from_the_child");
}

// ---- system ----------------------------------------------------------------
TEST(system_runs_the_line_through_the_shell) {
    EXPECT_EQ(system(nullptr), 1);
    char cmd[600];
    sprintf(cmd, "echo \"a  'b'\"  $((6*7)) | tr a A > %s; test -s %s && exit 4",
            Scratch("sys.txt"), Scratch("sys.txt"));
    EXPECT_EQ(system(cmd), 4);
    FILE *f = fopen(Scratch("sys.txt"), "r");
    char line[40] = "";
    if (f) { fgets(line, sizeof line, f); fclose(f); }
    EXPECT_STREQ(line, "A  'b' 42\n");
    EXPECT_EQ(system("exit 0"), 0);
    EXPECT_EQ(system("kill -9 $$"), 99);
    // The shell has the default action for a broken pipe again.
    EXPECT_EQ(system("kill -PIPE $$; exit 0"), 99);
    EXPECT_EQ(_spawnlp(P_WAIT, "sh", "sh", "-c", "\"kill -PIPE $$; exit 0\"", NULL), 99);
    errno = 0;
    EXPECT_EQ(_wait(nullptr), -1);
    EXPECT_EQ(errno, 34);
}

// "COMSPEC" naming a program: it is run with its path as the first argument
// and "/c command".
void Comspec(void *) {
    static char comspec[400];
    strcpy(comspec, "COMSPEC=");
    _getcwd(comspec + 8, 300);
    strcat(comspec, "\\programs\\spawn_child");
    _putenv(comspec);
    EXPECT_EQ(system(nullptr), 1);
    system("args  x \"y z\"");
    fflush(stdout);
}

TEST(system_uses_comspec) {
    vxh::Child c;
    const char *out = Output(&c, Comspec);
    EXPECT_STREQ(out, "argc=5\n[/c]\n[args]\n[x]\n[y z]\n");
}

// No command processor anywhere: "COMSPEC" a directory, "PATH" without
// CMD.EXE and the runtime's program directory moved away.
void NoProcessor(void *) {
    static char comspec[] = "COMSPEC=/tmp", path[] = "PATH=/tmp", dir[] = "VXRT_PROGRAM_DIR=/nonexistent";
    _putenv(comspec);
    _putenv(path);
    _putenv(dir);
    errno = 0;
    if (system(nullptr) != 0 || errno != 26) _exit(1);
    errno = 0;
    if (system("exit 0") != -1 || errno != 26) _exit(2);
    static char nopath[] = "PATH";
    _putenv(nopath);
    errno = 0;
    if (system(nullptr) != 0 || errno != 26) _exit(3);
    errno = 0;
    if (system("exit 0") != -1 || errno != 26) _exit(4);
    _exit(0);
}

TEST(system_without_a_command_processor) {
    vxh::Child c;
    vxh::RunChild(&c, NoProcessor);
    EXPECT_EQ(c.exit_code, 0);
}

// ---- modules ---------------------------------------------------------------
TEST(loadmod_and_freemod) {
    unsigned long a = 0, b = 0;
    EXPECT_EQ(_loadmod(kChild, &a), 0);
    EXPECT_EQ(_loadmod("programs/spawn_child", &b), 0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(_freemod(a), 0);
    EXPECT_EQ(_freemod(b), 0);
    errno = 0;
    EXPECT_EQ(_freemod(a), -1);
    EXPECT_EQ(errno, 60);
    EXPECT_EQ(_doserrno, 6);
    errno = 0;
    EXPECT_EQ(_loadmod("no_such_module", &a), -1);
    EXPECT_EQ(errno, 47);
    // A bare name is looked for with ".DLL" too; a file that is not an
    // i386 ELF file is not a module.
    char cmd[400];
    sprintf(cmd, "cp %s %s", kChild, Scratch("extra.DLL"));
    EXPECT_EQ(system(cmd), 0);
    WriteFile(Scratch("text.DLL"), "just text, not a module\n");
    char cwd[300];
    _getcwd(cwd, sizeof cwd);
    EXPECT_EQ(_chdir(vxh::ScratchDir()), 0);
    EXPECT_EQ(_loadmod("extra", &a), 0);
    EXPECT_EQ(_freemod(a), 0);
    errno = 0;
    EXPECT_EQ(_loadmod("text", &a), -1);
    EXPECT_EQ(errno, 60);
    EXPECT_EQ(_doserrno, 11);
    EXPECT_EQ(_chdir(cwd), 0);
}

} // namespace
