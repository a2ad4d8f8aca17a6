/* Stream buffers over C streams: stdiobuf and stdiostream. */
#ifndef _STDIOSTR_H_VX
#define _STDIOSTR_H_VX
#include <iostream.h>
#include <stdio.h>

/* Passes characters one at a time to and from a FILE. */
class stdiobuf : public streambuf {
public:
    stdiobuf(FILE *f);
    virtual ~stdiobuf();
    FILE *stdiofile() { return file; }

    virtual int overflow(int c = EOF);
    virtual int underflow();
    virtual int pbackfail(int c);
    virtual int sync();
    virtual long seekoff(long off, ios::seek_dir dir, int mode = ios::in | ios::out);

protected:
    FILE *file;
    int last_dir;   /* 1 after reading, 2 after writing */
    char one_char;
private:
    void give_back();
};

class stdiostream : public ios {
public:
    stdiostream(FILE *f);
    ~stdiostream();
    stdiobuf *rdbuf() { return &buf; }
private:
    stdiobuf buf;
};

#endif
