// Opening and closing streams: the open-mode and file-name languages, fopen,
// freopen, _fdopen, fclose and the routines under them.
#include "startup/except.h"
#include "stdio/stream.h"
#include "startup/startup.h"
#include "startup/errors.h"
#include "lowio/lowio.h"
#include "host/host.h"
#include <ctype.h>
#include <stdlib.h>
#include <string.h>
#include "startup/legacy_alias.h"

namespace {

// The NUL is never a blank, whatever the character table says.
bool Blank(char c) { return c && isspace((unsigned char)c) != 0; }
const char *SkipBlanks(const char *p) { while (*p && Blank(*p)) ++p; return p; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? (char)(c + 32) : c; }

// A run of letters, compared with word without regard to case; p moves past it.
bool Word(const char *&p, const char *word) {
    // The whole run of letters is measured before anything is compared, so "fb" is not taken for
    // "f" followed by something else, and the order in which callers try their keywords does not
    // matter.
    const char *q = p;
    while ((*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z')) ++q;
    unsigned long n = (unsigned long)(q - p);
    if (strlen(word) != n) return false;
    for (unsigned long i = 0; i < n; ++i)
        if (Lower(p[i]) != word[i]) return false;
    // p moves only on a full match. Callers depend on this when they try one word after another
    // from the same place.
    p = q;
    return true;
}

// Decimal digits (at least one); values past any limit saturate.
bool Number(const char *&p, unsigned long *v) {
    if (*p < '0' || *p > '9') return false;
    unsigned long n = 0;
    // Once n is above 100000000 it stops growing, but the remaining digits are still consumed. The
    // largest value reached is 100000000 * 10 + 9 = 1000000009, which fits in 32 bits and is still
    // far above the 32760 limit the callers test against.
    for (; *p >= '0' && *p <= '9'; ++p) n = n > 100000000ul ? n : n * 10 + (unsigned long)(*p - '0');
    *v = n;
    return true;
}

// Takes n bytes from the middle of a longer string and adds the NUL itself. The caller owns the
// result and must set errno when it is null.
char *Copy(const char *s, unsigned long n) {
    char *d = (char *)malloc(n + 1);
    if (!d) return nullptr;
    memcpy(d, s, n);
    d[n] = 0;
    return d;
}

// Only computes a length and leaves the string alone, so it also works on a getenv value that must
// not be changed.
unsigned long TrimmedLength(const char *s, unsigned long n) {
    while (n && Blank(s[n - 1])) --n;
    return n;
}

} // namespace

// mode     := blanks? ("r" | "w" | "a") ("+" "b"? | "b" "+"?)? item*
// item     := separator keyword blanks? "=" blanks? value
// keyword  := blksize=n | lrecl=n | recfm=(f|fb|v|vb) | type=memory
int _Fmprs(const char *mode, _ModeSpec *m) {
    m->text = 1;
    m->kind = KIND_UNDECIDED;
    m->open_bits = 0;
    m->lrecl = 0;
    m->blksize = DEFAULT_BUFSIZE;
    // The three "not given" flags start set and are cleared as each keyword is met. The limit
    // check at the end and later code can so tell a default from a value the program asked for.
    m->flags = MS_NOLRECL | MS_NOBLKSIZE | MS_NORECFM;
    const char *p = SkipBlanks(mode);
    // An empty mode steps past its NUL here, which is harmless because the default case leaves
    // without reading p again.
    switch (*p++) {
    case 'r': m->open_bits = OM_READ; break;
    case 'w': m->open_bits = OM_WRITE; break;
    case 'a': m->open_bits = OM_APPEND; break;
    default: goto bad;
    }
    // "r+b" and "rb+" give the same result. Each sign is taken once: in "r+b+" the second plus is
    // left over and fails in the loop below as an item without a separator.
    if (*p == '+') {
        m->open_bits |= OM_UPDATE;
        if (*++p == 'b') { m->text = 0; ++p; }
    } else if (*p == 'b') {
        m->text = 0;
        if (*++p == '+') { m->open_bits |= OM_UPDATE; ++p; }
    }
    for (;;) {
        bool sep = false;
        // A separator is blanks, one comma, or a comma with blanks around it. Trailing blanks are
        // accepted, but "r," and "r,,type=memory" fail because a comma must be followed by an
        // item.
        if (Blank(*p)) { p = SkipBlanks(p); sep = true; }
        if (*p == ',') {
            p = SkipBlanks(p + 1);
            if (*p == ',' || !*p) goto bad;
            sep = true;
        }
        if (!*p) break;
        if (!sep) goto bad;
        enum { K_BLKSIZE, K_LRECL, K_RECFM, K_TYPE } k;
        if (Word(p, "blksize")) k = K_BLKSIZE;
        else if (Word(p, "lrecl")) k = K_LRECL;
        else if (Word(p, "recfm")) k = K_RECFM;
        else if (Word(p, "type")) k = K_TYPE;
        else goto bad;
        p = SkipBlanks(p);
        if (*p != '=') goto bad;
        p = SkipBlanks(p + 1);
        unsigned long v;
        switch (k) {
        case K_BLKSIZE:
            if (!Number(p, &v)) goto bad;
            // blksize=0 counts as not given: the default size and its flag stay. lrecl=0 is
            // different, as it is stored and marked as given.
            if (v) { m->blksize = v; m->flags &= ~MS_NOBLKSIZE; }
            break;
        case K_LRECL:
            if (!Number(p, &v)) goto bad;
            m->lrecl = v;
            m->flags &= ~MS_NOLRECL;
            break;
        case K_RECFM:
            // A failed Word leaves p in place, so the alternatives can be tried in turn. When
            // recfm is repeated, the last one decides.
            if (Word(p, "f") || Word(p, "fb")) m->flags &= ~MS_VARREC;
            else if (Word(p, "v") || Word(p, "vb")) m->flags |= MS_VARREC;
            else goto bad;
            m->flags &= ~MS_NORECFM;
            break;
        case K_TYPE:
            if (!Word(p, "memory")) goto bad;
            m->kind = KIND_MEMORY;
            break;
        }
    }
    {
        // The limits are tested after the whole string is read, so the order of the keywords makes
        // no difference: recfm=v lowers the limit to 32756 even when it follows blksize.
        unsigned long limit = (m->flags & MS_VARREC) ? 32756 : 32760;
        if (m->blksize > limit || m->lrecl > limit) { errno = 49; return 1; }
        // The two sizes are compared only when both were given. "rb,lrecl=200,blksize=100" fails
        // with 51, while an lrecl without a blksize is not held against the default buffer size.
        if (!(m->flags & (MS_NOLRECL | MS_NOBLKSIZE)) && m->lrecl > m->blksize) { errno = 51; return 1; }
    }
    return 0;
bad:
    // The spec may be half filled at this point, so a caller must not use it after a result of 1.
    errno = 3;
    return 1;
}

// Overwrites both name pointers without freeing them, so a spec that already owns names must have
// them freed first, as the failure path of _ParseFileName does.
void _DefaultNameSpec(_NameSpec *n) {
    n->dd_name = nullptr;
    n->blksize = DEFAULT_BUFSIZE;
    n->lrecl = 0;
    n->share = 1;
    n->flags = NS_NOLRECL | NS_NOBLKSIZE;
    n->file_name = nullptr;
}

// Keyword list of a dd value (already lower case):
//   list := item ("," item)*     item := keyword "(" value ")"
static int ParseNameKeywords(char *p, _NameSpec *n) {
    // Returns 0 or the errno value for the caller to set. Settings are applied to n item by item,
    // so after an error n holds those of the earlier items and the caller has to reset it.
    bool have_blk = false, have_lrecl = false;
    unsigned long blk = 0, lrecl = 0;
    for (;;) {
        p = (char *)SkipBlanks(p);
        const char *q = p;
        enum { K_BLKSIZE, K_LRECL, K_MEMORY, K_SHARE, K_WRITETHRU } k;
        if (Word(q, "blksize")) k = K_BLKSIZE;
        else if (Word(q, "lrecl")) k = K_LRECL;
        else if (Word(q, "memory")) k = K_MEMORY;
        else if (Word(q, "share")) k = K_SHARE;
        else if (Word(q, "writethru")) k = K_WRITETHRU;
        else return 4;
        q = SkipBlanks(q);
        if (*q != '(') return 4;
        q = SkipBlanks(q + 1);
        unsigned long v;
        switch (k) {
        case K_BLKSIZE:
            if (!Number(q, &v)) return 4;
            if (v > 32760) return 49;
            // This check and its twin under K_LRECL make the order of the two items irrelevant. In
            // "lrecl(200),blksize(100)" the first passes, and the second finds 200 > 100 and
            // returns 51.
            if (have_lrecl && lrecl > v) return 51;
            have_blk = true;
            blk = v;
            if (v) { n->blksize = v; n->flags &= ~NS_NOBLKSIZE; }
            break;
        case K_LRECL:
            if (!Number(q, &v)) return 4;
            if (v > 32760) return 49;
            if (have_blk && v > blk) return 51;
            have_lrecl = true;
            lrecl = v;
            if (v) { n->lrecl = v; n->flags &= ~NS_NOLRECL; }
            break;
        case K_MEMORY:
        case K_WRITETHRU: {
            unsigned long bit = k == K_MEMORY ? NS_MEMORY : NS_WRITETHRU;
            if (Word(q, "y")) n->flags |= bit;
            else if (Word(q, "n")) n->flags &= ~bit;
            else return 4;
            break;
        }
        case K_SHARE:
            // 0, 1 and 3 are the values the switch in _OpenByte accepts; a new setting here needs
            // a case there too.
            if (Word(q, "none")) n->share = 0;
            else if (Word(q, "read")) n->share = 1;
            else if (Word(q, "all")) n->share = 3;
            else return 4;
            break;
        }
        q = SkipBlanks(q);
        if (*q != ')') return 4;
        q = SkipBlanks(q + 1);
        if (!*q) return 0;
        if (*q != ',') return 4;
        // After a comma the loop must find another keyword, so a list that ends in a comma returns
        // 4.
        p = (char *)q + 1;
    }
}

// name     := plain-name | "dd:" variable
// variable's value := blanks? ('"' text '"' blanks? | text) ("," keywords)?
int _ParseFileName(const char *name, _NameSpec *n, int keywords) {
    // The spec is reset before any test, so it holds defaults and no names on each failing return.
    // On success the caller owns file_name and, for a "dd:" name, dd_name as well.
    _DefaultNameSpec(n);
    if (!name || !*name || *name == ',') { errno = 4; return 1; }
    unsigned long len = strlen(name);
    char *copy = Copy(name, len);
    if (!copy) { errno = 13; return 1; }
    // The tests run left to right and stop at the first mismatch, so a name of one or two
    // characters is never read past its NUL.
    if (!(Lower(name[0]) == 'd' && Lower(name[1]) == 'd' && name[2] == ':')) {
        copy[TrimmedLength(copy, len)] = 0;
        n->file_name = copy;
        return 0;
    }
    // The lookup uses the whole name with its prefix: "dd:out" asks for a variable called
    // "dd:out", not "out".
    const char *value = getenv(name);
    const char *v = value ? SkipBlanks(value) : nullptr;
    // 4 is the default error for the jumps below; the places that run out of memory put 13 in err
    // first.
    int err = 4;
    const char *rest = nullptr;
    if (!v || !*v) goto fail;
    if (*v == '"') {
        const char *close = strchr(v + 1, '"');
        // Quotes allow commas and outer blanks in a file name, which are kept as they are: from
        // "a,b" ,share(all) in the variable comes the file a,b and the list share(all). An empty
        // pair of quotes is an error.
        if (!close || close == v + 1) goto fail;
        n->file_name = Copy(v + 1, (unsigned long)(close - v - 1));
        if (!n->file_name) { err = 13; goto fail; }
        const char *p = SkipBlanks(close + 1);
        if (*p == ',') rest = p + 1;
        else if (*p) goto fail;
    } else {
        const char *comma = strchr(v, ',');
        // Without quotes the name ends at the first comma and loses its trailing blanks, so
        // "out.txt , lrecl(80)" gives "out.txt". A value that starts with a comma has length 0 and
        // fails.
        unsigned long fl = TrimmedLength(v, comma ? (unsigned long)(comma - v) : strlen(v));
        if (!fl) goto fail;
        n->file_name = Copy(v, fl);
        if (!n->file_name) { err = 13; goto fail; }
        if (comma) rest = comma + 1;
    }
    if (keywords && rest) {
        // The list is lowered in a private copy because the string returned by getenv belongs to
        // the environment. With keywords 0 the list is neither checked nor applied.
        char *kw = Copy(rest, strlen(rest));
        if (!kw) { err = 13; goto fail; }
        for (char *p = kw; *p; ++p) *p = Lower(*p);
        err = ParseNameKeywords(kw, n);
        free(kw);
        if (err) goto fail;
    }
    // The "dd:" name is kept beside the resolved one so that freopen with an empty name can look
    // the variable up again and pick up a changed value. It is stored only on success, so the
    // failure path frees copy just once.
    n->dd_name = copy;
    return 0;
fail:
    free(copy);
    free(n->file_name);
    n->file_name = nullptr;
    // Also undoes keyword settings already applied before the item that failed.
    _DefaultNameSpec(n);
    errno = err;
    return 1;
}

// Leaves a block that stays in use (static, or kept for freopen) closed:
// nothing can be read or written through it.
static void MarkClosed(FILE *f) {
    f->handle = 0xFFFFFFFFu;
    f->kind = KIND_HANDLE;
    // An open_mode of 0 marks the block as closed. freopen tests this to know whether there is
    // anything to close, and no mode accepted by _Fmprs yields 0.
    f->open_mode = 0;
    f->buf_mode = _IONBF;
    f->bufsize = 0;
    f->state = 0;
    f->last_op = OP_NONE;
    f->unget_count = 0;
    f->held_byte = -1;
    // The pointer is dropped, not freed, so the caller must have released the read-ahead memory
    // already.
    f->readahead = nullptr;
    f->flags &= SF_STATIC;
}

// On success f->handle is open and positioned. On failure no handle is left open, so the caller
// must not close one; file_name may already have been replaced by the full path and still belongs
// to f.
int _OpenByte(FILE *f, int share) {
    unsigned long mode;
    switch (share) {
    case 0: mode = HOST_SHARE_DENYRW; break;
    case 1: mode = HOST_SHARE_DENYWRITE; break;
    case 3: mode = HOST_SHARE_DENYNONE; break;
    default: _internal_err("_OpenByte", 480);
    }
    mode |= HOST_OPEN_FAILONERROR | HOST_OPEN_NOINHERIT;
    if (f->flags & SF_WRITETHRU) mode |= HOST_OPEN_WRITETHROUGH;
    unsigned long action;
    switch (f->open_mode) {
    case OM_READ: mode |= HOST_ACCESS_READ; action = HOST_OPEN_EXISTING_OPEN; break;
    case OM_WRITE: mode |= HOST_ACCESS_WRITE; action = HOST_OPEN_EXISTING_REPLACE | HOST_OPEN_NEW_CREATE; break;
    case OM_APPEND:
    case OM_APPEND | OM_UPDATE:
        // Plain append asks for read access as well, because the Ctrl-Z test further down has to
        // read the last byte of the file.
        mode |= HOST_ACCESS_READWRITE; action = HOST_OPEN_EXISTING_OPEN | HOST_OPEN_NEW_CREATE; break;
    case OM_READ | OM_UPDATE: mode |= HOST_ACCESS_READWRITE; action = HOST_OPEN_EXISTING_OPEN; break;
    case OM_WRITE | OM_UPDATE:
        mode |= HOST_ACCESS_READWRITE; action = HOST_OPEN_EXISTING_REPLACE | HOST_OPEN_NEW_CREATE; break;
    default: _internal_err("_OpenByte", 532);
    }
    // A temporary file is always a new file: never truncate (or follow a
    // link to) a file that appeared under the name after it was chosen.
    if ((f->flags & SF_TEMP) && (action & HOST_OPEN_EXISTING_REPLACE))
        action = HOST_OPEN_EXISTING_FAIL | HOST_OPEN_NEW_CREATE;
    // The absolute path replaces the given one in the block, so the delete by name in _CloseStream
    // still reaches the same file after the program changes its current directory.
    char *full = _fullpath(nullptr, f->file_name, 260);
    if (!full) return 1;
    free(f->file_name);
    f->file_name = full;

    HFILE h;
    unsigned long how;
    APIRET rc = HostOpen(full, &h, &how, 0, HOST_ATTR_NORMAL, action, mode, nullptr);
    if (rc == HOSTERR_TOO_MANY_HANDLES) {
        unsigned long mx;
        // The limit is raised and the open repeated once. The result of the raise is not looked
        // at, since a second failing open reports the error anyway.
        HostRaiseHandleLimit(64, &mx);
        rc = HostOpen(full, &h, &how, 0, HOST_ATTR_NORMAL, action, mode, nullptr);
    }
    if (rc) {
        if (rc == HOSTERR_SHARING_VIOLATION) errno = 9;
        else if (rc == HOSTERR_OPEN_FAILED) errno = 10;
        else _SetHostError(rc);
        return 1;
    }
    f->handle = h;
    // A file that existed before this open was not created for the stream, so it loses the mark
    // that makes _CloseStream delete it.
    if (how == HOST_ACTION_EXISTED) f->flags &= ~SF_TEMP;
    _test_handle(f);
    unsigned long pos;
    // Only modes that can write into existing text need this. Devices are left out because they
    // have no end to seek to.
    if (f->text && !(f->flags & SF_DEVICE) && (f->open_mode & (OM_APPEND | OM_UPDATE))) {
        // A final Ctrl-Z would sit between old and new text: cut it off.
        rc = HostSetFilePtr(h, -1, HOST_FILE_END, &pos);
        if (rc == 0) {
            unsigned char c;
            unsigned long got;
            rc = HostRead(h, &c, 1, &got);
            if (rc == 0 && got == 1 && c == 0x1A) {
                // pos is the offset of the last byte, so it is also the new size: in a 100-byte
                // file the seek gives 99, and the file shrinks to 99 bytes.
                rc = HostSetFileSize(h, pos);
                if (rc == 0) f->flags |= SF_CTRLZCUT;
            }
        } else if (rc == HOSTERR_NEGATIVE_SEEK) {
            // An empty file has no last byte, so the seek to one before its end fails in this way.
            // That is normal for a new file and not an error.
            rc = 0;
        }
        if (rc) goto host_fail;
    }
    if (!(f->flags & SF_DEVICE)) {
        // The pointer has to be set again here, as the Ctrl-Z test has moved it to the end of the
        // file.
        rc = HostSetFilePtr(h, 0, (f->open_mode & OM_APPEND) ? HOST_FILE_END : HOST_FILE_BEGIN, &pos);
        if (rc) goto host_fail;
        f->file_pos = pos;
    }
    return 0;
host_fail:
    // rc still holds the first failure and is reported after the close. The caller has not yet
    // marked the handle as opened, so it is closed only here.
    HostClose(h);
    f->handle = 0xFFFFFFFFu;
    _SetHostError(rc);
    return 1;
}

FILE *_OpenStream(const char *name, _ModeSpec *m, int temporary, FILE *reuse) {
    _NameSpec n;
    // fopen refuses an empty name, but this routine accepts one. _CheckIfMem finds nothing for it,
    // so a memory stream opened this way gets a new file each time.
    if (!*name) {
        _DefaultNameSpec(&n);
        n.file_name = Copy("", 0);
        if (!n.file_name) { errno = 13; return nullptr; }
    } else if (_ParseFileName(name, &n, 1)) {
        return nullptr;
    }
    FILE *f = reuse;
    // Once this succeeds the block owns both names and the failure path below releases them
    // through it. Until then they belong to n and are freed here.
    if (_InitFCB(&f, &n, m)) {
        free(n.dd_name);
        free(n.file_name);
        return nullptr;
    }
    if (temporary) f->flags |= SF_TEMP;
    _MemFile *mf = _CheckIfMem(f->file_name);
    // A mode without type=memory still opens a memory file when one with this name exists;
    // otherwise the name goes to the host. Memory files need no stream buffer, so buffering is
    // turned off.
    if (f->kind == KIND_UNDECIDED) {
        if (mf) {
            f->kind = KIND_MEMORY;
            f->buf_mode = _IONBF;
            f->bufsize = 0;
        } else {
            f->kind = KIND_HANDLE;
        }
    }
    bool opened = false;
    if (f->kind == KIND_HANDLE) {
        if (_OpenByte(f, n.share)) goto fail;
        opened = true;
        void *ra;
        if (HostAllocMem(&ra, READAHEAD_SIZE, HOST_PAG_DEFAULT)) goto fail;
        f->readahead = (unsigned char *)ra;
        if (f->buf_mode != _IONBF && _InitBuf(f)) goto fail;
    } else {
        if (_MemOpen(f, mf)) goto fail;
    }
    return f;
fail: {
    // The cleanup calls below may change errno, so the cause of the failure is saved first and put
    // back at the end.
    int e = errno;
    if (opened) HostClose(f->handle);
    if (f->readahead) HostFreeMem(f->readahead);
    f->readahead = nullptr;
    // The caller of freopen still holds this pointer, so a reused block is emptied and marked
    // closed instead of being released.
    if (reuse) {
        _FreeFCB(f, 1);
        free(f->dd_name);
        free(f->file_name);
        f->dd_name = f->file_name = nullptr;
        MarkClosed(f);
    } else {
        _FreeFCB(f, 0);
    }
    errno = e;
    return nullptr;
}
}

int _CloseStream(FILE *f, int keep) {
    // Pending bytes go out before anything is closed. If that fails the stream is still open and
    // whole, and freopen relies on this to try again. A temporary file is about to be deleted, so
    // its bytes are not written.
    if (f->buf_mode != _IONBF && !(f->flags & SF_TEMP) && f->last_op == OP_WRITE && _Flush(f)) return -1;
    if (f->kind == KIND_HANDLE) {
        APIRET rc = HostClose(f->handle);
        if (rc == 0 && (f->flags & SF_TEMP)) rc = HostForceDelete(f->file_name);
        if (rc) {
            f->state |= ST_ERROR;
            _SetHostError(rc);
            return -1;
        }
        if (f->readahead) HostFreeMem(f->readahead);
        f->readahead = nullptr;
    } else if (f->kind == KIND_MEMORY) {
        _MemFile *r = (_MemFile *)f->handle;
        // Closing a normal memory file only lowers its count. The file and its contents stay in
        // the list, where a later open finds them by name; a temporary one is destroyed at once.
        if (f->flags & SF_TEMP) _MemDestroy(r);
        else if (r->open_count) --r->open_count;
    } else {
        _internal_err("_CloseStream", 259);
    }
    // Worked out before _FreeFCB, because f may no longer be readable after a call that does not
    // keep it.
    bool stays = keep || (f->flags & SF_STATIC);
    _FreeFCB(f, keep);
    if (stays) MarkClosed(f);
    return 0;
}

extern "C" FILE *fopen(const char *name, const char *mode) {
    _CRITLIB_GUARD();
    if (!name || !*name) { errno = 4; return nullptr; }
    if (!mode) { errno = 3; return nullptr; }
    _ModeSpec m;
    // The mode is checked in full before the name is used, so a mistake in a "w" mode string
    // cannot truncate the file.
    if (_Fmprs(mode, &m)) return nullptr;
    return _OpenStream(name, &m, 0, nullptr);
}

extern "C" int fclose(FILE *f) {
    _CRITLIB_GUARD();
    if (!f) { errno = 12; return -1; }
    if (!_IsListed(f)) return -1;
    if (f->kind == KIND_MEMORY && _MemStreamClose) return _MemStreamClose(f);
    return _CloseStream(f, 0);
}

extern "C" FILE *freopen(const char *name, const char *mode, FILE *f) {
    _CRITLIB_GUARD();
    if (!f) { errno = 12; return nullptr; }
    if (!name) { errno = 4; return nullptr; }
    if (!mode) { errno = 3; return nullptr; }
    if (!_IsListed(f)) return nullptr;
    // target may point into these strings, so they are freed only after _OpenStream has returned.
    char *old_dd = f->dd_name, *old_fn = f->file_name;
    // A block left closed (a standard stream after fclose) has nothing to close.
    bool open = f->open_mode != 0;
    _ModeSpec m;
    const char *target;
    FILE *r;
    if (_Fmprs(mode, &m)) goto fail;

    // This branch covers a standard stream that never had a name. If it has been closed, its
    // open_mode of 0 matches no parsed mode and the call ends with errno 3.
    if ((f->flags & SF_STATIC) && !*name && !old_dd && !old_fn) {
        // A standard stream changes its mode on the same handle.
        if (m.kind == KIND_MEMORY || m.open_bits != f->open_mode) { errno = 3; goto fail; }
        if (f->last_op == OP_WRITE && _Flush(f)) goto fail;
        // Bytes read ahead go back to the file: the new mode starts where the
        // program stands instead of skipping them.
        if (f->last_op == OP_READ && !(f->state & ST_ERROR)) _Flush(f);
        // Must come before the flags and bufsize are overwritten: it needs the old size, and
        // SF_USERBUF tells that the buffer belongs to the program and must not be released.
        if (f->buf_mode != _IONBF && !(f->flags & SF_USERBUF)) _ReleaseBuffer(f->buf_base, f->bufsize);
        f->buf_base = f->cur = nullptr;
        f->flags = SF_STATIC;
        if (m.flags & MS_VARREC) f->flags |= SF_VARREC;
        if (m.flags & MS_NOLRECL) f->flags |= SF_LRECLDEF;
        if (m.flags & MS_NOBLKSIZE) f->flags |= SF_BLKSIZEDEF;
        if (m.flags & MS_NORECFM) f->flags |= SF_RECFMDEF;
        f->text = m.text;
        f->kind = KIND_HANDLE;
        f->held_byte = -1;
        f->buf_mode = _IOFBF;
        _test_handle(f);
        f->bufsize = m.blksize;
        f->last_op = OP_NONE;
        f->file_pos = 0;
        f->state = 0;
        f->unget_count = 0;
        f->count = 0;
        if (_InitBuf(f)) {
            f->buf_mode = _IONBF;
            f->bufsize = 0;
            goto fail;
        }
        return f;
    }

    {
        // Kind and temporary mark are read now because closing the stream resets both through
        // MarkClosed.
        unsigned char old_kind = f->kind;
        int temp = f->flags & SF_TEMP;
        if (open && _CloseStream(f, 1)) goto fail;
        open = false;
        // The names are taken over: a reopen that fails before filling the
        // block must not leave them in it.
        f->dd_name = f->file_name = nullptr;
        if (*name) {
            target = name;
            temp = 0;
        } else {
            // An empty name means the same file again. The "dd:" name is preferred to the resolved
            // path, so the variable is read afresh.
            if (old_dd) target = old_dd;
            else if (old_fn && *old_fn) target = old_fn;
            else { errno = 4; goto fail; }
            // Reopening the same file cannot turn a host file into a memory file or the reverse; a
            // mode that does not say takes the old kind.
            if (m.kind == KIND_UNDECIDED) m.kind = old_kind;
            else if (m.kind != old_kind) { errno = 3; goto fail; }
        }
        r = _OpenStream(target, &m, temp, f);
    }
    free(old_dd);
    free(old_fn);
    if (r) return r;
    // Both strings are already freed, so they are cleared before control falls into the failure
    // path, which would free them again.
    old_dd = old_fn = nullptr;

fail: {
    int e = errno;
    if (open && _CloseStream(f, 1)) {
        // The stream could not be flushed: close it without its pending bytes.
        f->state = 0;
        // _CloseStream flushes only when the last operation was a write, so this makes the second
        // attempt skip the flush that failed.
        f->last_op = OP_NEITHER;
        _CloseStream(f, 1);
    }
    // If the failure came before the names were taken over, the block and the local variables hold
    // the same strings. Clearing the block's copy makes sure each is freed once.
    if (f->dd_name == old_dd) f->dd_name = nullptr;
    if (f->file_name == old_fn) f->file_name = nullptr;
    free(old_dd);
    free(old_fn);
    free(f->dd_name);
    free(f->file_name);
    f->dd_name = f->file_name = nullptr;
    // After a failed freopen the stream is gone: an ordinary block is released, while a static one
    // stays behind in the closed state.
    if (!(f->flags & SF_STATIC)) _FreeFCB(f, 0);
    errno = e;
    return nullptr;
}
}

// Puts a stream around a handle the program already has. No failure path closes h, so it remains
// the caller's when null is returned.
FILE *_Verify_Handle(int h, _ModeSpec *m) {
    if (m->kind == KIND_MEMORY) { errno = 3; return nullptr; }
    m->kind = KIND_HANDLE;
    unsigned long st;
    if (HostQueryHandleState((HFILE)h, &st)) { errno = 43; return nullptr; }
    unsigned long access = st & 3;
    _NameSpec n;
    _DefaultNameSpec(&n);
    FILE *f = nullptr;
    if (_InitFCB(&f, &n, m)) return nullptr;
    f->kind = KIND_HANDLE;
    f->handle = (unsigned)h;
    bool append = _HandleHasFlags(h, HF_APPEND) != 0;
    bool refused;
    // An access of 0 is refused for writing, 1 for reading, and updating needs 2. A handle opened
    // for append accepts only the "a" modes, so "w" on it gives errno 43.
    switch (f->open_mode) {
    case OM_READ: refused = access == 1; break;
    case OM_WRITE: refused = append || access == 0; break;
    case OM_APPEND: refused = access == 0; break;
    case OM_READ | OM_UPDATE:
    case OM_WRITE | OM_UPDATE: refused = append || access != 2; break;
    case OM_APPEND | OM_UPDATE: refused = access != 2; break;
    default: _internal_err("_Verify_Handle", 336);
    }
    if (refused) {
        _FreeFCB(f, 0);
        errno = 43;
        return nullptr;
    }
    _test_handle(f);
    if (!(f->flags & SF_DEVICE)) {
        unsigned long pos;
        // This moves the position of the shared handle itself, to the start for "r" and "w".
        // Unlike fopen, "w" does not truncate here.
        APIRET rc = HostSetFilePtr((HFILE)h, 0, (f->open_mode & OM_APPEND) ? HOST_FILE_END : HOST_FILE_BEGIN, &pos);
        if (rc) {
            _FreeFCB(f, 0);
            _SetHostError(rc);
            return nullptr;
        }
        f->file_pos = pos;
    }
    void *ra;
    if (HostAllocMem(&ra, READAHEAD_SIZE, HOST_PAG_DEFAULT)) {
        _FreeFCB(f, 0);
        return nullptr;
    }
    f->readahead = (unsigned char *)ra;
    if (f->buf_mode != _IONBF && _InitBuf(f)) {
        HostFreeMem(ra);
        _FreeFCB(f, 0);
        return nullptr;
    }
    if (_HandleHasFlags(h, HF_CTRLZCUT)) f->flags |= SF_CTRLZCUT;
    return f;
}

extern "C" FILE *_fdopen(int h, const char *mode) {
    _CRITLIB_GUARD();
    if (!mode) { errno = 3; return nullptr; }
    _ModeSpec m;
    if (_Fmprs(mode, &m)) return nullptr;
    return _Verify_Handle(h, &m);
}

VX_LEGACY_ALIAS(fdopen, _fdopen);
