/* String streams: strstreambuf over a caller's array or a growing one of its
   own, and istrstream, ostrstream, strstream. */
#ifndef _STRSTREA_H_VX
#define _STRSTREA_H_VX
#include <iostream.h>

/* The buffer works on the streambuf pointers like other buffers, but its sequence lives in memory,
   so there is no handle behind overflow() and underflow(). */
class strstreambuf : public streambuf {
public:
    strstreambuf();
    strstreambuf(int n);
    strstreambuf(void *(*a)(long), void (*f)(void *));
    strstreambuf(char *p, int n, char *pstart = 0);
    /* The signed and unsigned overloads let such arrays be passed without a cast. */
    strstreambuf(signed char *p, int n, signed char *pstart = 0);
    strstreambuf(unsigned char *p, int n, unsigned char *pstart = 0);
    virtual ~strstreambuf();

    /* Stores the flag and does nothing else: no memory is released here, and freeze(0) clears it
       again. */
    void freeze(int n = 1) { frozen = n; }
    char *str();
    /* Counts from the start of the array, not from pbase_, so text standing before the put area is
       included. With base_ at 100 and pptr_ at 112 the result is 12. */
    int pcount() const { return (int)(pptr_ - base_); }

    virtual int doallocate();
    virtual int overflow(int c = EOF);
    virtual int underflow();
    virtual long seekoff(long off, ios::seek_dir dir, int mode = ios::in | ios::out);
    virtual streambuf *setbuf(char *p, int n);

protected:
    void init(char *p, int n, char *pstart);
    /* A pair: free_fn has to accept what alloc_fn returns. */
    void *(*alloc_fn)(long);
    void (*free_fn)(void *);
    int unbounded;
    int frozen;
    int alloc_size;
private:
    char *allocate_array(int n);
    void free_array(char *p);
};

/* ios is a virtual base so that this class and istream or ostream can share one stream state in a
   derived stream. */
class strstreambase : virtual public ios {
public:
    strstreambuf *rdbuf() { return &buf; }
protected:
    strstreambase();
    strstreambase(char *p, int n, char *pstart);
    ~strstreambase();
    /* As a member, buf is constructed after the virtual ios base and destroyed before it, so ios
       must not touch it in its own constructor or destructor. */
    strstreambuf buf;
};

class istrstream : public strstreambase, public istream {
public:
    istrstream(char *p);
    istrstream(const char *p);
    istrstream(signed char *p);
    istrstream(const signed char *p);
    istrstream(unsigned char *p);
    istrstream(const unsigned char *p);
    istrstream(char *p, int n);
    istrstream(const char *p, int n);
    istrstream(signed char *p, int n);
    istrstream(const signed char *p, int n);
    istrstream(unsigned char *p, int n);
    istrstream(const unsigned char *p, int n);
    virtual ~istrstream();
    strstreambuf *rdbuf() { return strstreambase::rdbuf(); }
};

class ostrstream : public strstreambase, public ostream {
public:
    ostrstream();
    ostrstream(char *p, int n, int mode = ios::out);
    ostrstream(signed char *p, int n, int mode = ios::out);
    ostrstream(unsigned char *p, int n, int mode = ios::out);
    virtual ~ostrstream();
    char *str() { return buf.str(); }
    int pcount() const { return buf.pcount(); }
    strstreambuf *rdbuf() { return strstreambase::rdbuf(); }
};

/* One strstreambuf serves both directions, so inserted text can be extracted from the same array. */
class strstream : public strstreambase, public iostream {
public:
    strstream();
    strstream(char *p, int n, int mode);
    strstream(signed char *p, int n, int mode);
    strstream(unsigned char *p, int n, int mode);
    virtual ~strstream();
    char *str() { return buf.str(); }
    strstreambuf *rdbuf() { return strstreambase::rdbuf(); }
};

#endif
