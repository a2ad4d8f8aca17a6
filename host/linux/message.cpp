// The host's message service: numbered texts from a compiled message file.
//
// The file is looked for in the current directory, then in each directory
// of DPATH (";"-separated), then in the runtime's share directory, which the
// environment variable VXRT_MSGFILE_DIR replaces when set.  A name with a
// directory part is used as it stands.  The first candidate that opens is
// used; candidates that exist but cannot be read are passed over and make
// the answer 318 when no other is found.
//
// File layout (little-endian; see docs/messages.md):
//   header, 32 bytes: magic "VXRTMSG\x1A", u16 version 1, u16 header size 32,
//     u32 entry count, u32 index offset (32), u32 text area offset,
//     u32 text area size, u32 file size
//   index, 12 bytes an entry, ascending by (number, variant): u32 number,
//     u16 variant (the insert count the text is for; 0xFFFF any), u16 text
//     length, u32 text offset within the text area
//   text area: the texts, unterminated
// In a text, %1 ... %9 take the inserts, "%%" is one "%"; a %n beyond the
// inserts given stays as it is.
#include "host/linux/hostimpl.h"

using namespace hostimpl;

namespace {

enum {
    kHeaderSize = 32,
    kEntrySize = 12,
    kVersion = 1,
    kAnyCount = 0xFFFF,
    kMaxInserts = 9
};
const char kMagic[8] = { 'V', 'X', 'R', 'T', 'M', 'S', 'G', 0x1A };
const char kSegSignature[9] = { (char)0xFF, 'M', 'S', 'G', 'S', 'E', 'G', '3', '2' };

unsigned long U16(const unsigned char *p) { return (unsigned long)p[0] | (unsigned long)p[1] << 8; }
unsigned long U32(const unsigned char *p) { return U16(p) | U16(p + 2) << 16; }

// Reads exactly n bytes; false on an error or a short file.
bool ReadAll(long fd, void *buf, unsigned long n) {
    char *p = (char *)buf;
    while (n) {
        long r = lx::read(fd, p, n);
        if (r == -lx::EINTR) continue;
        if (lx::failed(r) || r == 0) return false;
        p += r;
        n -= (unsigned long)r;
    }
    return true;
}

bool SeekTo(long fd, unsigned long pos) {
    unsigned long long at;
    return !lx::failed(lx::llseek(fd, (long long)pos, &at, lx::SEEK_SET_));
}

struct Request {
    char **inserts;
    unsigned long count;
    char *buf;
    unsigned long buflen;
    unsigned long msgno;
    unsigned long *msglen;
};

// Copies text into the caller's buffer with the inserts substituted; the
// text arrives in pieces, so a '%' may end one piece and its digit begin the
// next.
struct Output {
    const Request *rq;
    unsigned long len;
    bool full;
    bool pct;

    void Put(char c) {
        if (len < rq->buflen) rq->buf[len++] = c;
        else full = true;
    }
    void Feed(const char *s, unsigned long n) {
        for (unsigned long i = 0; i < n && !full; ++i) {
            char c = s[i];
            if (!pct) {
                if (c == '%') pct = true; else Put(c);
                continue;
            }
            pct = false;
            if (c == '%') { Put('%'); continue; }
            unsigned long k = (unsigned long)(c - '0');
            if (c >= '1' && c <= '9' && k <= rq->count) {
                const char *v = rq->inserts[k - 1];
                if (v) while (*v && !full) Put(*v++);
                continue;
            }
            Put('%');
            Put(c);
        }
    }
    void End() { if (pct && !full) Put('%'); pct = false; }
};

// Finds the message in an open file and substitutes it.
APIRET FromFile(long fd, const Request &rq) {
    lx::stat64 st;
    if (lx::failed(lx::fstat64(fd, &st))) return HOSTERR_MR_UN_ACC_MSGF;
    unsigned char h[kHeaderSize];
    if (st.st_size < kHeaderSize) return HOSTERR_MR_INV_MSGF_FORMAT;
    if (!ReadAll(fd, h, kHeaderSize)) return HOSTERR_MR_UN_ACC_MSGF;
    for (int i = 0; i < 8; ++i)
        if ((char)h[i] != kMagic[i]) return HOSTERR_MR_INV_MSGF_FORMAT;
    unsigned long count = U32(h + 12), index = U32(h + 16), texts = U32(h + 20),
                  text_size = U32(h + 24), size = U32(h + 28);
    if (U16(h + 8) != kVersion || U16(h + 10) != kHeaderSize || index != kHeaderSize ||
        (unsigned long long)st.st_size != size || count > (size - index) / kEntrySize ||
        texts < index + count * kEntrySize || texts > size || text_size != size - texts)
        return HOSTERR_MR_INV_MSGF_FORMAT;

    // Walk the whole index, checking every entry, and keep the text for the
    // number: the one written for this many inserts, else the general one.
    bool found = false, exact = false;
    unsigned long at = 0, len = 0;
    unsigned long prev_no = 0, prev_var = 0;
    unsigned char chunk[64 * kEntrySize];
    for (unsigned long i = 0; i < count;) {
        unsigned long n = count - i < 64 ? count - i : 64;
        if (!ReadAll(fd, chunk, n * kEntrySize)) return HOSTERR_MR_UN_ACC_MSGF;
        for (unsigned long j = 0; j < n; ++j, ++i) {
            const unsigned char *e = chunk + j * kEntrySize;
            unsigned long no = U32(e), var = U16(e + 4), l = U16(e + 6), off = U32(e + 8);
            if (i && (no < prev_no || (no == prev_no && var <= prev_var)))
                return HOSTERR_MR_INV_MSGF_FORMAT;
            if (off > text_size || l > text_size - off) return HOSTERR_MR_INV_MSGF_FORMAT;
            prev_no = no; prev_var = var;
            if (no != rq.msgno) continue;
            if (var == rq.count) { found = exact = true; at = off; len = l; }
            else if (var == kAnyCount && !exact) { found = true; at = off; len = l; }
        }
    }
    if (!found) return HOSTERR_MR_MID_NOT_FOUND;
    if (!SeekTo(fd, texts + at)) return HOSTERR_MR_UN_ACC_MSGF;

    Output out = { &rq, 0, false, false };
    char piece[256];
    while (len && !out.full) {
        unsigned long n = len < sizeof piece ? len : sizeof piece;
        if (!ReadAll(fd, piece, n)) return HOSTERR_MR_UN_ACC_MSGF;
        out.Feed(piece, n);
        len -= n;
    }
    out.End();
    *rq.msglen = out.len;
    return out.full ? HOSTERR_MR_MSG_TOO_LONG : 0;
}

// Tries one candidate name.  Returns 2 when it does not exist, 318 when it
// exists but is not a readable file, otherwise the result of the lookup.
APIRET TryFile(const char *name, const Request &rq) {
    char path[kMaxPath];
    if (MapPath(name, path, sizeof path)) return HOSTERR_FILE_NOT_FOUND;
    // Non-blocking, so that a FIFO of that name cannot hold the caller.
    long fd = lx::open(path, lx::O_RDONLY | lx::O_CLOEXEC | lx::O_NONBLOCK | lx::O_NOCTTY, 0);
    if (fd == -lx::ENOENT || fd == -lx::ENOTDIR || fd == -lx::ENAMETOOLONG)
        return HOSTERR_FILE_NOT_FOUND;
    if (lx::failed(fd)) return HOSTERR_MR_UN_ACC_MSGF;
    lx::stat64 st;
    APIRET rc;
    if (lx::failed(lx::fstat64(fd, &st)) || (st.st_mode & lx::S_IFMT) != lx::S_IFREG)
        rc = HOSTERR_MR_UN_ACC_MSGF;
    else
        rc = FromFile(fd, rq);
    lx::close(fd);
    return rc;
}

// dir + separator + name into out; false when it does not fit.
bool Join(char *out, unsigned long outlen, const char *dir, unsigned long dirlen, const char *name) {
    unsigned long nlen = Len(name);
    if (dirlen + 1 + nlen + 1 > outlen) return false;
    Copy(out, dir, dirlen);
    unsigned long o = dirlen;
    if (o && out[o - 1] != '/' && out[o - 1] != '\\') out[o++] = '/';
    Copy(out + o, name, nlen + 1);
    return true;
}

bool HasDirectory(const char *name) {
    for (const char *p = name; *p; ++p)
        if (*p == '/' || *p == '\\' || *p == ':') return true;
    return false;
}

} // namespace

extern "C" APIRET HostGetMessage(const void *segheader, char **inserts, unsigned long count,
                                 char *buf, unsigned long buflen, unsigned long msgno,
                                 const char *file, unsigned long *msglen) {
    if (!msglen || !file || !*file || (!buf && buflen) || count > kMaxInserts || (count && !inserts))
        return HOSTERR_INVALID_PARAMETER;
    *msglen = 0;
    // Bound messages would be found through the caller's segment header; the
    // library's segment binds none, so every lookup goes to the file.
    if (segheader) {
        const char *sig = (const char *)segheader;
        for (int i = 0; i < 9; ++i)
            if (sig[i] != kSegSignature[i]) return HOSTERR_INVALID_PARAMETER;
    }
    Request rq = { inserts, count, buf, buflen, msgno, msglen };
    if (HasDirectory(file)) return TryFile(file, rq);

    bool inaccessible = false;
    APIRET rc = TryFile(file, rq);
    if (rc != HOSTERR_FILE_NOT_FOUND && rc != HOSTERR_MR_UN_ACC_MSGF) return rc;
    inaccessible = rc == HOSTERR_MR_UN_ACC_MSGF;

    char name[kMaxPath];
    if (const char *dpath = hostimpl::Setting("DPATH")) {
        for (const char *p = dpath; *p;) {
            const char *q = p;
            while (*q && *q != ';') ++q;
            if (q > p && Join(name, sizeof name, p, (unsigned long)(q - p), file)) {
                rc = TryFile(name, rq);
                if (rc != HOSTERR_FILE_NOT_FOUND && rc != HOSTERR_MR_UN_ACC_MSGF) return rc;
                inaccessible |= rc == HOSTERR_MR_UN_ACC_MSGF;
            }
            p = *q ? q + 1 : q;
        }
    }

    const char *share = hostimpl::Setting("VXRT_MSGFILE_DIR");
#ifdef VXRT_SHARE_DIR
    if (!share) share = VXRT_SHARE_DIR;
#endif
    if (share && *share && Join(name, sizeof name, share, Len(share), file)) {
        rc = TryFile(name, rq);
        if (rc != HOSTERR_FILE_NOT_FOUND && rc != HOSTERR_MR_UN_ACC_MSGF) return rc;
        inaccessible |= rc == HOSTERR_MR_UN_ACC_MSGF;
    }
    return inaccessible ? HOSTERR_MR_UN_ACC_MSGF : HOSTERR_FILE_NOT_FOUND;
}
