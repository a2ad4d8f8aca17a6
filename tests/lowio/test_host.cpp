// The Linux host's file and path operations: name lookup in any case,
// program names with ".EXE", finding and searching, moving and deleting,
// the read-only attribute and named shared memory.
#include "tests/lowio/fixture.h"
#include "host/host.h"
#include "host/linux/hostimpl.h"

namespace {

// Case counts here: both pointers stop at the first difference or at the end of a, and the two
// bytes they stop on are compared. "a1.c" against "a1.cpp" stops on the final zero and 'p', so it
// is not a match.
bool Same(const char *a, const char *b) {
    while (*a && *a == *b) { ++a; ++b; }
    return *a == *b;
}

// "C:" + the Linux path with backslashes.
const char *Dos(const char *linux_path) {
    // Four buffers used in turn (k & 3), so a result survives three further calls and is
    // overwritten by the fourth. The path may have at most 509 characters, which leaves room for
    // "C:" and the final zero.
    static char b[4][512];
    static int k;
    char *o = b[k++ & 3];
    o[0] = 'C'; o[1] = ':'; o[2] = 0;
    fx::Cat(o, linux_path);
    for (char *p = o; *p; ++p) if (*p == '/') *p = '\\';
    return o;
}

TEST(names_are_found_in_any_case) {
    lx::sys2(39, (long)fx::Path("MixedDir"), 0755);
    fx::WriteRaw(fx::Path("MixedDir/Data.TXT"), "abc");
    HostFileStatus fs;
    // Both the directory and the file are spelled in another case. The size of 3 shows that the
    // lookup reached Data.TXT itself.
    EXPECT_EQ(HostQueryPathInfo(fx::Path("mixeddir/data.txt"), HOST_FIL_STANDARD, &fs, sizeof fs), 0ul);
    EXPECT_EQ(fs.size, 3ul);
    // Backslashes must separate the parts of a name just as slashes do.
    EXPECT_EQ(HostQueryPathInfo(fx::Path("MIXEDDIR\\DATA.TXT"), HOST_FIL_STANDARD, &fs, sizeof fs), 0ul);
    HFILE h;
    unsigned long act;
    EXPECT_EQ(HostOpen(fx::Path("mixeddir/DATA.txt"), &h, &act, 0, 0, HOST_OPEN_EXISTING_OPEN,
                       HOST_ACCESS_READ | HOST_SHARE_DENYNONE, nullptr), 0ul);
    // act tells what the open did: an existing file was opened here, while the creating open
    // further down reports HOST_ACTION_CREATED.
    EXPECT_EQ(act, (unsigned long)HOST_ACTION_EXISTED);
    HostClose(h);
    // A new file in a directory found in another case goes beside the others.
    EXPECT_EQ(HostOpen(fx::Path("MIXEDDIR/new.txt"), &h, &act, 0, 0,
                       HOST_OPEN_NEW_CREATE | HOST_OPEN_EXISTING_FAIL,
                       HOST_ACCESS_WRITE | HOST_SHARE_DENYNONE, nullptr), 0ul);
    EXPECT_EQ(act, (unsigned long)HOST_ACTION_CREATED);
    HostClose(h);
    // Asked for under the directory's real spelling: size 0 means the new file landed in MixedDir.
    // Had the host made a second directory MIXEDDIR, this would find nothing.
    EXPECT_EQ(fx::Size(fx::Path("MixedDir/new.txt")), 0l);
    // Missing names: a missing file is 2, a missing directory on the way 3.
    EXPECT_EQ(HostQueryPathInfo(fx::Path("mixeddir/none"), HOST_FIL_STANDARD, &fs, sizeof fs), 2ul);
    // Data.TXT exists but is a file, so going through it counts as a missing directory (3), not a
    // missing file (2).
    EXPECT_EQ(HostQueryPathInfo(fx::Path("mixeddir/Data.TXT/x"), HOST_FIL_STANDARD, &fs, sizeof fs), 3ul);
    EXPECT_EQ(HostOpen(fx::Path("none/x"), &h, &act, 0, 0, HOST_OPEN_EXISTING_OPEN,
                       HOST_ACCESS_READ | HOST_SHARE_DENYNONE, nullptr), 3ul);
    // HostOpen reports a missing file as 110 where HostQueryPathInfo gives 2. A missing directory
    // is 3 for both.
    EXPECT_EQ(HostOpen(fx::Path("none.txt"), &h, &act, 0, 0, HOST_OPEN_EXISTING_OPEN,
                       HOST_ACCESS_READ | HOST_SHARE_DENYNONE, nullptr), 110ul);
    // A directory exists under this name but cannot be opened as a file, hence 5 and not 110.
    EXPECT_EQ(HostOpen(fx::Path("MixedDir"), &h, &act, 0, 0, HOST_OPEN_EXISTING_OPEN,
                       HOST_ACCESS_READ | HOST_SHARE_DENYNONE, nullptr), 5ul);
}

TEST(full_names) {
    char b[512];
    // "." is dropped and ".." takes "bin" away with it, leaving /usr/lib, which is then given the
    // drive and backslashes.
    EXPECT_EQ(HostQueryPathInfo("/usr/./bin/../lib", HOST_FIL_QUERYFULLNAME, b, sizeof b), 0ul);
    EXPECT_STREQ(b, "C:\\usr\\lib");
    // The drive letter comes back in upper case, and the root keeps its backslash.
    EXPECT_EQ(HostQueryPathInfo("c:\\", HOST_FIL_QUERYFULLNAME, b, sizeof b), 0ul);
    EXPECT_STREQ(b, "C:\\");
    // "C:\a\b" is 6 characters and needs 7 bytes with its final zero, so a buffer of 6 is one too
    // small.
    EXPECT_EQ(HostQueryPathInfo("/a/b", HOST_FIL_QUERYFULLNAME, b, 6), 111ul);
    EXPECT_EQ(HostQueryPathInfo("Q:\\x", HOST_FIL_QUERYFULLNAME, b, sizeof b), 15ul);
    unsigned long len = 0;
    // A call with no buffer asks for the length: it fails with 111 but still fills in len.
    EXPECT_EQ(HostQueryCurrentDir(0, nullptr, &len), 111ul);
    EXPECT_TRUE(len >= 1);
    unsigned long drive, map;
    EXPECT_EQ(HostQueryCurrentDrive(&drive, &map), 0ul);
    // Drives count from A = 1, so C is 3. In the map A is bit 0, which puts C at bit 2, the value
    // 4 tested next.
    EXPECT_EQ(drive, 3ul);
    EXPECT_TRUE((map & 4) != 0);
}

TEST(program_names_match_with_or_without_exe) {
    lx::sys2(39, (long)fx::Path("bin"), 0755);
    // Mode 0755 gives the file its execute bits. Its name has no extension, so a request for
    // "tool.EXE" has to match it without one.
    fx::WriteRaw(fx::Path("bin/tool"), "#!", 2, 0755);
    HostFindBuf fb;
    HDIR d = HOST_HDIR_SYSTEM;
    unsigned long count = 0;
    EXPECT_EQ(HostFindFirst(fx::Path("bin/tool.EXE"), &d, HOST_ATTR_NORMAL, &fb, sizeof fb, &count,
                            HOST_FIL_STANDARD), 0ul);
    EXPECT_EQ(count, 1ul);
    // The name returned is the one on disk, not the one asked for.
    EXPECT_STREQ(fb.name, "tool");
    char found[512];
    EXPECT_EQ(HostSearchPath(HOST_SEARCH_PATH, fx::Path("none;/x"), "tool.EXE", found, sizeof found), 2ul);
    char list[600];
    list[0] = 0;
    fx::Cat(list, "/no/such:");
    fx::Cat(list, fx::Path("bin"));
    // The list is split at ':', and the missing first directory does not end the search.
    // "TOOL.exe" differs from "tool" in both case and extension and must still match.
    EXPECT_EQ(HostSearchPath(HOST_SEARCH_PATH, list, "TOOL.exe", found, sizeof found), 0ul);
    // The result is a full name in drive and backslash form, with the spelling found on disk, so
    // the expected value goes through Dos.
    EXPECT_STREQ(found, Dos(fx::Path("bin/tool")));
    // Directories are not programs.
    EXPECT_EQ(HostSearchPath(HOST_SEARCH_PATH, fx::Path(""), "bin", found, sizeof found), 2ul);
    // A name that exists only with .EXE is found as it is.
    fx::WriteRaw(fx::Path("bin/real.exe"), "MZ");
    EXPECT_EQ(HostSearchPath(HOST_SEARCH_PATH, fx::Path("bin"), "real.exe", found, sizeof found), 0ul);
    EXPECT_STREQ(found, Dos(fx::Path("bin/real.exe")));
    // "real.exe" alone fills 8 bytes without its final zero, so the full path cannot fit, whatever
    // the scratch directory is.
    EXPECT_EQ(HostSearchPath(HOST_SEARCH_PATH, fx::Path("bin"), "real.exe", found, 8), 111ul);
}

TEST(find_with_wildcards) {
    lx::sys2(39, (long)fx::Path("find"), 0755);
    // A directory whose name also fits "*.c". The first search must leave it out because it does
    // not ask for HOST_ATTR_DIRECTORY.
    lx::sys2(39, (long)fx::Path("find/sub.c"), 0755);
    fx::WriteRaw(fx::Path("find/a1.c"), "1");
    fx::WriteRaw(fx::Path("find/A2.C"), "22");
    fx::WriteRaw(fx::Path("find/b.h"), "3");
    HostFindBuf fb;
    HDIR d = HOST_HDIR_CREATE;
    unsigned long count;
    int seen = 0;
    // The sizes tell the two files apart: 1 + 2 = 3. Finding one file twice would give 2 or 4,
    // even though the count would still be two.
    unsigned long sizes = 0;
    APIRET rc = HostFindFirst(fx::Path("find/*.c"), &d, HOST_ATTR_NORMAL, &fb, sizeof fb, &count,
                              HOST_FIL_STANDARD);
    while (rc == 0) {
        ++seen;
        sizes += fb.status.size;
        // Either name is accepted, as the test does not depend on the order in which the directory
        // is read.
        EXPECT_TRUE(Same(fb.name, "a1.c") || Same(fb.name, "A2.C"));
        rc = HostFindNext(d, &fb, sizeof fb, &count);
    }
    // 18 is the normal end of a search; another code would mean that the loop stopped on an error.
    EXPECT_EQ(rc, 18ul);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(sizes, 3ul);
    EXPECT_EQ(HostFindClose(d), 0ul);
    // With the directory attribute the directory qualifies too.
    d = HOST_HDIR_CREATE;
    seen = 0;
    // Five question marks fit "sub.c" but not the shorter "a1.c", "A2.C" and "b.h", so a single
    // match is expected although files are not excluded.
    rc = HostFindFirst(fx::Path("find/?????"), &d, HOST_ATTR_DIRECTORY, &fb, sizeof fb, &count,
                       HOST_FIL_STANDARD);
    while (rc == 0) {
        ++seen;
        EXPECT_STREQ(fb.name, "sub.c");
        EXPECT_EQ(fb.status.attributes & HOST_ATTR_DIRECTORY, (unsigned long)HOST_ATTR_DIRECTORY);
        rc = HostFindNext(d, &fb, sizeof fb, &count);
    }
    EXPECT_EQ(seen, 1);
    HostFindClose(d);
    d = HOST_HDIR_CREATE;
    EXPECT_EQ(HostFindFirst(fx::Path("find/*.xyz"), &d, 0, &fb, sizeof fb, &count, 1), 18ul);
    EXPECT_EQ(HostFindFirst(fx::Path("nodir/*.c"), &d, 0, &fb, sizeof fb, &count, 1), 3ul);
    // A plain name without wildcards that does not exist gives 18, like a pattern without matches.
    // Only the missing directory above gives 3.
    EXPECT_EQ(HostFindFirst(fx::Path("find/nothing"), &d, 0, &fb, sizeof fb, &count, 1), 18ul);
}

TEST(move_and_delete) {
    const char *a = fx::Path("mv-a.txt"), *b = fx::Path("mv-b.txt");
    fx::WriteRaw(a, "a");
    fx::WriteRaw(b, "b");
    EXPECT_EQ(HostMove(a, b), 5ul);                     // an existing target is kept
    EXPECT_EQ(fx::Size(a), 1l);
    EXPECT_EQ(HostDelete(b), 0ul);
    EXPECT_EQ(HostMove(a, b), 0ul);
    // fx::Size gives -1 for a file that is not there, so this shows that the old name is gone.
    EXPECT_EQ(fx::Size(a), -1l);
    EXPECT_EQ(fx::Size(b), 1l);
    // After the move a no longer exists: a missing source is 2, while the missing target directory
    // in the next check is 3.
    EXPECT_EQ(HostMove(a, b), 2ul);
    EXPECT_EQ(HostMove(b, fx::Path("nodir/x")), 3ul);
    // A change of case only.
    EXPECT_EQ(HostMove(b, fx::Path("MV-B.TXT")), 0ul);
    // Since names are found in any case, the new name leads to the source itself. The rule that an
    // existing target is kept must not refuse this move.
    EXPECT_EQ(fx::Size(fx::Path("MV-B.TXT")), 1l);
    // b has to follow the new spelling because lx::sys2 below hands it straight to the kernel,
    // which may tell the two cases apart.
    b = fx::Path("MV-B.TXT");

    // An open file, a read-only file and a directory are not deleted.
    HFILE h;
    unsigned long act;
    HostOpen(b, &h, &act, 0, 0, HOST_OPEN_EXISTING_OPEN, HOST_ACCESS_READ | HOST_SHARE_DENYNONE, nullptr);
    // The open handle blocks deleting and moving, although it was opened with HOST_SHARE_DENYNONE.
    EXPECT_EQ(HostDelete(b), 32ul);
    EXPECT_EQ(HostMove(b, a), 32ul);
    HostClose(h);
    lx::sys2(lx::NR_chmod, (long)b, 0444);
    EXPECT_EQ(HostDelete(b), 5ul);
    HostFileStatus fs;
    EXPECT_EQ(HostQueryPathInfo(b, HOST_FIL_STANDARD, &fs, sizeof fs), 0ul);
    // Exact equality: once the write bits are gone, the read-only attribute is the sole one
    // reported.
    EXPECT_EQ(fs.attributes, (unsigned long)HOST_ATTR_READONLY);
    fs.attributes = HOST_ATTR_NORMAL;
    fs.create_date = fs.create_time = fs.access_date = fs.access_time = fs.write_date = fs.write_time = 0;
    EXPECT_EQ(HostSetPathInfo(b, HOST_FIL_STANDARD, &fs, sizeof fs, 0), 0ul);
    EXPECT_EQ(HostForceDelete(b), 0ul);
    // Error 2 confirms that the forced delete removed the file.
    EXPECT_EQ(HostDelete(b), 2ul);
    EXPECT_EQ(HostDelete(fx::Path("")), 5ul);            // the scratch directory itself
}

TEST(handle_state_size_and_stamps) {
    const char *f = fx::Path("state.txt");
    HFILE h;
    unsigned long act;
    // The fourth argument is the initial size, so the new file is 100 bytes long before anything
    // is written.
    EXPECT_EQ(HostOpen(f, &h, &act, 100, 0, HOST_OPEN_NEW_CREATE, HOST_ACCESS_READWRITE |
                       HOST_SHARE_DENYREAD | HOST_OPEN_NOINHERIT, nullptr), 0ul);
    EXPECT_EQ(fx::Size(f), 100l);
    unsigned long st = 0;
    EXPECT_EQ(HostQueryHandleState(h, &st), 0ul);
    // The mask keeps the access, sharing and inheritance bits and ignores the rest of the state
    // word.
    EXPECT_EQ(st & 0xF7, (unsigned long)(HOST_ACCESS_READWRITE | HOST_SHARE_DENYREAD | HOST_OPEN_NOINHERIT));
    EXPECT_EQ(HostSetFileSize(h, 7), 0ul);
    HostFileStatus fs;
    EXPECT_EQ(HostQueryFileInfo(h, HOST_FIL_STANDARD, &fs, sizeof fs), 0ul);
    EXPECT_EQ(fs.size, 7ul);
    // 2010-06-15 12:30:44 as words, written and read back.
    fs.write_date = (unsigned short)(15 | (6 << 5) | (30 << 9));
    // Seconds are stored halved, so 44 becomes 22 and an odd second could not survive the round
    // trip. The word is 22 + 30 * 32 + 12 * 2048 = 25558. In the date word, the year 30 counts
    // from 1980.
    fs.write_time = (unsigned short)(22 | (30 << 5) | (12 << 11));
    fs.access_date = fs.access_time = 0;
    EXPECT_EQ(HostSetFileInfo(h, HOST_FIL_STANDARD, &fs, sizeof fs), 0ul);
    HostFileStatus back;
    HostQueryFileInfo(h, HOST_FIL_STANDARD, &back, sizeof back);
    EXPECT_EQ(back.write_date, fs.write_date);
    EXPECT_EQ(back.write_time, fs.write_time);
    EXPECT_EQ(HostFlushHandle(h), 0ul);
    // All bits set asks for a new handle, whose number is stored in t. Another value would name
    // the handle to duplicate onto, so t is set again before the later call.
    HFILE t = 0xFFFFFFFFul;
    EXPECT_EQ(HostDupHandle(h, &t), 0ul);
    EXPECT_EQ(HostQueryHandleState(t, &st), 0ul);
    // 0x77 differs from 0xF7 above by leaving out the no-inherit bit. The duplicate must keep
    // access and sharing; nothing is claimed about its inheritance.
    EXPECT_EQ(st & 0x77, (unsigned long)(HOST_ACCESS_READWRITE | HOST_SHARE_DENYREAD));
    HostClose(t);
    HostClose(h);
    EXPECT_EQ(HostQueryHandleState(h, &st), 6ul);
    t = 0xFFFFFFFFul;
    EXPECT_EQ(HostDupHandle(h, &t), 6ul);
    // Standard handles that the host did not open share with everyone.
    EXPECT_EQ(HostQueryHandleState(2, &st), 0ul);
    // Only the sharing bits are compared, because the access of handle 2 depends on how the tests
    // were started.
    EXPECT_EQ(st & 0x70, (unsigned long)HOST_SHARE_DENYNONE);
}

TEST(named_shared_memory_is_private_to_the_process) {
    void *a = nullptr, *b = nullptr;
    EXPECT_EQ(HostGetNamedSharedMem(&a, "\\SHAREMEM\\VXTEST.ONE", 3), 2ul);
    EXPECT_EQ(HostAllocSharedMem(&a, "\\SHAREMEM\\VXTEST.ONE", 8192, HOST_PAG_READ | HOST_PAG_WRITE), 0ul);
    EXPECT_EQ(((unsigned long)a) & 4095, 0ul);
    // Names are compared without regard to case, so this is a second allocation of the same block
    // and fails with 183.
    EXPECT_EQ(HostAllocSharedMem(&b, "\\sharemem\\vxtest.one", 4096, HOST_PAG_DEFAULT), 183ul);
    EXPECT_EQ(HostGetNamedSharedMem(&b, "\\sharemem\\VXTEST.one", 3), 0ul);
    EXPECT_EQ(a, b);
    // Reserved only: committing makes it usable.
    EXPECT_EQ(HostSetMem(a, 4096, HOST_PAG_COMMIT | HOST_PAG_READ | HOST_PAG_WRITE), 0ul);
    ((volatile char *)a)[100] = 7;
    // Both pointers hold the same address, so the byte written through a is read through b.
    // volatile makes the accesses really happen.
    EXPECT_EQ(((volatile char *)b)[100], (char)7);
    EXPECT_EQ(HostFreeSharedMem(a), 0ul);
    // One free ended the block although its address had been handed out twice, by the allocation
    // and by the lookup.
    EXPECT_EQ(HostGetNamedSharedMem(&b, "\\SHAREMEM\\VXTEST.ONE", 3), 2ul);
    // Nothing of it is visible in the file system.
    EXPECT_EQ(fx::Size("/dev/shm/\\SHAREMEM\\VXTEST.ONE"), -1l);
}

// Runs in a child because it changes a limit of the whole process, which would otherwise affect
// the tests that follow. The exit code names the check that failed.
void RaiseChild(void *) {
    struct { unsigned long long cur, max; } lim, low;
    lx::sys4(lx::NR_prlimit64, 0, lx::RLIMIT_NOFILE, 0, (long)&lim);
    if (lim.max < 200 || lim.max > (1u << 20)) lx::exit_group(0);   // nothing to raise into
    // Leaves room for 10 more handles, fewer than the 64 requested below. With a hard limit of
    // 4096 the soft one becomes 4086, and the raise must stop at 4096.
    low.cur = lim.max - 10;
    low.max = lim.max;
    lx::sys4(lx::NR_prlimit64, 0, lx::RLIMIT_NOFILE, (long)&low, 0);
    unsigned long now;
    if (HostRaiseHandleLimit(64, &now)) lx::exit_group(1);      // partly: up to the hard limit
    if (now != (unsigned long)lim.max) lx::exit_group(2);
    // The soft limit now equals the hard one, so nothing can be gained and the call must fail.
    if (HostRaiseHandleLimit(64, &now) != HOSTERR_TOO_MANY_HANDLES) lx::exit_group(3);
    lx::exit_group(0);
}

TEST(raising_the_handle_limit) {
    vxh::Child c;
    vxh::RunChild(&c, RaiseChild);
    EXPECT_EQ(c.exit_code, 0);
}

// In a child: forget the parent's handle (as an unrelated process would not
// know it) and open the file in the ways the parent's handle allows or not.
struct Held { HFILE h; const char *path; };

// Tries one open and closes it at once, so that a successful try does not influence the next one.
// The caller gets just the host's code.
APIRET OpenAs(const char *path, unsigned long mode) {
    HFILE h;
    unsigned long act;
    APIRET rc = HostOpen(path, &h, &act, 0, 0, HOST_OPEN_EXISTING_OPEN, mode, nullptr);
    if (!rc) HostClose(h);
    return rc;
}

void OtherProcess(void *arg) {
    Held *held = (Held *)arg;
    // The share record goes first, then the descriptor is closed directly. If the child kept
    // either, it could count as a holder of the file itself, and the checks would not test the
    // parent's hold.
    hostimpl::ShareRelease((long)held->h);
    lx::close((long)held->h);
    // The parent holds the file for writing, denying other writers.
    if (OpenAs(held->path, HOST_ACCESS_WRITE | HOST_SHARE_DENYNONE) != 32) lx::exit_group(1);
    // The parent denies writing only, and this open denies nothing, so a reader gets in.
    if (OpenAs(held->path, HOST_ACCESS_READ | HOST_SHARE_DENYNONE) != 0) lx::exit_group(2);
    // The conflict runs the other way: this open would deny writers, and the parent already is
    // one.
    if (OpenAs(held->path, HOST_ACCESS_READ | HOST_SHARE_DENYWRITE) != 32) lx::exit_group(3);
    if (HostDelete(held->path) != 32) lx::exit_group(4);
    lx::exit_group(0);
}

void FreeProcess(void *arg) {
    Held *held = (Held *)arg;
    // Asks for the strictest sharing, which is granted only if nobody holds the file. A record
    // left behind by the parent's closed handle would show here.
    if (OpenAs(held->path, HOST_ACCESS_WRITE | HOST_SHARE_DENYRW) != 0) lx::exit_group(1);
    lx::exit_group(0);
}

TEST(sharing_between_processes) {
    const char *f = fx::Path("xproc.txt");
    fx::WriteRaw(f, "p");
    // Write access must count as writing whether it is held alone or together with reading.
    const unsigned long modes[] = { HOST_ACCESS_WRITE, HOST_ACCESS_READWRITE };
    for (int i = 0; i < 2; ++i) {
        CASE("parent access", (long)modes[i]);
        Held held = { 0, f };
        unsigned long act;
        EXPECT_EQ(HostOpen(f, &held.h, &act, 0, 0, HOST_OPEN_EXISTING_OPEN,
                           modes[i] | HOST_SHARE_DENYWRITE, nullptr), 0ul);
        vxh::Child c;
        // The parent keeps its handle open until the child has ended; closing it earlier would
        // make the refusals in OtherProcess fail to appear.
        vxh::RunChild(&c, OtherProcess, &held);
        EXPECT_EQ(c.exit_code, 0);
        HostClose(held.h);
        vxh::RunChild(&c, FreeProcess, &held);
        EXPECT_EQ(c.exit_code, 0);
    }
}

} // namespace
