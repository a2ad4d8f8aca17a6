// The keyboard and the screen on Linux: handle 0 and handle 1.  A terminal on
// handle 0 is in key mode only while a call waits for or looks at a key; the
// escape sequences of xterm, VT220, rxvt and the Linux console become the
// PC's extended keys (0 or 0xE0, then the scan code).
#include "host/linux/hostimpl.h"

using namespace hostimpl;

namespace {

enum { NR_poll = 168 };
enum { TCGETS = 0x5401, TCSETS = 0x5402 };
struct KTermios {
    unsigned int  iflag, oflag, cflag, lflag;
    unsigned char line;
    unsigned char cc[19];
};
enum { ICANON = 0x2, ECHO = 0x8, ECHONL = 0x40, IEXTEN = 0x8000 };
enum { ISTRIP = 0x20, INLCR = 0x40, IGNCR = 0x80, ICRNL = 0x100, IXON = 0x400 };
enum { VERASE = 2, VTIME = 5, VMIN = 6 };
struct PollFd { int fd; short events, revents; };
enum { POLLIN = 1 };

const long kKeyboard = 0, kScreen = 1;
// How long the rest of an escape sequence may take to arrive.
const int kSequenceWaitMs = 100;

// ---- the terminal's mode ----------------------------------------------
// g_raw: key mode is applied (set before it is, cleared after the settings
// are back); g_leaving: the call is giving the settings back, so a signal
// dispatched meanwhile must not put key mode on again.
KTermios g_saved, g_keymode;
volatile int g_raw, g_leaving;

inline void Barrier() { __asm__ volatile("" ::: "memory"); }
bool GetAttr(KTermios *t) { return !lx::failed(lx::sys3(lx::NR_ioctl, kKeyboard, TCGETS, (long)t)); }
void SetAttr(const KTermios *t) { lx::sys3(lx::NR_ioctl, kKeyboard, TCSETS, (long)t); }

// The byte the terminal's Backspace key sends (DEL without a terminal); it
// is delivered as the PC's backspace, 8.
unsigned char g_erase = 0x7F;

// Key mode: no line editing, no echo, CR, CR LF and the flow-control keys as
// they are typed; the signal keys keep working.  False when handle 0 is not
// a terminal.
bool EnterKeyMode() {
    KTermios t;
    if (!GetAttr(&t)) {
        g_erase = 0x7F;
        return false;
    }
    g_leaving = 0;
    g_saved = t;
    KTermios k = t;
    k.lflag &= ~(unsigned)(ICANON | ECHO | ECHONL | IEXTEN);
    k.iflag &= ~(unsigned)(ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    k.cc[VMIN] = 1;
    k.cc[VTIME] = 0;
    g_keymode = k;
    g_erase = t.cc[VERASE];
    Barrier();
    g_raw = 1;
    Barrier();
    SetAttr(&k);
    return true;
}

void LeaveKeyMode() {
    g_leaving = 1;
    Barrier();
    SetAttr(&g_saved);
    Barrier();
    g_raw = 0;
    g_leaving = 0;
}

long Now() {
    lx::timespec32 ts;
    lx::clock_gettime(lx::CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

// A terminal that has hung up reports EIO: the end of the keyboard.
APIRET ConsoleError(long kerr) {
    return kerr == lx::EIO ? (APIRET)HOSTERR_HANDLE_EOF : MapKernelError(kerr);
}

// ---- input bytes --------------------------------------------------------
// Bytes read but not yet taken: at most one key's worth, so that a program
// that turns to the standard streams finds the rest of its input there.
unsigned char g_in[32];
int g_len;
bool g_after_cr;   // without a terminal: the LF of a CR LF pair is dropped

// Reads one byte, waiting at most timeout_ms (-1: for ever).  1 when a byte
// came, 0 on time-out, or a negated host error (95 for a signal).
long Fill(int timeout_ms, bool tty) {
    for (;;) {
        PollFd p = { (int)kKeyboard, POLLIN, 0 };
        long r = lx::sys3(NR_poll, (long)&p, 1, timeout_ms);
        if (r == -lx::EINTR) return -(long)HOSTERR_INTERRUPT;
        if (lx::failed(r)) return -(long)ConsoleError(-r);
        if (r == 0) return 0;
        unsigned char c;
        r = lx::read(kKeyboard, &c, 1);
        if (r == -lx::EINTR) return -(long)HOSTERR_INTERRUPT;
        if (r == -lx::EAGAIN) continue;
        if (lx::failed(r)) return -(long)ConsoleError(-r);
        if (r == 0) return -(long)HOSTERR_HANDLE_EOF;
        if (!tty) {
            // A line of a file or pipe ends with LF or CR LF: the Enter key.
            bool drop = c == '\n' && g_after_cr;
            g_after_cr = c == '\r';
            if (drop) continue;
            if (c == '\n') c = '\r';
        }
        g_in[g_len++] = c;
        return 1;
    }
}

void Drop(int n) {
    for (int i = n; i < g_len; ++i) g_in[i - n] = g_in[i];
    g_len -= n;
}

// ---- keys ---------------------------------------------------------------
// PC scan codes of the characters of the main keyboard.
const char *const kRows[] = { "1234567890-=", "!@#$%^&*()_+", "qwertyuiop[]", "QWERTYUIOP{}",
                              "asdfghjkl;'`", "ASDFGHJKL:\"~", "\\zxcvbnm,./", "|ZXCVBNM<>?" };
const unsigned char kRowScan[] = { 2, 2, 16, 16, 30, 30, 43, 43 };

unsigned char ScanOf(unsigned char c) {
    switch (c) {
    case 27: return 1;
    case 8: case 127: return 14;
    case 9: return 15;
    case 10: case 13: return 28;
    case ' ': return 57;
    default: break;
    }
    if (c >= 1 && c <= 26) c = (unsigned char)('a' + c - 1);   // Ctrl and a letter
    for (int r = 0; r < 8; ++r)
        for (int i = 0; kRows[r][i]; ++i)
            if ((unsigned char)kRows[r][i] == c) return (unsigned char)(kRowScan[r] + i);
    return 0;
}

void Key(HostKeyInfo *k, unsigned char chr, unsigned char scan, bool extended, unsigned shift) {
    k->chr = chr;
    k->scan = scan;
    k->status = (unsigned char)(HOST_KBD_FINAL | (extended ? HOST_KBD_EXTENDED : 0));
    k->reserved = 0;
    k->shift = (unsigned short)shift;
}

void Plain(HostKeyInfo *k, unsigned char c) {
    if (c == 0) return Key(k, 0, 3, true, HOST_KBD_SHIFT_CTRL);   // Ctrl-@: the PC's extended NUL
    if (c == g_erase && c) return Key(k, 8, 14, false, 0);
    Key(k, c, ScanOf(c), false, 0);
}

// The special keys and their scan codes: plain, with Shift, Ctrl, Alt.
enum { K_UP, K_DOWN, K_LEFT, K_RIGHT, K_HOME, K_END, K_PGUP, K_PGDN, K_INS, K_DEL, K_F1,
       K_F11 = K_F1 + 10, K_F12 };
struct KeyRow { unsigned char lead, plain, shift, ctrl, alt; };
const KeyRow kKeys[] = {
    { 0xE0, 72, 72, 141, 152 }, { 0xE0, 80, 80, 145, 160 }, { 0xE0, 75, 75, 115, 155 },
    { 0xE0, 77, 77, 116, 157 }, { 0xE0, 71, 71, 119, 151 }, { 0xE0, 79, 79, 117, 159 },
    { 0xE0, 73, 73, 132, 153 }, { 0xE0, 81, 81, 118, 161 }, { 0xE0, 82, 82, 146, 162 },
    { 0xE0, 83, 83, 147, 163 },
    { 0, 59, 84, 94, 104 }, { 0, 60, 85, 95, 105 }, { 0, 61, 86, 96, 106 }, { 0, 62, 87, 97, 107 },
    { 0, 63, 88, 98, 108 }, { 0, 64, 89, 99, 109 }, { 0, 65, 90, 100, 110 }, { 0, 66, 91, 101, 111 },
    { 0, 67, 92, 102, 112 }, { 0, 68, 93, 103, 113 },
    { 0xE0, 133, 135, 137, 139 }, { 0xE0, 134, 136, 138, 140 },
};

// mod is the terminals' modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl).
void Special(HostKeyInfo *k, int key, int mod) {
    unsigned bits = mod > 1 ? (unsigned)(mod - 1) : 0;
    unsigned shift = ((bits & 1) ? HOST_KBD_SHIFT_LEFT : 0) | ((bits & 2) ? HOST_KBD_SHIFT_ALT : 0) |
                     ((bits & 4) ? HOST_KBD_SHIFT_CTRL : 0);
    const KeyRow &r = kKeys[key];
    if (bits & 2) return Key(k, key <= K_DEL ? 0 : r.lead, r.alt, true, shift);
    if (bits & 4) return Key(k, r.lead, r.ctrl, true, shift);
    if (bits & 1) return Key(k, r.lead, r.shift, true, shift);
    Key(k, r.lead, r.plain, true, shift);
}

// Alt and a letter, a digit, - or = (sent as ESC and the character).
bool AltKey(HostKeyInfo *k, unsigned char c) {
    unsigned char scan = 0;
    if (c >= '1' && c <= '9') scan = (unsigned char)(120 + c - '1');
    else if (c == '0') scan = 129;
    else if (c == '-') scan = 130;
    else if (c == '=') scan = 131;
    else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') scan = ScanOf((unsigned char)(c | 0x20));
    if (!scan) return false;
    Key(k, 0, scan, true, HOST_KBD_SHIFT_ALT);
    return true;
}

// The parameters of a control sequence: up to four numbers separated by ';'.
struct Params {
    int value[4];
    int count;
    bool odd;      // private markers or intermediate bytes: no key of ours
};

// Reads parameter and intermediate bytes from b[i]; the index of the final
// byte, or n when the sequence is not complete yet.
int ReadParams(const unsigned char *b, int n, int i, Params *p) {
    p->count = 0;
    p->odd = false;
    for (int k = 0; k < 4; ++k) p->value[k] = 0;
    bool digits = false;
    for (; i < n; ++i) {
        unsigned char c = b[i];
        if (c >= '0' && c <= '9') {
            if (!digits && p->count < 4) ++p->count;
            digits = true;
            int &v = p->value[p->count - 1];   // a fifth and later number add to the fourth
            if (v < 10000) v = v * 10 + (c - '0');
        } else if (c == ';') {
            if (!digits && p->count < 4) ++p->count;
            digits = false;
        } else if (c >= 0x3C && c <= 0x3F) {
            p->odd = true;
        } else if (c >= 0x20 && c <= 0x2F && c != '$') {
            p->odd = true;
        } else {
            break;
        }
    }
    return i;
}

enum { kNeedMore = 0, kMalformed = -1 };

// ESC [ ...: the key it stands for; *have false for a sequence that names
// no key (it is dropped).  Bytes used, kNeedMore or kMalformed.
int Csi(const unsigned char *b, int n, HostKeyInfo *k, bool *have) {
    if (n < 3) return kNeedMore;
    if (b[2] == '[') {   // Linux console F1-F5: ESC [ [ A-E
        if (n < 4) return kNeedMore;
        if (b[3] < 0x40 || b[3] > 0x7E) return kMalformed;
        if (b[3] >= 'A' && b[3] <= 'E') Special(k, K_F1 + (b[3] - 'A'), 1);
        else *have = false;
        return 4;
    }
    Params p;
    int i = ReadParams(b, n, 2, &p);
    if (i == n) return kNeedMore;
    unsigned char f = b[i];
    if (f < 0x40 || f > 0x7E) {
        if (f != '$') return kMalformed;
    }
    int used = i + 1;
    if (p.odd) {
        *have = false;
        return used;
    }
    int mod = p.count >= 2 ? p.value[1] : 1;
    switch (f) {
    case 'A': Special(k, K_UP, mod); return used;
    case 'B': Special(k, K_DOWN, mod); return used;
    case 'C': Special(k, K_RIGHT, mod); return used;
    case 'D': Special(k, K_LEFT, mod); return used;
    case 'H': Special(k, K_HOME, mod); return used;
    case 'F': Special(k, K_END, mod); return used;
    case 'P': case 'Q': case 'R': case 'S': Special(k, K_F1 + (f - 'P'), mod); return used;
    case 'Z': Key(k, 0, 15, true, HOST_KBD_SHIFT_LEFT); return used;   // Shift-Tab
    case 'a': case 'b': case 'c': case 'd': {                           // rxvt Shift-arrows
        static const int arrows[] = { K_UP, K_DOWN, K_RIGHT, K_LEFT };
        Special(k, arrows[f - 'a'], 2);
        return used;
    }
    case '~': case '^': case '$': case '@': {
        if (f == '^') mod = 5;
        else if (f == '$') mod = 2;
        else if (f == '@') mod = 6;
        int key = -1;
        switch (p.value[0]) {
        case 1: case 7: key = K_HOME; break;
        case 2: key = K_INS; break;
        case 3: key = K_DEL; break;
        case 4: case 8: key = K_END; break;
        case 5: key = K_PGUP; break;
        case 6: key = K_PGDN; break;
        case 11: case 12: case 13: case 14: case 15: key = K_F1 + (p.value[0] - 11); break;
        case 17: case 18: case 19: case 20: case 21: key = K_F1 + 5 + (p.value[0] - 17); break;
        case 23: key = K_F11; break;
        case 24: key = K_F12; break;
        default: break;
        }
        if (key < 0) *have = false;
        else Special(k, key, mod);
        return used;
    }
    default:
        *have = false;
        return used;
    }
}

// ESC O ...: cursor and F1-F4 keys in application mode, the keypad.
int Ss3(const unsigned char *b, int n, HostKeyInfo *k, bool *have) {
    Params p;
    int i = ReadParams(b, n, 2, &p);
    if (i == n) return kNeedMore;
    unsigned char f = b[i];
    if (f < 0x40 || f > 0x7E) return kMalformed;
    int used = i + 1;
    int mod = p.count ? p.value[p.count - 1] : 1;
    if (p.odd) {
        *have = false;
        return used;
    }
    static const char kPad[] = "*+,-./0123456789";   // ESC O j ... ESC O y
    switch (f) {
    case 'A': Special(k, K_UP, mod); break;
    case 'B': Special(k, K_DOWN, mod); break;
    case 'C': Special(k, K_RIGHT, mod); break;
    case 'D': Special(k, K_LEFT, mod); break;
    case 'H': Special(k, K_HOME, mod); break;
    case 'F': Special(k, K_END, mod); break;
    case 'P': case 'Q': case 'R': case 'S': Special(k, K_F1 + (f - 'P'), mod); break;
    case 'a': case 'b': case 'c': case 'd': {                           // rxvt Ctrl-arrows
        static const int arrows[] = { K_UP, K_DOWN, K_RIGHT, K_LEFT };
        Special(k, arrows[f - 'a'], 5);
        break;
    }
    case 'M': Key(k, 13, 28, false, 0); break;                         // keypad Enter
    case 'X': Key(k, '=', ScanOf('='), false, 0); break;
    default:
        if (f >= 'j' && f <= 'y') Key(k, (unsigned char)kPad[f - 'j'], ScanOf((unsigned char)kPad[f - 'j']), false, 0);
        else *have = false;
        break;
    }
    return used;
}

// The key at the start of b[0..n).  Bytes used (the key in *k, or *have
// false for a sequence that names no key), or 0 when an escape sequence is
// not complete yet.  final: no more bytes will come in time, so an
// incomplete sequence is delivered as its plain characters, ESC first.
int Decode(const unsigned char *b, int n, bool final, HostKeyInfo *k, bool *have) {
    *have = true;
    if (b[0] != 0x1B) {
        Plain(k, b[0]);
        return 1;
    }
    if (n == 1) {
        if (!final) return kNeedMore;
        Plain(k, 0x1B);
        return 1;
    }
    int r;
    if (b[1] == '[') r = Csi(b, n, k, have);
    else if (b[1] == 'O') r = Ss3(b, n, k, have);
    else if (AltKey(k, b[1])) return 2;
    else r = kMalformed;
    if (r > 0) return r;
    if (r == kNeedMore && !final) return kNeedMore;
    *have = true;
    if (r == kNeedMore && n == 2 && b[1] == 'O') {   // ESC O alone: Alt-O
        AltKey(k, 'O');
        return 2;
    }
    Plain(k, 0x1B);
    return 1;
}

// Takes (or, with take false, only looks at) the next key.  With wait the
// first byte is waited for; without it and no byte waiting, status is 0.
APIRET NextKey(HostKeyInfo *k, bool wait, bool take, bool tty) {
    for (;;) {
        if (g_len > 0) {
            bool have;
            int used = Decode(g_in, g_len, g_len == (int)sizeof g_in, k, &have);
            if (used == kNeedMore) {
                long r = Fill(kSequenceWaitMs, tty);
                if (r > 0) continue;
                if (r == -(long)HOSTERR_INTERRUPT) return HOSTERR_INTERRUPT;
                // Nothing more in time, or the input ended: what came is all.
                used = Decode(g_in, g_len, true, k, &have);
            }
            if (!have) {
                Drop(used);
                continue;
            }
            if (take) Drop(used);
            k->time = (unsigned long)Now();
            return 0;
        }
        long r = Fill(wait ? -1 : 0, tty);
        if (r > 0) continue;
        if (r < 0) return (APIRET)-r;
        k->status = 0;
        return 0;
    }
}

void Clear(HostKeyInfo *k) {
    k->chr = k->scan = k->status = k->reserved = 0;
    k->shift = 0;
    k->time = 0;
}

APIRET Write(const char *text, unsigned long length) {
    while (length) {
        long r = lx::write(kScreen, text, length);
        if (r == -lx::EINTR) continue;
        if (lx::failed(r)) return ConsoleError(-r);
        if (r == 0) return HOSTERR_HANDLE_EOF;
        text += r;
        length -= (unsigned long)r;
    }
    return 0;
}

} // namespace

unsigned hostimpl::ConsoleSuspend() {
    unsigned state = (g_raw ? 1u : 0u) | (g_leaving ? 2u : 0u);
    if (g_raw) SetAttr(&g_saved);
    g_raw = 0;
    return state;
}

void hostimpl::ConsoleResume(unsigned state) {
    g_leaving = (state & 2) ? 1 : 0;
    Barrier();
    if ((state & 3) == 1) {
        g_raw = 1;
        Barrier();
        SetAttr(&g_keymode);
    }
}

extern "C" {

APIRET HostKbdCharIn(HostKeyInfo *key, unsigned long wait, HKBD kbd) {
    if (!key || wait > HOST_KBD_NOWAIT) return HOSTERR_INVALID_PARAMETER;
    if (kbd != 0) return HOSTERR_INVALID_HANDLE;
    Clear(key);
    bool tty = EnterKeyMode();
    APIRET r = NextKey(key, wait == HOST_KBD_WAIT, true, tty);
    if (tty) LeaveKeyMode();
    return r;
}

APIRET HostKbdPeek(HostKeyInfo *key, HKBD kbd) {
    if (!key) return HOSTERR_INVALID_PARAMETER;
    if (kbd != 0) return HOSTERR_INVALID_HANDLE;
    Clear(key);
    bool tty = EnterKeyMode();
    APIRET r = NextKey(key, false, false, tty);
    if (tty) LeaveKeyMode();
    return r;
}

APIRET HostKbdStringIn(char *buf, HostStringInLength *len, unsigned long wait, HKBD kbd) {
    if (!buf || !len || wait != HOST_KBD_WAIT) return HOSTERR_INVALID_PARAMETER;
    if (kbd != 0) return HOSTERR_INVALID_HANDLE;
    bool tty = EnterKeyMode();
    unsigned n = 0;
    APIRET r = 0;
    for (;;) {
        HostKeyInfo k;
        Clear(&k);
        r = NextKey(&k, true, true, tty);
        if (r == HOSTERR_INTERRUPT) continue;   // a handled signal: the line goes on
        if (r) break;
        if (k.status & HOST_KBD_EXTENDED) continue;
        if (k.chr == '\r' || k.chr == '\n') {
            Write("\r", 1);
            break;
        }
        if (k.chr == 8) {
            if (n) {
                --n;
                Write("\b \b", 3);
            }
        } else if (k.chr < 0x20 && k.chr != '\t') {
            // other control characters have no place in a line
        } else if (n < len->max) {
            buf[n++] = (char)k.chr;
            Write((const char *)&k.chr, 1);
        } else {
            Write("\a", 1);
        }
    }
    if (tty) LeaveKeyMode();
    len->count = (unsigned short)n;
    return r;
}

APIRET HostVioWriteTty(const char *text, unsigned long length, HVIO vio) {
    if (!text && length) return HOSTERR_INVALID_PARAMETER;
    if (vio != 0) return HOSTERR_INVALID_HANDLE;
    return Write(text, length);
}

} // extern "C"
