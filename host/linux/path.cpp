// Host path names on Linux.
//
// A drive letter names a directory: C: is "/" unless VXRT_DRIVE_C says
// otherwise, and VXRT_DRIVE_x=dir maps drive x.  The current drive is
// VXRT_CURDRIVE (whose root becomes the working directory unless that lies
// on the drive already), else the drive whose root holds the working
// directory (longest root first), else C.  Backslash and slash both separate
// components; names handed back use "\" after the drive.  The current drive's
// current directory is the process's working directory; every other drive
// keeps its own, starting at its root.
#include "host/linux/hostimpl.h"

using namespace hostimpl;

namespace {

const long NR_mkdir_ = 39;

struct Drives {
    bool          ready;
    bool          fold;               // case-insensitive lookup
    int           current;            // 0 = A
    const char   *root[26];           // null when not mapped; no trailing "/" but "/" itself
    unsigned long root_len[26];
    char          dir[26][260];       // current directory (Linux form, below the root, no
                                      // leading "/") of the drives that are not current
};
Drives g_drv;
char   g_roots[26][512];

bool Letter(char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
int DriveIndex(char c) { return (c | 0x20) - 'a'; }

// Does the Linux absolute path p lie under root (on a component boundary)?
bool Under(const char *p, const char *root, unsigned long rl) {
    if (rl == 1) return p[0] == '/';
    for (unsigned long i = 0; i < rl; ++i) if (p[i] != root[i]) return false;
    return p[rl] == 0 || p[rl] == '/';
}

// The drive with the longest root holding the absolute path, or -1.
int DriveOf(const char *p) {
    int best = -1; unsigned long bl = 0;
    for (int d = 0; d < 26; ++d) {
        if (!g_drv.root[d]) continue;
        unsigned long rl = g_drv.root_len[d];
        if (Under(p, g_drv.root[d], rl) && (best < 0 || rl > bl)) { best = d; bl = rl; }
    }
    return best;
}

APIRET Cwd(char *buf, unsigned long len) {
    long r = lx::sys2(183, (long)buf, (long)len);   // getcwd
    if (r == -34) return   // ERANGE
        HOSTERR_BUFFER_OVERFLOW;
    return Result(r);
}

void Init() {
    if (g_drv.ready) return;
    g_drv.ready = true;
    const char *c = Setting("VXRT_CASE");
    g_drv.fold = !(c && SameNameFold(c, "exact"));
    char key[] = "VXRT_DRIVE_A";
    for (int d = 0; d < 26; ++d) {
        key[11] = (char)('A' + d);
        const char *v = Setting(key);
        if (!v && d == 2) v = "/";
        if (!v || v[0] != '/') continue;
        unsigned long n = Len(v);
        if (n >= sizeof g_roots[d]) continue;
        while (n > 1 && v[n - 1] == '/') --n;
        Copy(g_roots[d], v, n);
        g_roots[d][n] = 0;
        g_drv.root[d] = g_roots[d];
        g_drv.root_len[d] = n;
    }
    g_drv.current = 2;
    const char *cd = Setting("VXRT_CURDRIVE");
    char cwd[kMaxPath];
    if (cd && Letter(cd[0]) && g_drv.root[DriveIndex(cd[0])]) {
        // A working directory outside the chosen drive starts at its root.
        int d = DriveIndex(cd[0]);
        g_drv.current = d;
        if (Cwd(cwd, sizeof cwd) || !Under(cwd, g_drv.root[d], g_drv.root_len[d]))
            lx::sys1(lx::NR_chdir, (long)g_drv.root[d]);
    } else if (!Cwd(cwd, sizeof cwd)) {
        int d = DriveOf(cwd);
        if (d >= 0) g_drv.current = d;
    }
    if (!g_drv.root[g_drv.current]) {
        for (int d = 0; d < 26; ++d) if (g_drv.root[d]) { g_drv.current = d; break; }
    }
}

// A growing output with a bound.
struct Out {
    char *p; unsigned long cap, n; bool over;
    void Put(char c) { if (n + 1 < cap) p[n++] = c; else over = true; }
    void Puts(const char *s) { while (*s) Put(*s++); }
    void PutN(const char *s, unsigned long k) { while (k--) Put(*s++); }
    void End() { if (cap) p[n < cap ? n : cap - 1] = 0; }
};

// Appends a Linux component path (relative, "/"-separated) to a root.
void PutRoot(Out &o, int d) {
    if (g_drv.root_len[d] > 1) o.PutN(g_drv.root[d], g_drv.root_len[d]);
}

// The current directory of drive d, in Linux form below its root (no leading
// "/"), into buf.
APIRET DriveDir(int d, char *buf, unsigned long len) {
    if (d != g_drv.current) {
        unsigned long n = Len(g_drv.dir[d]);
        if (n + 1 > len) return HOSTERR_BUFFER_OVERFLOW;
        Copy(buf, g_drv.dir[d], n + 1);
        return 0;
    }
    char cwd[kMaxPath];
    APIRET rc = Cwd(cwd, sizeof cwd);
    if (rc) return rc;
    const char *rest = "";
    if (Under(cwd, g_drv.root[d], g_drv.root_len[d])) {
        rest = cwd + (g_drv.root_len[d] == 1 ? 0 : g_drv.root_len[d]);
        while (*rest == '/') ++rest;
    }
    unsigned long n = Len(rest);
    if (n + 1 > len) return HOSTERR_BUFFER_OVERFLOW;
    Copy(buf, rest, n + 1);
    return 0;
}

// Splits a host name into its drive and the rest.  Returns -1 for a drive
// that is not mapped.
int SplitDrive(const char *in, const char **rest) {
    if (Letter(in[0]) && in[1] == ':') {
        *rest = in + 2;
        int d = DriveIndex(in[0]);
        return g_drv.root[d] ? d : -1;
    }
    *rest = in;
    return g_drv.current;
}

// Looks in directory dir (a Linux path, "" for the working directory) for an
// entry whose name equals name[0..n) without regard to case; copies the
// entry's own spelling to found.
bool FindFolded(const char *dir, const char *name, unsigned long n, char *found) {
    long fd = lx::open(*dir ? dir : ".", lx::O_RDONLY | lx::O_DIRECTORY | lx::O_CLOEXEC, 0);
    if (lx::failed(fd)) return false;
    char buf[2048];
    bool hit = false;
    for (;;) {
        long got = lx::sys3(lx::NR_getdents64, fd, (long)buf, sizeof buf);
        if (got <= 0) break;
        for (long off = 0; off < got && !hit;) {
            lx::Dirent64 *e = (lx::Dirent64 *)(buf + off);
            off += e->d_reclen;
            unsigned long i = 0;
            while (i < n && e->d_name[i] && Lower(e->d_name[i]) == Lower(name[i])) ++i;
            if (i == n && e->d_name[i] == 0) { Copy(found, e->d_name, n + 1); hit = true; }
        }
        if (hit) break;
    }
    lx::close(fd);
    return hit;
}

bool Exists(const char *p) {
    lx::stat64 st;
    return !lx::failed(lx::lstat64p(p, &st));
}

// Only a name with a letter can exist in another case.
bool HasLetter(const char *s, unsigned long n) {
    for (unsigned long i = 0; i < n; ++i) if (Letter(s[i])) return true;
    return false;
}

// Rewrites path in place with each component that does not exist replaced by
// an entry of the same name in another case, as far as such entries exist.
void Fold(char *path, unsigned long cap) {
    char out[kMaxPath];
    unsigned long o = 0;
    const char *p = path;
    if (*p == '/') { out[o++] = '/'; while (*p == '/') ++p; }
    while (*p) {
        const char *s = p;
        while (*p && *p != '/') ++p;
        unsigned long n = (unsigned long)(p - s);
        if (o + n + 2 >= sizeof out) return;
        unsigned long start = o;
        Copy(out + o, s, n);
        out[o + n] = 0;
        if (HasLetter(s, n) && !Exists(out)) {
            out[start] = 0;
            char dir[kMaxPath];
            Copy(dir, out, start + 1);
            if (start > 1) dir[start - 1] = 0;           // drop the separator
            if (!FindFolded(dir, s, n, out + start)) {
                // Nothing further matches: the rest stays as given.
                Copy(out + start, s, n);
                o = start + n;
                while (*p && o + 1 < sizeof out) out[o++] = *p++;
                break;
            }
        }
        o = start + n;
        if (*p == '/') { out[o++] = '/'; while (*p == '/') ++p; }
    }
    out[o] = 0;
    if (o < cap) Copy(path, out, o + 1);
}

bool EndsExe(const char *p, unsigned long n) {
    return n > 4 && p[n - 4] == '.' && Lower(p[n - 3]) == 'e' && Lower(p[n - 2]) == 'x' &&
           Lower(p[n - 1]) == 'e' && p[n - 5] != '/';
}

// Splits name components ("\" or "/") of s onto a stack of component ranges,
// resolving "." and ".." (never above the root).
struct Comps {
    const char *s[256]; unsigned long n[256]; int count; bool over;
    void Add(const char *p) {
        while (*p) {
            while (IsSep(*p)) ++p;
            if (!*p) break;
            const char *b = p;
            while (*p && !IsSep(*p)) ++p;
            unsigned long k = (unsigned long)(p - b);
            if (k == 1 && b[0] == '.') continue;
            if (k == 2 && b[0] == '.' && b[1] == '.') { if (count) --count; continue; }
            if (count == 256) { over = true; return; }
            s[count] = b; n[count] = k; ++count;
        }
    }
};

// The drive and normalised components of a host name.
APIRET Resolve(const char *in, int *drive, Comps *c, char *dirbuf, unsigned long dirlen) {
    const char *rest;
    int d = SplitDrive(in, &rest);
    if (d < 0) return HOSTERR_INVALID_DRIVE;
    c->count = 0; c->over = false;
    if (!IsSep(rest[0])) {
        APIRET rc = DriveDir(d, dirbuf, dirlen);
        if (rc) return rc;
        c->Add(dirbuf);
    }
    c->Add(rest);
    if (c->over) return HOSTERR_FILENAME_EXCED_RANGE;
    *drive = d;
    return 0;
}

} // namespace

namespace hostimpl {

const char *Setting(const char *name) {
    HostProcessInfo *pi;
    HostGetInfoBlocks(nullptr, &pi);
    if (!pi || !pi->env) return nullptr;
    for (const char *e = pi->env; *e; e += Len(e) + 1) {
        unsigned long i = 0;
        while (name[i] && e[i] == name[i]) ++i;
        if (!name[i] && e[i] == '=') return e + i + 1;
    }
    return nullptr;
}

bool FoldCase() {
    Init();
    return g_drv.fold;
}

bool SameNameFold(const char *a, const char *b) {
    while (*a && Lower(*a) == Lower(*b)) { ++a; ++b; }
    return *a == 0 && *b == 0;
}

APIRET MapPath(const char *in, char *out, unsigned long outlen, unsigned flags) {
    Init();
    if (!in || !*in) return HOSTERR_FILE_NOT_FOUND;
    Out o = { out, outlen, 0, false };
    const char *rest;
    int d = SplitDrive(in, &rest);
    if (d < 0) return HOSTERR_PATH_NOT_FOUND;
    bool had_drive = rest != in;
    if (IsSep(rest[0])) {
        PutRoot(o, d);
        o.Put('/');
        while (IsSep(*rest)) ++rest;
    } else if (had_drive && d != g_drv.current) {
        PutRoot(o, d);
        o.Put('/');
        if (g_drv.dir[d][0]) { o.Puts(g_drv.dir[d]); if (*rest) o.Put('/'); }
    } else if (!*rest) {
        o.Put('.');
    }
    for (; *rest; ++rest) {
        char ch = *rest == '\\' ? '/' : *rest;
        if (ch == '/' && o.n && o.p[o.n - 1] == '/') continue;
        o.Put(ch);
    }
    if (o.over) return HOSTERR_FILENAME_EXCED_RANGE;
    o.End();
    bool fold = g_drv.fold && !(flags & kMapExact);
    if ((!fold && !(flags & kMapExe)) || Exists(out)) return 0;
    // A program name as it usually is on Linux, without the ".EXE", is
    // tried as it stands before any directory is read for other cases.
    if ((flags & kMapExe) && EndsExe(out, o.n)) {
        char save = out[o.n - 4];
        out[o.n - 4] = 0;
        if (Exists(out)) return 0;
        out[o.n - 4] = save;
    }
    if (fold) Fold(out, outlen);
    if ((flags & kMapExe) && !Exists(out) && EndsExe(out, o.n)) {
        char save = out[o.n - 4];
        out[o.n - 4] = 0;
        if (fold && !Exists(out)) Fold(out, outlen);
        if (!Exists(out)) {
            // Neither form exists: hand back the name as asked for.
            unsigned long k = Len(out);
            if (k == o.n - 4) out[k] = save;
        }
    }
    return 0;
}

APIRET FullName(const char *in, char *out, unsigned long outlen) {
    Init();
    if (!in || !*in) return HOSTERR_FILE_NOT_FOUND;
    int d;
    Comps c;
    char dirbuf[kMaxPath];
    APIRET rc = Resolve(in, &d, &c, dirbuf, sizeof dirbuf);
    if (rc) return rc;
    Out o = { out, outlen, 0, false };
    o.Put((char)('A' + d));
    o.Put(':');
    o.Put('\\');
    for (int i = 0; i < c.count; ++i) {
        if (i) o.Put('\\');
        o.PutN(c.s[i], c.n[i]);
    }
    if (o.over) return HOSTERR_BUFFER_OVERFLOW;
    o.End();
    return 0;
}

APIRET DosName(const char *abs, char *out, unsigned long outlen) {
    Init();
    // Resolve "." and ".." first, then find the drive.
    char norm[kMaxPath];
    Comps c;
    c.count = 0; c.over = false;
    c.Add(abs);
    Out n = { norm, sizeof norm, 0, false };
    for (int i = 0; i < c.count; ++i) {
        // Comps treats "\" as a separator; Linux names may hold one, so copy
        // the range as it stands.
        n.Put('/');
        n.PutN(c.s[i], c.n[i]);
    }
    if (!n.n) n.Put('/');
    if (n.over || c.over) return HOSTERR_BUFFER_OVERFLOW;
    n.End();
    int d = DriveOf(norm);
    if (d < 0) return HOSTERR_PATH_NOT_FOUND;
    const char *rest = norm + (g_drv.root_len[d] == 1 ? 0 : g_drv.root_len[d]);
    Out o = { out, outlen, 0, false };
    o.Put((char)('A' + d));
    o.Put(':');
    o.Put('\\');
    while (*rest == '/') ++rest;
    for (; *rest; ++rest) o.Put(*rest == '/' ? '\\' : *rest);
    if (o.over) return HOSTERR_BUFFER_OVERFLOW;
    o.End();
    return 0;
}

} // namespace hostimpl

extern "C" {

APIRET HostQueryCurrentDrive(unsigned long *drive, unsigned long *logical_map) {
    Init();
    unsigned long map = 0;
    for (int d = 0; d < 26; ++d) if (g_drv.root[d]) map |= 1ul << d;
    if (drive) *drive = (unsigned long)g_drv.current + 1;
    if (logical_map) *logical_map = map;
    return 0;
}

APIRET HostQueryCurrentDir(unsigned long drive, char *buf, unsigned long *len) {
    Init();
    if (!len) return HOSTERR_INVALID_PARAMETER;
    int d = drive ? (int)drive - 1 : g_drv.current;
    if (d < 0 || d >= 26 || !g_drv.root[d]) return HOSTERR_INVALID_DRIVE;
    char tmp[kMaxPath];
    APIRET rc = DriveDir(d, tmp, sizeof tmp);
    if (rc) return rc;
    unsigned long n = Len(tmp);
    if (!buf || *len < n + 1) { *len = n + 1; return HOSTERR_BUFFER_OVERFLOW; }
    for (unsigned long i = 0; i <= n; ++i) buf[i] = tmp[i] == '/' ? '\\' : tmp[i];
    return 0;
}

APIRET HostSetCurrentDir(const char *path) {
    Init();
    if (!path || !*path) return HOSTERR_PATH_NOT_FOUND;
    int d;
    Comps c;
    char dirbuf[kMaxPath];
    APIRET rc = Resolve(path, &d, &c, dirbuf, sizeof dirbuf);
    if (rc) return rc == HOSTERR_INVALID_DRIVE ? (APIRET)HOSTERR_PATH_NOT_FOUND : rc;
    char lin[kMaxPath];
    Out o = { lin, sizeof lin, 0, false };
    PutRoot(o, d);
    for (int i = 0; i < c.count; ++i) { o.Put('/'); o.PutN(c.s[i], c.n[i]); }
    if (!o.n) o.Put('/');
    if (o.over) return HOSTERR_FILENAME_EXCED_RANGE;
    o.End();
    if (!Exists(lin) && g_drv.fold) Fold(lin, sizeof lin);
    lx::stat64 st;
    long r = lx::stat64p(lin, &st);
    if (lx::failed(r) || (st.st_mode & lx::S_IFMT) != lx::S_IFDIR) return HOSTERR_PATH_NOT_FOUND;
    if (d == g_drv.current) {
        r = lx::sys1(lx::NR_chdir, (long)lin);
        return lx::failed(r) ? (r == -lx::EACCES ? HOSTERR_ACCESS_DENIED : HOSTERR_PATH_NOT_FOUND) : 0;
    }
    const char *rest = lin + (g_drv.root_len[d] == 1 ? 0 : g_drv.root_len[d]);
    while (*rest == '/') ++rest;
    unsigned long n = Len(rest);
    if (n >= sizeof g_drv.dir[d]) return HOSTERR_FILENAME_EXCED_RANGE;
    Copy(g_drv.dir[d], rest, n + 1);
    return 0;
}

APIRET HostSetDefaultDrive(unsigned long drive) {
    Init();
    int d = (int)drive - 1;
    if (d < 0 || d >= 26 || !g_drv.root[d]) return HOSTERR_INVALID_DRIVE;
    if (d == g_drv.current) return 0;
    // The old drive keeps the directory that was current on it.
    int old = g_drv.current;
    char olddir[sizeof g_drv.dir[0]];
    if (DriveDir(old, olddir, sizeof olddir)) olddir[0] = 0;
    char lin[kMaxPath];
    Out o = { lin, sizeof lin, 0, false };
    PutRoot(o, d);
    o.Put('/');
    o.Puts(g_drv.dir[d]);
    o.End();
    if (o.over || lx::failed(lx::sys1(lx::NR_chdir, (long)lin))) {
        lin[g_drv.root_len[d]] = 0;
        if (lx::failed(lx::sys1(lx::NR_chdir, (long)lin))) return HOSTERR_INVALID_DRIVE;
        g_drv.dir[d][0] = 0;
    }
    Copy(g_drv.dir[old], olddir, Len(olddir) + 1);
    g_drv.current = d;
    return 0;
}

APIRET HostCreateDir(const char *path, void *) {
    char p[kMaxPath];
    APIRET rc = MapPath(path, p, sizeof p);
    if (rc) return rc == HOSTERR_FILE_NOT_FOUND ? (APIRET)HOSTERR_PATH_NOT_FOUND : rc;
    long r = lx::sys2(NR_mkdir_, (long)p, 0777);
    if (r == -lx::ENOENT) return HOSTERR_PATH_NOT_FOUND;
    if (r == -lx::EEXIST) return HOSTERR_ACCESS_DENIED;
    return Result(r);
}

APIRET HostDeleteDir(const char *path) {
    char p[kMaxPath];
    APIRET rc = MapPath(path, p, sizeof p);
    if (rc) return rc == HOSTERR_FILE_NOT_FOUND ? (APIRET)HOSTERR_PATH_NOT_FOUND : rc;
    long r = lx::sys1(lx::NR_rmdir, (long)p);
    if (r == -lx::ENOENT) return HOSTERR_PATH_NOT_FOUND;
    if (r == -lx::EBUSY) return HOSTERR_CURRENT_DIRECTORY;
    return Result(r);
}

} // extern "C"
