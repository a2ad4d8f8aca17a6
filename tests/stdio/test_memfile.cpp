// Memory files, temporary files and names, and removing and renaming by
// name (disk files, dd names, memory files).
#include "tests/lowio/fixture.h"
#include "stdio/stream.h"
#include "startup/startup.h"
#include "host/host.h"
#include <errno.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

// Exercises memory files, temporary names and files, and remove and rename, through the public
// stdio calls and by looking into the records behind them. A memory stream keeps the address of
// its _MemFile record in handle, so the tests can check block count, fill level and open count
// right after a step. TMP, the dd names, the temporary name counter and the list of memory files
// are process-wide state, so tests that set TMP empty it again at their end, and named memory
// files are closed and then removed.
_MemFile *Rec(FILE *f) { return (_MemFile *)f->handle; }

// Entries of a directory, "." and ".." included.
int Entries(const char *dir) {
    long fd = lx::open(dir, lx::O_RDONLY | lx::O_DIRECTORY, 0);
    if (lx::failed(fd)) return -1;
    static char buf[4096];
    int n = 0;
    // A call returns as many whole records as fit in buf. Zero marks the end and a negative value
    // an error; both stop the loop, so an error yields the count so far.
    for (;;) {
        long r = lx::sys3(lx::NR_getdents64, fd, (long)buf, sizeof buf);
        if (r <= 0) break;
        // In a getdents64 record the 16-bit record length follows the 8-byte inode and the 8-byte
        // offset, hence the 16. An empty directory counts 2.
        for (long off = 0; off < r; off += *(unsigned short *)(buf + off + 16)) ++n;
    }
    lx::close(fd);
    return n;
}

// Follows one file across the border between two blocks. A block holds 4088 data bytes, so byte
// number 4089 is the first to need a second block.
TEST(memory_file_blocks_and_size) {
    FILE *f = fopen("mf.dat", "wb, type=memory");
    EXPECT_TRUE(f != nullptr);
    EXPECT_EQ((int)f->kind, (int)KIND_MEMORY);
    // Being unbuffered, the stream shows its writes in the record at once, so the counts below
    // need no fflush.
    EXPECT_EQ(f->buf_mode, (unsigned)_IONBF);
    static unsigned char data[4089];
    // 13 is odd, so the pattern runs through 256 values before it repeats, and a block mix-up
    // shows. data[4088] is 53144 mod 256 = 152, while data[0] is 0.
    for (unsigned i = 0; i < sizeof data; ++i) data[i] = (unsigned char)(i * 13);
    EXPECT_EQ(fwrite(data, 1, 4088, f), 4088u);
    // A block filled to the last byte gets no empty successor; the next one is added when a byte
    // needs it.
    EXPECT_EQ(Rec(f)->blocks, 1ul);
    EXPECT_EQ(Rec(f)->used, 4088ul);
    EXPECT_EQ(f->mem_offset, 4088u);
    EXPECT_EQ(ftell(f), 4088);
    EXPECT_EQ(fputc(data[4088], f), (int)data[4088]);
    EXPECT_EQ(Rec(f)->blocks, 2ul);
    // used counts the last block alone. The size is (2 - 1) * 4088 + 1 = 4089, as ftell reports.
    EXPECT_EQ(Rec(f)->used, 1ul);
    EXPECT_EQ(ftell(f), 4089);
    EXPECT_EQ(fclose(f), 0);
    // The file outlives the stream; an existing memory file is found by name.
    f = fopen("mf.dat", "rb");
    EXPECT_EQ((int)f->kind, (int)KIND_MEMORY);
    static unsigned char back[5000];
    EXPECT_EQ(fread(back, 1, sizeof back, f), 4089u);
    EXPECT_MEMEQ(back, data, 4089);
    EXPECT_TRUE(feof(f));
    // Positions: ftell, fgetpos at a block's end, fsetpos back to it.
    EXPECT_EQ(fseek(f, 4088, SEEK_SET), 0);
    EXPECT_EQ(f->mem_offset, 4088u);         // the end of the first block
    EXPECT_EQ(ftell(f), 4088);
    fpos_t p;
    EXPECT_EQ(fgetpos(f, &p), 0);
    // Position 4088 is held as the end of the first block, so this read must step on to the second
    // block before it takes a byte.
    EXPECT_EQ(fgetc(f), (int)data[4088]);
    EXPECT_EQ(fsetpos(f, &p), 0);
    EXPECT_EQ(fgetc(f), (int)data[4088]);
    // Both pushed-back characters lower the reported position: 4089 - 2 = 4087, which lies in the
    // first block again.
    EXPECT_EQ(ungetc('u', f), 'u');
    EXPECT_EQ(ungetc('v', f), 'v');
    EXPECT_EQ(ftell(f), 4087);
    EXPECT_EQ(fgetpos(f, &p), 0);
    EXPECT_EQ(p._off, 4087);
    // 5000 lies past the 4089 stored bytes. fsetpos reports this as errno 20, while the fseek
    // beyond the end further down gives 22.
    p._off = 5000;
    EXPECT_EQ(fsetpos(f, &p), 1);
    EXPECT_EQ(errno, 20);
    // Anything still pushed back has to be dropped here, or the next read would return it in place
    // of data[0].
    rewind(f);
    EXPECT_EQ(fgetc(f), (int)data[0]);
    errno = 0;
    EXPECT_EQ(fseek(f, 1, SEEK_END), 1);     // read-only: no extending
    EXPECT_EQ(errno, 22);
    fclose(f);
    // This works because no stream has the file open any more; memory_file_open_rules shows the
    // refusal.
    EXPECT_EQ(remove("mf.dat"), 0);
    EXPECT_TRUE(_CheckIfMem("mf.dat") == nullptr);
}

TEST(memory_file_open_rules) {
    errno = 0;
    // type=memory does not create a file in mode r: a missing one gives errno 10, as for a disk
    // file.
    EXPECT_TRUE(fopen("nomem", "r, type=memory") == nullptr);
    EXPECT_EQ(errno, 10);
    FILE *f = fopen("mrule", "w, type=memory");
    fputs("text\n", f);
    errno = 0;
    // The mode does not say memory, yet the name finds the memory file, and f still has it open:
    // errno 9.
    EXPECT_TRUE(fopen("mrule", "w") == nullptr);
    EXPECT_EQ(errno, 9);
    FILE *g = fopen("mrule", "r");           // readers may share it
    char buf[16];
    EXPECT_TRUE(fgets(buf, sizeof buf, g) != nullptr);
    EXPECT_STREQ(buf, "text\n");             // stored as given, no CR
    EXPECT_EQ(Rec(f)->open_count, 2ul);
    errno = 0;
    EXPECT_EQ(remove("mrule"), -1);
    EXPECT_EQ(errno, 9);
    // Both streams must be closed before the reopen below, since a file still in use refuses mode
    // w.
    fclose(g);
    fclose(f);
    // Reopening for writing truncates; the memory(y) name keyword asks for one.
    _putenv((char *)"dd:mem=mrule, memory(y)");
    f = fopen("dd:mem", "w");
    EXPECT_EQ((int)f->kind, (int)KIND_MEMORY);
    // The file held the five bytes of "text\n" until this open, so 0 shows the truncation.
    EXPECT_EQ(Rec(f)->used, 0ul);
    EXPECT_EQ(_fileno(f), -1);
    fclose(f);
    EXPECT_EQ(rename("mrule", "mrule2"), 0);
    EXPECT_TRUE(_CheckIfMem("mrule2") != nullptr);
    // Opened and closed at once, so the rename below fails because the name is taken and not
    // because the file is in use. rename signals failure with 1, remove with -1.
    f = fopen("mother", "w,type=memory");
    fclose(f);
    errno = 0;
    EXPECT_EQ(rename("mrule2", "mother"), 1);
    EXPECT_EQ(errno, 16);
    EXPECT_EQ(remove("dd:mem"), -1);         // dd:mem names mrule, gone now
    EXPECT_EQ(remove("mrule2"), 0);
    EXPECT_EQ(remove("mother"), 0);
}

TEST(memory_file_seek_extends_binary_update_streams) {
    FILE *f = fopen("mseek", "w+b, type=memory");
    fputs("ab", f);
    EXPECT_EQ(fseek(f, 10000, SEEK_SET), 0);
    // 10000 = 2 * 4088 + 1824, so the seek alone adds two blocks, before anything is written
    // there.
    EXPECT_EQ(Rec(f)->blocks, 3ul);
    EXPECT_EQ(ftell(f), 10000);
    fputc('z', f);
    rewind(f);
    static unsigned char buf[10001];
    EXPECT_EQ(fread(buf, 1, sizeof buf, f), 10001u);
    bool zeros = true;
    // "ab" fills bytes 0 and 1 and 'z' is byte 10000; the gap between them must read as zeros.
    for (int i = 2; i < 10000; ++i) zeros = zeros && buf[i] == 0;
    EXPECT_TRUE(zeros);
    EXPECT_EQ(buf[10000], 'z');
    // Seeking back from the end; an exact multiple of the block's data size.
    EXPECT_EQ(fseek(f, -(10001 - 8176), SEEK_END), 0);
    // 8176 is 2 * 4088. Such a position is kept as offset 4088 of the second block, not as offset
    // 0 of the third.
    EXPECT_EQ(f->mem_offset, 4088u);
    EXPECT_EQ(ftell(f), 8176);
    fclose(f);
    remove("mseek");
    // A text memory file may not be extended.
    f = fopen("mtext", "w+, type=memory");
    fputs("ab", f);
    errno = 0;
    // The file has two bytes, so position 5 would need extending; the refusal is the same 1 and
    // errno 22 as on a read-only stream.
    EXPECT_EQ(fseek(f, 5, SEEK_SET), 1);
    EXPECT_EQ(errno, 22);
    fclose(f);
    remove("mtext");
}

TEST(tmpnam_and_tempnam_names) {
    const char *dir = vxh::ScratchDir();
    static char env[600];
    // The blanks around the directory and the semicolon after it must not reach the names: the
    // checks below want the directory at the very start and a backslash right behind it.
    strcpy(env, "TMP=  ");
    strcat(env, dir);
    strcat(env, " ;");
    _putenv(env);
    char a[260], b[260];
    EXPECT_TRUE(tmpnam(a) == a);
    EXPECT_TRUE(tmpnam(b) == b);
    unsigned long n = strlen(a);
    EXPECT_TRUE(n > 12 && strcmp(a + n - 4, ".CTN") == 0);
    EXPECT_EQ(strncmp(a, dir, strlen(dir)), 0);
    EXPECT_EQ(a[strlen(dir)], '\\');
    // A name is 12 characters long: a prefix of 3, then 5 digits, then ".CTN".
    const char *na = a + n - 12, *nb = b + strlen(b) - 12;
    EXPECT_EQ(strncmp(na, nb, 3), 0);        // same prefix
    EXPECT_NE(strncmp(na + 3, nb + 3, 5), 0); // other digits
    EXPECT_TRUE(tmpnam(nullptr) != nullptr);

    char *t = _tempnam((char *)"", (char *)"ab");
    EXPECT_TRUE(t != nullptr);
    if (t) {
        unsigned long k = strlen(t);
        EXPECT_TRUE(k > 12);
        EXPECT_STREQ(t + k - 4, ".C2T");
        const char *name = t + k - 12;
        EXPECT_EQ(name[-1], '\\');
        EXPECT_EQ(strncmp(name, "ab", 2), 0);
        // The eight characters before the extension are the two of the prefix and six generated
        // ones, capitals or digits.
        for (int i = 2; i < 8; ++i)
            EXPECT_TRUE((name[i] >= 'A' && name[i] <= 'Z') || (name[i] >= '0' && name[i] <= '9'));
        free(t);
    }
    t = _tempnam(nullptr, (char *)"longprefix");
    EXPECT_TRUE(t != nullptr);
    // A prefix longer than eight characters is kept whole and gets nothing added: 10 + 4 = 14
    // characters.
    if (t) { EXPECT_STREQ(t + strlen(t) - 14, "longprefix.C2T"); free(t); }
    _putenv((char *)"TMP=");
}

TEST(tmpfile_on_disk_and_in_memory) {
    const char *dir = fx::Path("tmpdir");
    lx::sys2(lx::NR_mkdir, (long)dir, 0755);
    static char env[600];
    strcpy(env, "TMP=");
    strcat(env, dir);
    _putenv(env);
    FILE *f = tmpfile();
    EXPECT_TRUE(f != nullptr);
    if (!f) return;
    EXPECT_EQ((int)f->kind, (int)KIND_HANDLE);
    EXPECT_TRUE(f->flags & SF_TEMP);
    EXPECT_EQ((int)f->text, 0);
    // The name belongs to the stream and must not be read after fclose, so it is copied while the
    // file is open.
    static char disk[300];
    strcpy(disk, f->file_name);
    HostFileStatus st;
    EXPECT_EQ(HostQueryPathInfo(disk, HOST_FIL_STANDARD, &st, sizeof st), 0ul);
    fputs("temp", f);
    EXPECT_EQ(fclose(f), 0);
    EXPECT_NE(HostQueryPathInfo(disk, HOST_FIL_STANDARD, &st, sizeof st), 0ul);   // removed

    // Just "." and ".." are left, so the closed temporary file has gone from the directory.
    EXPECT_EQ(Entries(dir), 2);
    // The flag is raised for this one call. It has to be down again before the later tmpfile,
    // which is meant to make a disk file.
    _PGLOBAL_PTR->flags |= GF_TEMPMEM;
    f = tmpfile();
    _PGLOBAL_PTR->flags &= ~GF_TEMPMEM;
    EXPECT_EQ(Entries(dir), 2);    // no disk file
    EXPECT_TRUE(f != nullptr);
    if (!f) return;
    EXPECT_EQ((int)f->kind, (int)KIND_MEMORY);
    // A temporary memory file has an empty name. Looking that name up must not find it, although
    // the record is on the list, as the walk below shows.
    EXPECT_STREQ(f->file_name, "");
    EXPECT_TRUE(_CheckIfMem("") == nullptr);
    fputs("in memory", f);
    rewind(f);
    char buf[16] = {0};
    EXPECT_EQ(fread(buf, 1, sizeof buf, f), 9u);
    EXPECT_STREQ(buf, "in memory");
    errno = 0;
    EXPECT_TRUE(fopen("", "r") == nullptr);
    EXPECT_EQ(errno, 4);
    // Kept as a bare address: after _rmtmp it is compared with the list's entries and never
    // followed.
    void *rec = (void *)f->handle;
    bool listed = false;
    for (_MemFile *r = (_MemFile *)_PGLOBAL_PTR->memfile_head; r; r = r->next) listed |= r == rec;
    EXPECT_TRUE(listed);
    // _rmtmp closes it (and the memory file goes with it).
    FILE *g = tmpfile();
    // The result counts the streams closed: f in memory and g on disk.
    EXPECT_EQ(_rmtmp(), 2);
    listed = false;
    for (_MemFile *r = (_MemFile *)_PGLOBAL_PTR->memfile_head; r; r = r->next) listed |= r == rec;
    EXPECT_FALSE(listed);
    EXPECT_FALSE(_IsListed(f) || _IsListed(g));
    _putenv((char *)"TMP=");
}

TEST(tmpfile_never_opens_a_name_that_appeared_meanwhile) {
    // A dangling link at the next name: the host reports the name as free,
    // but opening it would create the link's target.
    const char *dir = fx::Path("tmpdir2");
    lx::sys2(lx::NR_mkdir, (long)dir, 0755);
    // Static storage starts as zeros, which gives prefix its terminator in prefix[3].
    static char env[600], link[600], prefix[4];
    strcpy(env, "TMP=");
    strcat(env, dir);
    _putenv(env);
    static const char hex[] = "0123456789abcdef";
    // Works out the name tmpfile will try next: three hex digits from the low 12 bits of the
    // process id, then the counter in five decimal digits. Process id 0x1234 and counter 42 give
    // "23400042.CTF". The counter is read but not advanced, so no other temporary name may be made
    // before the tmpfile call.
    unsigned long pid = _PGLOBAL_PTR->process_info->pid, c = _PGLOBAL_PTR->tmp_counter % 100000;
    prefix[0] = hex[(pid >> 8) & 15]; prefix[1] = hex[(pid >> 4) & 15]; prefix[2] = hex[pid & 15];
    strcpy(link, dir);
    strcat(link, "/");
    strcat(link, prefix);
    char digits[6];
    for (int i = 4; i >= 0; --i, c /= 10) digits[i] = (char)('0' + c % 10);
    digits[5] = 0;
    strcat(link, digits);
    strcat(link, ".CTF");
    const char *target = fx::Path("victim");
    EXPECT_EQ(lx::sys2(83 /* symlink */, (long)target, (long)link), 0L);
    FILE *f = tmpfile();
    // The taken name must not make tmpfile fail either; it has to come up with another one.
    EXPECT_TRUE(f != nullptr);
    EXPECT_EQ(fx::Size(target), -1);         // nothing created through the link
    if (f) fclose(f);
    lx::sys1(lx::NR_unlink, (long)link);
    _putenv((char *)"TMP=");
}

TEST(remove_and_rename_on_disk) {
    const char *a = fx::Path("ra.txt"), *b = fx::Path("rb.txt");
    fx::WriteRaw(a, "a");
    fx::WriteRaw(b, "b");
    errno = 0;
    // rename does not replace an existing file. Once b is removed, the same call succeeds.
    EXPECT_EQ(rename(a, b), 1);
    EXPECT_EQ(errno, 24);                    // the new name exists
    EXPECT_EQ(remove(b), 0);
    EXPECT_EQ(rename(a, b), 0);
    EXPECT_EQ(fx::Size(a), -1);
    EXPECT_EQ(fx::Size(b), 1);
    errno = 0;
    EXPECT_EQ(remove(a), -1);
    EXPECT_EQ(errno, 23);
    EXPECT_EQ(rename(fx::Path("none"), fx::Path("other")), 1);
    EXPECT_EQ(errno, 23);
    EXPECT_EQ(remove(""), -1);
    EXPECT_EQ(errno, 23);
    EXPECT_EQ(rename("", "x"), 1);
    EXPECT_EQ(errno, 23);
    // An undefined dd name gives errno 4, the code for a bad name, and not the 23 of a missing
    // file.
    EXPECT_EQ(remove("dd:undefined"), -1);
    EXPECT_EQ(errno, 4);
    // A dd name resolves; its keywords are not parsed.
    static char env[600];
    strcpy(env, "dd:victim=");
    strcat(env, b);
    // Keyword parsing would refuse this text, so _unlink can succeed only if all after the comma
    // is dropped.
    strcat(env, ", not(parsed");
    _putenv(env);
    EXPECT_EQ(_unlink("dd:victim"), 0);
    EXPECT_EQ(fx::Size(b), -1);
}

} // namespace
