#ifndef _STDIO_H_VX
#define _STDIO_H_VX
#include <_vxdefs.h>
#include <stdarg.h>

/* The stream control block.  Its layout is fixed: the getc/putc fast paths
   below and other modules read it directly. */
typedef struct _FILE {
    unsigned char *cur;          /* next byte in the buffer */
    unsigned int   count;        /* unread bytes after reading; waiting bytes after writing */
    unsigned int   state;        /* 1 end-of-file indicator, 2 error indicator */
    unsigned int   bufsize;      /* 0 when unbuffered */
    int            unget_count;  /* characters pushed back, 0 to 2 */
    int            put_char;     /* the character putc is writing */
    unsigned char  unget_buf[2]; /* pushed-back characters; the last pushed is read first */
    unsigned char  last_op;      /* 0 nothing yet, 1 read, 2 write, 4 neither */
    unsigned char  _pad0;
    unsigned int   handle;       /* host handle, or the memory file's record */
    struct _FILE  *next;
    struct _FILE  *prev;
    char          *dd_name;      /* the dd name opened under (owned), or null */
    char          *file_name;    /* the file name (owned) */
    unsigned char  text;         /* 1 text mode, 0 binary */
    unsigned char  kind;         /* 0 handle file, 1 memory file, 3 undecided */
    short          held_byte;    /* a byte taken from the file but not delivered, or -1 */
    unsigned int   open_mode;    /* 1 read, 2 write, 4 append, 8 update */
    unsigned char *readahead;    /* 8192-byte read-ahead block (handle files) */
    unsigned int   buf_mode;     /* _IOFBF, _IOLBF or _IONBF */
    unsigned int   flags;        /* SF_... */
    unsigned int   file_pos;     /* host position recorded at opening and by append writes */
    unsigned char *buf_base;     /* start of the buffer, or null */
    void          *mem_block;    /* memory files: block holding the current position */
    unsigned int   mem_offset;   /* memory files: offset in that block */
    unsigned int   _reserved1;
    unsigned char  _reserved2;
} FILE;

/* A file position: the position for a handle stream; the storage block and
   the offset in it for a memory file. */
typedef struct { long _pos; long _off; } fpos_t;

#define _IOFBF 1
#define _IOLBF 2
#define _IONBF 3
#define BUFSIZ 4096
#define EOF (-1)
#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2
#define FILENAME_MAX 260
#define FOPEN_MAX 20
#define L_tmpnam 260
#define TMP_MAX 100000

_VX_BEGIN
extern FILE *stdin;
extern FILE *stdout;
extern FILE *stderr;
/* ISO C has the standard streams as macros; these name the objects. */
#define stdin  stdin
#define stdout stdout
#define stderr stderr

int fflush(FILE *stream);
int _flushall(void);
int _fcloseall(void);
int setvbuf(FILE *stream, char *buf, int mode, size_t size);
void setbuf(FILE *stream, char *buf);
int _fileno(FILE *stream);

void perror(const char *s);
_VX_END

/* ---- formatted output -------------------------------------------------
   The ieee forms print infinities and NaNs as words and accept %F; the
   _ansi and plain forms make no special-value test. */
_VX_BEGIN
int printf(const char *format, ...);
int fprintf(FILE *stream, const char *format, ...);
int sprintf(char *buffer, const char *format, ...);
int vprintf(const char *format, va_list args);
int vfprintf(FILE *stream, const char *format, va_list args);
int vsprintf(char *buffer, const char *format, va_list args);
/* bounded forms: the length sprintf would give; size 0 writes nothing */
int snprintf(char *buffer, size_t size, const char *format, ...);
int vsnprintf(char *buffer, size_t size, const char *format, va_list args);
int _printfieee(const char *format, ...);
int _printf_ansi(const char *format, ...);
int _fprintfieee(FILE *stream, const char *format, ...);
int _fprintf_ansi(FILE *stream, const char *format, ...);
int _sprintfieee(char *buffer, const char *format, ...);
int _sprintf_ansi(char *buffer, const char *format, ...);
int _vprintfieee(const char *format, va_list args);
int _vfprintfieee(FILE *stream, const char *format, va_list args);
int _vsprintfieee(char *buffer, const char *format, va_list args);
_VX_END
/* ---- end of formatted output ------------------------------------------ */

/* ---- formatted input --------------------------------------------------
   The ieee forms read INF/NAN words and accept %F; the _ansi and plain forms
   do not. */
_VX_BEGIN
int scanf(const char *format, ...);
int _scanfieee(const char *format, ...);
int _scanf_ansi(const char *format, ...);
int fscanf(FILE *stream, const char *format, ...);
int _fscanfieee(FILE *stream, const char *format, ...);
int _fscanf_ansi(FILE *stream, const char *format, ...);
int sscanf(const char *s, const char *format, ...);
int _sscanfieee(const char *s, const char *format, ...);
int _sscanf_ansi(const char *s, const char *format, ...);
_VX_END
#ifdef _VX_C99_VISIBLE
_VX_BEGIN
/* the plain forms over an argument list */
int vscanf(const char *format, va_list args);
int vfscanf(FILE *stream, const char *format, va_list args);
int vsscanf(const char *s, const char *format, va_list args);
_VX_END
#endif
/* ---- end of formatted input -------------------------------------------- */

_VX_BEGIN
#if defined(_VX_POSIX_VISIBLE) || defined(_VX_LEGACY_NAMES)
int fileno(FILE *stream);
#endif
#ifdef _VX_LEGACY_NAMES
int flushall(void);
int fcloseall(void);
#endif
_VX_END

/* ---- streams: opening, reading, writing, positioning ---------------- */
_VX_BEGIN
FILE *fopen(const char *name, const char *mode);
FILE *freopen(const char *name, const char *mode, FILE *stream);
FILE *_fdopen(int handle, const char *mode);
int fclose(FILE *stream);
int fgetc(FILE *stream);
int getc(FILE *stream);
int getchar(void);
int _fgetchar(void);
int fputc(int c, FILE *stream);
int putc(int c, FILE *stream);
int putchar(int c);
int _fputchar(int c);
size_t fread(void *buffer, size_t size, size_t n, FILE *stream);
size_t fwrite(const void *data, size_t size, size_t n, FILE *stream);
char *fgets(char *buffer, int size, FILE *stream);
char *gets(char *buffer);
int fputs(const char *s, FILE *stream);
int puts(const char *s);
int ungetc(int c, FILE *stream);
int feof(FILE *stream);
int ferror(FILE *stream);
void clearerr(FILE *stream);
long ftell(FILE *stream);
int fgetpos(FILE *stream, fpos_t *pos);
int fseek(FILE *stream, long offset, int origin);
int fsetpos(FILE *stream, const fpos_t *pos);
void rewind(FILE *stream);
FILE *tmpfile(void);
char *tmpnam(char *buffer);
char *_tempnam(char *dir, char *prefix);
int _rmtmp(void);
int remove(const char *path);
int rename(const char *old_name, const char *new_name);
_VX_END

/* The fast paths read and write the buffer directly: getc while reading
   with bytes in the buffer and nothing pushed back, putc while writing with
   room in the buffer and a character other than a new-line; everything else
   (a null stream too) goes to the out-of-line forms. */
#define getc(f) \
    (((f) && (f)->last_op == 1 && (f)->unget_count == 0 && (f)->count != 0) \
         ? ((f)->count--, (int)*(f)->cur++) : fgetc(f))
#define putc(c, f) \
    ((f) && (unsigned char)((f)->put_char = (c)) != '\n' && (f)->last_op == 2 && \
             (f)->count < (f)->bufsize \
         ? ((f)->count++, (int)(*(f)->cur++ = (unsigned char)(f)->put_char)) \
         : fputc((f) ? (f)->put_char : (c), (f)))
#define getchar() getc(stdin)
#define putchar(c) putc((c), stdout)

_VX_BEGIN
#if defined(_VX_POSIX_VISIBLE) || defined(_VX_LEGACY_NAMES)
FILE *fdopen(int handle, const char *mode);
#endif
#if defined(_VX_XOPEN_VISIBLE) || defined(_VX_LEGACY_NAMES)
char *tempnam(char *dir, char *prefix);
#endif
#ifdef _VX_LEGACY_NAMES
int fgetchar(void);
int fputchar(int c);
int rmtmp(void);
#endif
_VX_END
/* ---- end of streams ------------------------------------------------- */

/* ---- POSIX additions -------------------------------------------------- */
#ifdef _VX_POSIX_VISIBLE
#include <sys/types.h>
_VX_BEGIN
int fseeko(FILE *stream, off_t offset, int origin);
off_t ftello(FILE *stream);
ssize_t getdelim(char **line, size_t *size, int delim, FILE *stream);
ssize_t getline(char **line, size_t *size, FILE *stream);
int dprintf(int handle, const char *format, ...);
int vdprintf(int handle, const char *format, va_list args);
/* Streams over memory: the contents go back to buf (or *ptr and *size)
   at each flush and at close. */
FILE *fmemopen(void *buf, size_t size, const char *mode);
FILE *open_memstream(char **ptr, size_t *size);
/* The command runs under /bin/sh; the stream is binary. */
FILE *popen(const char *command, const char *mode);
int pclose(FILE *stream);
_VX_END
#endif
#if defined(_VX_GNU_VISIBLE) || defined(_VX_DEFAULT_SOURCE)
_VX_BEGIN
int asprintf(char **out, const char *format, ...);
int vasprintf(char **out, const char *format, va_list args);
_VX_END
#endif
/* ---- end of POSIX additions ------------------------------------------- */
#endif
