/* The classic stream classes: ios, streambuf, istream, ostream, iostream,
   the _withassign streams and the standard streams cin, cout, cerr, clog. */
#ifndef _IOSTREAM_H_VX
#define _IOSTREAM_H_VX
#include <_vxdefs.h>

#ifndef EOF
#define EOF (-1)
#endif
#ifndef NULL
#define NULL 0
#endif

class streambuf;
class istream;
class ostream;

/* Holds the state, the format settings and the buffer pointer that the input and output sides
   share. The check words let inline operations decide with one test whether they may touch the
   buffer directly: zero means no special work, and a set bit sends the call to an out-of-line
   function. */
class ios {
public:
    /* goodbit is zero and can't be tested with a mask; good() compares the whole state instead.
       All the bits fit in the low byte, which is the part setstate copies into in_special. */
    enum io_state { goodbit = 0, eofbit = 0x01, failbit = 0x02, badbit = 0x04, fatalbit = 0x80 };
    enum open_mode {
        in = 0x01, out = 0x02, ate = 0x04, app = 0x08, trunc = 0x10,
        mustexist = 0x20, mustnotexist = 0x40, binary = 0x80,
        /* Second names for the same two bits, so either spelling gives the same open mode. */
        nocreate = mustexist, noreplace = mustnotexist
    };
    enum seek_dir { beg = 0, cur = 1, end = 2 };
    enum {
        skipws = 0x0001, left = 0x0002, right = 0x0004, internal = 0x0008,
        dec = 0x0010, oct = 0x0020, hex = 0x0040, showbase = 0x0080,
        showpoint = 0x0100, uppercase = 0x0200, showpos = 0x0400,
        scientific = 0x0800, fixed = 0x1000, unitbuf = 0x2000, stdiosync = 0x4000
    };
    /* Bits of the check words besides the state byte. */
    enum { skip_check = 0x200, tie_check = 0x400 };

    /* Masks of mutually exclusive flags: adjustfield is 0x000E, basefield 0x0070 and floatfield
       0x1800. */
    static const long adjustfield;   /* left | right | internal */
    static const long basefield;     /* dec | oct | hex */
    static const long floatfield;    /* scientific | fixed */
    static long nextbit;
    static long nextword;
    static void (*stdioflush)();

    ios(streambuf *sb);
    virtual ~ios();

    long flags() const { return format_flags; }
    long flags(long f);
    long setf(long f);
    /* Clears the bits of field before setting the new ones. setf(ios::hex, ios::basefield)
       therefore leaves one base selected, while setf(ios::hex) alone would leave dec set beside
       it. */
    long setf(long bits, long field);
    long unsetf(long f);
    int width() const { return field_width; }
    /* Returns the previous width. The new one is stored as a short, so values above 32767 don't
       survive: 70000 becomes 4464. */
    int width(int w) { int o = field_width; field_width = (short)w; return o; }
    char fill() const { return fill_char; }
    int fill(char c);
    int precision() const { return prec; }
    int precision(int p);
    ostream *tie() const { return tie_stream; }
    ostream *tie(ostream *o);
    int skip(int on);

    streambuf *rdbuf() const { return sbuf; }
    int rdstate() const { return stream_state; }
    /* Replaces the state (fatalbit is kept) and the check words' state byte. */
    void clear(int state = 0);
    int good() const { return stream_state == 0; }
    int eof() const { return stream_state & eofbit; }
    /* eofbit is left out on purpose of the test: a read that reached the end but delivered its
       value hasn't failed, so the stream still tests true while good() is already false. */
    int fail() const { return stream_state & (failbit | badbit | fatalbit); }
    int bad() const { return stream_state & (badbit | fatalbit); }
    /* Makes while (s >> x) work. The pointer is meant for testing only; it is null exactly when
       fail() is nonzero. */
    operator void *() const { return fail() ? (void *)0 : (void *)this; }
    int operator!() const { return fail(); }

    static int xalloc();
    static long bitalloc();
    long &iword(int i);
    void *&pword(int i);

    static void sync_with_stdio();

protected:
    ios();
    ios &operator=(ios &s);
    void init(streambuf *sb);
    /* ORs error bits into the state and the input check word. */
    void setstate(int bits) { stream_state |= bits & 0xFF; in_special |= bits & 0xFF; }

    int user_count;
    /* One slot has a single storage for its long and its pointer, so a value written through one
       member must not be read back through the other. */
    union ios_user_word { long l; void *p; } *user_words;
    streambuf *sbuf;
    int stream_state;
    /* The low byte mirrors error bits and skip_check or tie_check may stand above it. The
       extraction operators use their inline path only when the bits that concern them are zero. */
    int in_special;
    int out_special;
    int in_suffix_special;
    /* Nonzero makes osfx() call do_osfx(), and also takes put and << for a char off their inline
       path, since those don't call osfx() there. */
    int out_suffix_special;
    int delete_buf;
    ostream *tie_stream;
    long format_flags;
    short prec;
    char fill_char;
    short field_width;
    int saved_state;

private:
    ios(ios &);       /* not usable: ends the process */
    int uresize(int n);
    void check_words();
    friend class _IosLayout;
};

/* Moves characters through two windows: reading uses eback_ <= gptr_ <= egptr_, writing uses
   pbase_ <= pptr_ <= epptr_. The inline steps work inside a window and call a virtual function at
   its edge, so a derived class supplies the transfer by overriding overflow and underflow and
   resetting the windows with setg and setp. */
class streambuf {
public:
    streambuf();
    streambuf(char *p, int len);
    streambuf(char *p, int len, int count);

    /* Virtual operations, in slot order. */
    virtual int doallocate();
    /* sputc passes the character as an unsigned value, so byte 0xFF arrives as 255 and can't be
       mistaken for EOF. */
    virtual int overflow(int c = EOF);
    /* Must leave the next character at gptr_ and return it without stepping over it, or return
       EOF. sbumpc and stossc rely on this: after any other result they use or pass gptr_ at once. */
    virtual int underflow();
    virtual int pbackfail(int c);
    virtual int sync();
    virtual long seekoff(long off, ios::seek_dir dir, int mode = ios::in | ios::out);
    virtual long seekpos(long pos, int mode = ios::in | ios::out);
    virtual int xsputn(const char *s, int n);
    virtual int xsgetn(char *s, int n);
    virtual streambuf *setbuf(char *p, int len);
    virtual ~streambuf();

    streambuf *setbuf(unsigned char *p, int len) { return setbuf((char *)p, len); }
    streambuf *setbuf(char *p, int len, int count);

    /* The character steps. */
    int sgetc() { return gptr_ < egptr_ ? (unsigned char)*gptr_ : underflow(); }
    /* Steps first and then looks, so it returns the character after the current one. If the window
       was already empty, gptr_ stands one past egptr_ when x_snextc is called, and that function
       has to allow for it. */
    int snextc() {
        ++gptr_;
        return gptr_ < egptr_ ? (unsigned char)*gptr_ : x_snextc();
    }
    /* Returns the current character and then steps. With "abc" and gptr_ at a, snextc gives b; a
       following sbumpc gives b again and leaves gptr_ at c. */
    int sbumpc() {
        return (gptr_ < egptr_ || underflow() != EOF) ? (unsigned char)*gptr_++ : EOF;
    }
    void stossc() {
        if (gptr_ < egptr_ || underflow() != EOF) ++gptr_;
    }
    /* The result is the stored byte as 0 to 255, so only a failed overflow gives EOF. With no put
       area both pointers are null, the comparison is false, and the character goes to overflow
       too. */
    int sputc(int c) {
        return pptr_ < epptr_ ? (unsigned char)(*pptr_++ = (char)c) : overflow((unsigned char)c);
    }
    /* Writes only if the character differs from the one already there, so putting back what was
       just read doesn't modify the buffer. At the start of the window there is no room to step
       back, and pbackfail decides. */
    int sputbackc(char c) {
        if (eback_ < gptr_) {
            if (*--gptr_ != c) *gptr_ = c;
            return (unsigned char)c;
        }
        return pbackfail((unsigned char)c);
    }
    int in_avail() const { return gptr_ < egptr_ ? (int)(egptr_ - gptr_) : 0; }
    int out_waiting() const { return pptr_ ? (int)(pptr_ - pbase_) : 0; }
    int sputn(const char *s, int n) { return xsputn(s, n); }
    int sgetn(char *s, int n) { return xsgetn(s, n); }
    int x_snextc();
    void dbp();

protected:
    char *base() const { return base_; }
    char *ebuf() const { return base_ + buf_len; }
    int blen() const { return buf_len; }
    char *pbase() const { return pbase_; }
    char *pptr() const { return pptr_; }
    char *epptr() const { return epptr_; }
    char *eback() const { return eback_; }
    char *gptr() const { return gptr_; }
    char *egptr() const { return egptr_; }
    /* Moves pptr_ back to the start, so characters still waiting in the old put area must be
       written out before the call. Null pointers close the area. */
    void setp(char *p, char *ep) { pbase_ = pptr_ = p; epptr_ = ep; }
    void setg(char *eb, char *g, char *eg) { eback_ = eb; gptr_ = g; egptr_ = eg; }
    /* There is no range check here or in gbump; the caller must keep the pointer inside its
       window. */
    void pbump(int n) { pptr_ += n; }
    void gbump(int n) { gptr_ += n; }
    /* Installs a reserve area; own: the buffer deletes it. */
    void setb(char *b, char *eb, int own = 0);
    int unbuffered() const { return unbuffered_; }
    void unbuffered(int u) { unbuffered_ = (short)u; }
    /* Calls doallocate only when there is no reserve area and buffering is on; otherwise it
       returns 0 and changes nothing. */
    int allocate() { return (base_ || unbuffered_) ? 0 : doallocate(); }

    short own_buffer;
    short unbuffered_;
    char *base_;
    char *pbase_;
    char *pptr_;
    char *epptr_;
    char *gptr_;
    char *egptr_;
    char *eback_;
    int buf_len;

private:
    /* Copying is private because a copy would hold the same window pointers and the same ownership
       mark as its source. */
    streambuf(streambuf &);
    void operator=(streambuf &);
    friend class ios;
    friend class istream;
    friend class ostream;
    friend class _IosLayout;
};

class ostream : virtual public ios {
public:
    ostream(streambuf *sb);
    ostream(int fd);
    ostream(int size, char *p);
    virtual ~ostream();

    /* An insertion goes ahead only if this returns nonzero. With no bit set in out_special there
       is nothing to prepare, and the call is avoided. */
    int opfx() { return out_special ? do_opfx() : 1; }
    void osfx() { if (out_suffix_special) do_osfx(); }
    int do_opfx();
    void do_osfx();

    ostream &flush();
    ostream &seekp(long pos);
    ostream &seekp(long off, ios::seek_dir dir);
    long tellp();

    /* One test of both check words covers the work before and after the character. On the inline
       path a refused character sets eofbit and failbit, and the stream is returned either way. */
    ostream &put(char c) {
        if (out_special | out_suffix_special) return complicated_put(c);
        if (sbuf->sputc(c) == EOF) setstate(eofbit | failbit);
        return *this;
    }
    ostream &write(const char *s, int n);
    ostream &write(const signed char *s, int n) { return write((const char *)s, n); }
    ostream &write(const unsigned char *s, int n) { return write((const char *)s, n); }

    ostream &operator<<(char c) {
        if (out_special | out_suffix_special) return ls_complicated(c);
        if (sbuf->sputc(c) == EOF) setstate(eofbit | failbit);
        return *this;
    }
    ostream &operator<<(signed char c) { return *this << (char)c; }
    ostream &operator<<(unsigned char c) { return *this << (char)c; }
    ostream &operator<<(const char *s);
    ostream &operator<<(const signed char *s) { return *this << (const char *)s; }
    ostream &operator<<(const unsigned char *s) { return *this << (const char *)s; }
    /* The value is widened with its sign, so a short of -1 reaches the long version with all bits
       set and not as 0xFFFF. */
    ostream &operator<<(short v) { return *this << (long)v; }
    ostream &operator<<(unsigned short v) { return *this << (unsigned long)v; }
    ostream &operator<<(int v) { return *this << (long)v; }
    ostream &operator<<(unsigned int v) { return *this << (unsigned long)v; }
    ostream &operator<<(long v);
    ostream &operator<<(unsigned long v);
    ostream &operator<<(float v) { return *this << (double)v; }
    ostream &operator<<(double v);
    ostream &operator<<(long double v);
    ostream &operator<<(const void *p);
    ostream &operator<<(streambuf *src);
    ostream &operator<<(wchar_t c);
    ostream &operator<<(const wchar_t *s);
    ostream &operator<<(ostream &(*f)(ostream &)) { return f(*this); }
    /* Serves manipulators such as hex that work on any stream. Their ios result can't be turned
       back into an ostream, so it is dropped and *this keeps the chain going. */
    ostream &operator<<(ios &(*f)(ios &)) { f(*this); return *this; }

    ostream &ls_complicated(char c);
    ostream &ls_complicated(signed char c) { return ls_complicated((char)c); }
    ostream &ls_complicated(unsigned char c) { return ls_complicated((char)c); }
    ostream &complicated_put(char c);
    int wchar_out(int width, char *bytes, int len);

protected:
    ostream();
private:
    ostream &out_float(const void *value, int is_long);
    void out_integer(unsigned long v, int negative_ok);
    int out_padded(const char *prefix, int plen, const char *digits, int dlen);
};

class istream : virtual public ios {
public:
    istream(streambuf *sb);
    istream(streambuf *sb, int skip, ostream *t = 0);
    istream(int fd, int skip = 1, ostream *t = 0);
    istream(int size, char *p, int skip = 1);
    virtual ~istream();

    /* A nonzero need marks an unformatted read, for which white space counts as data. If
       in_special is just skip_check (0x200), ipfx(0) calls do_ipfx while ipfx(1) returns 1 at
       once. */
    int ipfx(int need = 0) {
        int m = in_special;
        if (need) m &= ~skip_check;
        return m ? do_ipfx(need) : 1;
    }
    void isfx() {}
    int do_ipfx(int need);
    void eatwhite();

    istream &operator>>(char *p);
    istream &operator>>(signed char *p) { return *this >> (char *)p; }
    istream &operator>>(unsigned char *p) { return *this >> (char *)p; }
    /* The inline path needs the whole check word to be zero, including skip_check, because white
       space may have to be skipped first. It also needs a character already in the buffer, since
       it never calls underflow itself. */
    istream &operator>>(char &c) {
        if (!in_special && sbuf->gptr_ < sbuf->egptr_) {
            c = *sbuf->gptr_++;
            return *this;
        }
        return rs_complicated(c);
    }
    istream &operator>>(signed char &c) { return *this >> (char &)c; }
    istream &operator>>(unsigned char &c) { return *this >> (char &)c; }
    istream &operator>>(short &v);
    istream &operator>>(unsigned short &v);
    istream &operator>>(int &v);
    istream &operator>>(unsigned int &v);
    istream &operator>>(long &v);
    istream &operator>>(unsigned long &v);
    istream &operator>>(float &v);
    istream &operator>>(double &v);
    istream &operator>>(long double &v);
    istream &operator>>(streambuf *sb);
    istream &operator>>(wchar_t &wc);
    istream &operator>>(wchar_t *p);
    istream &operator>>(istream &(*f)(istream &)) { return f(*this); }
    istream &operator>>(ios &(*f)(ios &)) { f(*this); return *this; }

    /* Ignores skip_check, as this read takes white space like any other character. extract_count
       must be set here so that gcount() is right without the out-of-line call. */
    istream &get(char &c) {
        if (!(in_special & ~skip_check) && sbuf->gptr_ < sbuf->egptr_) {
            extract_count = 1;
            c = *sbuf->gptr_++;
            return *this;
        }
        return get_complicated(c);
    }
    istream &get(signed char &c) { return get((char &)c); }
    istream &get(unsigned char &c) { return get((char &)c); }
    int get();
    /* Stores at most n - 1 characters and a NUL, and leaves the delimiter in the stream. getline
       takes the delimiter out as well, so a loop over lines with get alone would stop at the same
       delimiter again. */
    istream &get(char *p, int n, char delim = '\n');
    istream &get(signed char *p, int n, char delim = '\n') { return get((char *)p, n, delim); }
    istream &get(unsigned char *p, int n, char delim = '\n') { return get((char *)p, n, delim); }
    istream &get(streambuf &sb, char delim = '\n');
    istream &get(wchar_t &wc);
    istream &getline(char *p, int n, char delim = '\n');
    istream &getline(signed char *p, int n, char delim = '\n') { return getline((char *)p, n, delim); }
    istream &getline(unsigned char *p, int n, char delim = '\n') { return getline((char *)p, n, delim); }
    /* Characters compare as 0 to 255, so the default delimiter EOF matches none of them and only
       the count or the end of input stops the skipping. */
    istream &ignore(int n = 1, int delim = EOF);
    istream &read(char *p, int n);
    istream &read(signed char *p, int n) { return read((char *)p, n); }
    istream &read(unsigned char *p, int n) { return read((char *)p, n); }
    int gcount() const { return extract_count; }
    int peek();
    istream &putback(char c);
    int sync();
    istream &seekg(long pos);
    istream &seekg(long off, ios::seek_dir dir);
    long tellg();

    istream &get_complicated(char &c);
    istream &get_complicated(signed char &c) { return get_complicated((char &)c); }
    istream &get_complicated(unsigned char &c) { return get_complicated((char &)c); }
    istream &rs_complicated(char &c);
    istream &rs_complicated(signed char &c) { return rs_complicated((char &)c); }
    istream &rs_complicated(unsigned char &c) { return rs_complicated((char &)c); }
    istream &xget(char *c);
    int nan_special_in(streambuf *sb);
    int inf_special_in(streambuf *sb);

protected:
    istream();
    int extract_count;
private:
    void in_long(long &v);
    int in_float(char *text, int *negative, int *special);
};

/* Both bases share a single ios, so an error met while reading also shows on the writing side, and
   both use the same streambuf. */
class iostream : public istream, public ostream {
public:
    iostream(streambuf *sb);
    virtual ~iostream();
protected:
    iostream();
};

class istream_withassign : public istream {
public:
    istream_withassign();
    virtual ~istream_withassign();
    istream_withassign &operator=(streambuf *sb);
    istream_withassign &operator=(istream &s);
    /* The cast selects the overload for istream; without it the operator would call itself without
       end. Declaring it also keeps the compiler from supplying a memberwise assignment. */
    istream_withassign &operator=(istream_withassign &s) { return *this = (istream &)s; }
};

class ostream_withassign : public ostream {
public:
    ostream_withassign();
    virtual ~ostream_withassign();
    ostream_withassign &operator=(streambuf *sb);
    ostream_withassign &operator=(ostream &s);
    ostream_withassign &operator=(ostream_withassign &s) { return *this = (ostream &)s; }
};

class iostream_withassign : public iostream {
public:
    iostream_withassign();
    virtual ~iostream_withassign();
    iostream_withassign &operator=(streambuf *sb);
    iostream_withassign &operator=(ios &s);
    /* Casts to ios because that is the stream type the assignment above accepts. */
    iostream_withassign &operator=(iostream_withassign &s) { return *this = (ios &)s; }
};

/* Builds the standard streams when the first object is made and flushes them
   when the last one goes. */
class Iostream_init {
public:
    Iostream_init();
    ~Iostream_init();
    static int stdstatus;
    static int initcount;
};

extern istream_withassign cin;
extern ostream_withassign cout;
extern ostream_withassign cerr;
/* clog is also the name of a complex-logarithm built-in of the compiler. */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wbuiltin-declaration-mismatch"
extern ostream_withassign clog;
#pragma GCC diagnostic pop

/* Manipulators. */
ostream &endl(ostream &o);
ostream &ends(ostream &o);
ostream &flush(ostream &o);
/* dec, hex and oct are also the names of formatting functions further down. In s << hex the
   operator's parameter type selects this version, which changes the stream's base for later
   output. */
ios &dec(ios &s);
ios &hex(ios &s);
ios &oct(ios &s);
istream &ws(istream &s);
istream &WS(istream &s);
istream &eatwhite(istream &s);

/* The old formatting functions: results live in one shared 1024-byte area
   and are overwritten by later calls. */
char *form(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
/* Returns text and leaves every stream's settings alone, so s << hex(v) affects only this one
   value. Copy the text if it must outlive later calls. */
char *dec(long v, int width = 0);
char *hex(long v, int width = 0);
char *oct(long v, int width = 0);
char *chr(int c, int width = 0);
char *str(const char *s, int width = 0);

#endif
