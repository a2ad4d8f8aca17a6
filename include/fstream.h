/* File streams: filebuf over handles, and ifstream, ofstream, fstream. */
#ifndef _FSTREAM_H_VX
#define _FSTREAM_H_VX
#include <iostream.h>

class filebuf : public streambuf {
public:
    static int openprot;   /* 0x180: readable and writable */

    filebuf();
    filebuf(int fd);
    filebuf(int fd, char *p, int len);
    virtual ~filebuf();

    /* The default for prot is evaluated at each call, so assigning to openprot changes the
       permissions of later calls that leave the argument out. */
    filebuf *open(const char *name, int mode, int prot = filebuf::openprot);
    filebuf *attach(int fd);
    filebuf *close();
    int is_open() const { return opened; }
    int fd() const { return opened ? fd_ : EOF; }
    /* 2 writing, 1 reading, 0 idle. */
    int last_op() const { return pptr_ ? 2 : gptr_ ? 1 : 0; }

    virtual int overflow(int c = EOF);
    virtual int underflow();
    virtual int sync();
    virtual long seekoff(long off, ios::seek_dir dir, int mode = ios::in | ios::out);
    /* This declaration hides the other setbuf overloads of streambuf, so those for unsigned char
       and for three arguments need a streambuf pointer or reference to be reached. */
    virtual streambuf *setbuf(char *p, int len);

protected:
    int fd_;
    int mode;
    char opened;
    long file_pos;
    char *read_start;
    char one_char;
private:
    int handle_mode(int h);
};

/* ios is a virtual base, so the file part and the istream or ostream part of a derived stream
   share one state and one buffer pointer. That base is constructed before buf, so the ios
   constructor can't use the file buffer yet. */
class fstreambase : virtual public ios {
public:
    fstreambase();
    fstreambase(const char *name, int mode, int prot = filebuf::openprot);
    fstreambase(int fd);
    fstreambase(int fd, char *p, int len);
    ~fstreambase();

    void open(const char *name, int mode, int prot = filebuf::openprot);
    void attach(int fd);
    void close();
    void setbuf(char *p, int len);
    /* Hides ios::rdbuf and gives the embedded filebuf with its full type. The pointer is valid
       only as long as the stream object lives. */
    filebuf *rdbuf() { return &buf; }
    int is_open() const { return buf.is_open(); }

protected:
    void verify(int ok);
    filebuf buf;
};

class ifstream : public fstreambase, public istream {
public:
    ifstream();
    ifstream(const char *name, int mode = ios::in, int prot = filebuf::openprot);
    ifstream(int fd);
    ifstream(int fd, char *p, int len);
    virtual ~ifstream();
    /* Hides the fstreambase version to supply ios::in as the default mode. */
    void open(const char *name, int mode = ios::in, int prot = filebuf::openprot);
    filebuf *rdbuf() { return fstreambase::rdbuf(); }
};

class ofstream : public fstreambase, public ostream {
public:
    ofstream();
    ofstream(const char *name, int mode = ios::out, int prot = filebuf::openprot);
    ofstream(int fd);
    ofstream(int fd, char *p, int len);
    virtual ~ofstream();
    void open(const char *name, int mode = ios::out, int prot = filebuf::openprot);
    filebuf *rdbuf() { return fstreambase::rdbuf(); }
};

class fstream : public fstreambase, public iostream {
public:
    fstream();
    fstream(const char *name, int mode, int prot = filebuf::openprot);
    fstream(int fd);
    fstream(int fd, char *p, int len);
    virtual ~fstream();
    /* Has no default mode: the caller must choose the directions, for example ios::in | ios::out,
       which is 0x03. */
    void open(const char *name, int mode, int prot = filebuf::openprot);
    filebuf *rdbuf() { return fstreambase::rdbuf(); }
};

#endif
