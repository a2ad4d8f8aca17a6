#ifndef _STDLIB_H_VX
#define _STDLIB_H_VX
#include <_vxdefs.h>

#define EXIT_SUCCESS 0
#define EXIT_FAILURE 1
#define RAND_MAX 32767

typedef struct { int quot; int rem; } div_t;
typedef struct { long quot; long rem; } ldiv_t;
#ifdef _VX_C99_VISIBLE
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wlong-long"
__extension__ typedef struct { long long quot; long long rem; } lldiv_t;
#pragma GCC diagnostic pop
#endif
typedef int (*_onexit_t)(void);

/* The largest number of bytes in a multibyte character of the current locale. */
#define MB_CUR_MAX ((size_t)*_MbCurMax)
#ifdef _VX_LEGACY_NAMES
#define onexit_t _onexit_t
#endif

_VX_BEGIN
/* start-up and exit */
void exit(int status) _VX_NORETURN;
int atexit(void (*fn)(void));
_onexit_t _onexit(_onexit_t fn);
void abort(void) _VX_NORETURN;
void _exit(int status) _VX_NORETURN;
#ifdef _VX_C99_VISIBLE
/* Ends the process at once, as _exit does. */
void _Exit(int status) _VX_NORETURN;
#endif
#ifdef _VX_C11_VISIBLE
/* A second exit list, run by quick_exit alone (last registered first, at
   most 32), which then ends the process as _exit does. */
int at_quick_exit(void (*fn)(void));
void quick_exit(int status) _VX_NORETURN;
#endif
extern char **_environ;
extern unsigned char _osmajor, _osminor;
extern unsigned int _osmode, _version;

/* heap */
void *(malloc)(size_t size);
void (free)(void *p);
void *(calloc)(size_t n, size_t size);
void *(realloc)(void *p, size_t size);
size_t _msize(void *p);
int (_heapmin)(void);
#ifdef _VX_C11_VISIBLE
/* A block whose address is a multiple of align (a power of two); free
   releases it. */
void *aligned_alloc(size_t align, size_t size);
#endif
#if defined(_VX_POSIX_VISIBLE) && _VX_POSIX_LEVEL >= 200112L
int posix_memalign(void **out, size_t align, size_t size);
#endif

/* multibyte characters */
extern unsigned char *_MbCurMax;
int mblen(const char *s, size_t n);
int mbtowc(wchar_t *wc, const char *s, size_t n);
int wctomb(char *s, wchar_t wc);
size_t mbstowcs(wchar_t *dst, const char *src, size_t n);
size_t wcstombs(char *dst, const wchar_t *src, size_t n);

/* path names */
#define _MAX_PATH  260
#define _MAX_DRIVE 3
#define _MAX_DIR   256
#define _MAX_FNAME 256
#define _MAX_EXT   256
char *_fullpath(char *buffer, const char *path, size_t size);
void _splitpath(const char *path, char *drive, char *dir, char *fname, char *ext);
void _makepath(char *path, const char *drive, const char *dir, const char *fname,
               const char *ext);
void _searchenv(const char *file, const char *var, char *result);

/* environment */
char *getenv(const char *name);
int _putenv(char *string);

/* integers to text (base 2 to 36) */
char *_itoa(int value, char *buf, int base);
char *_ltoa(long value, char *buf, int base);
char *_ultoa(unsigned long value, char *buf, int base);

/* the handle the library writes its messages to (2 by default) */
int _set_crt_msg_handle(int handle);
_VX_END

/* ---- floating-point to digits ------------------------------------------ */
_VX_BEGIN
char *_ecvt(double value, int ndigits, int *decpt, int *sign);
char *_fcvt(double value, int ndigits, int *decpt, int *sign);
char *_gcvt(double value, int ndigits, char *buffer);
_VX_END
_VX_BEGIN
#ifdef _VX_LEGACY_NAMES
char *ecvt(double value, int ndigits, int *decpt, int *sign);
char *fcvt(double value, int ndigits, int *decpt, int *sign);
char *gcvt(double value, int ndigits, char *buffer);
#endif
_VX_END
/* ---- end of floating-point to digits ----------------------------------- */

/* ---- text to number ---------------------------------------------------
   strtod and atof read no INF/NAN words; _strtodieee, _atofieee, strtold
   and _atold do. */
_VX_BEGIN
double strtod(const char *s, char **end);
double _strtodieee(const char *s, char **end);
double atof(const char *s);
double _atofieee(const char *s);
long double strtold(const char *s, char **end);
long double _atold(const char *s);
long strtol(const char *s, char **end, int base);
unsigned long strtoul(const char *s, char **end, int base);
int atoi(const char *s);
long atol(const char *s);
_VX_END
/* The 64-bit and float conversions: strtoll and strtoull follow strtol's
   rules (bad base: errno EDOM), strtof reads as strtold does (INF and NAN
   words, no hexadecimal form) and rounds once to float. */
#ifdef _VX_C99_VISIBLE
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wlong-long"
_VX_BEGIN
__extension__ long long strtoll(const char *s, char **end, int base);
__extension__ unsigned long long strtoull(const char *s, char **end, int base);
__extension__ long long atoll(const char *s);
float strtof(const char *s, char **end);
_VX_END
#pragma GCC diagnostic pop
#endif
/* ---- end of text to number --------------------------------------------- */

/* ---- sorting, searching, pseudo-random numbers, integer helpers -------- */
_VX_BEGIN
void qsort(void *base, size_t count, size_t size, int (*compare)(const void *, const void *));
void *bsearch(const void *key, const void *base, size_t count, size_t size,
              int (*compare)(const void *, const void *));
int rand(void);
void srand(unsigned int seed);
int abs(int value);
long labs(long value);
div_t div(int numerator, int denominator);
ldiv_t ldiv(long numerator, long denominator);
#ifdef _VX_C99_VISIBLE
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wlong-long"
__extension__ long long llabs(long long value);
__extension__ lldiv_t lldiv(long long numerator, long long denominator);
#pragma GCC diagnostic pop
#endif
unsigned int _rotl(unsigned int value, int count);
unsigned int _rotr(unsigned int value, int count);
unsigned long _lrotl(unsigned long value, int count);
unsigned long _lrotr(unsigned long value, int count);

/* bsearch is defined here: in optimised code it is expanded in place, so
   that the comparison can be too; the library's one out-of-line copy is
   made from the same text (_VX_BSEARCH_DEFINE). */
#if defined(_VX_BSEARCH_DEFINE)
#define _VX_BSEARCH_SPEC
#elif defined(__OPTIMIZE__) && !defined(__NO_INLINE__) && !defined(_VX_NO_INLINE_BSEARCH)
#define _VX_BSEARCH_SPEC extern __inline__ __attribute__((__gnu_inline__))
#endif
#ifdef _VX_BSEARCH_SPEC
/* A halving search that keeps a pointer to the middle of the remaining
   count elements: left by (count + 2) / 4 elements to the middle of the
   lower half, right by (count + 3) / 4 to the middle of the upper half. */
_VX_BSEARCH_SPEC void *
bsearch(const void *key, const void *base, size_t count, size_t size,
        int (*compare)(const void *, const void *)) {
    const char *mid = (const char *)base + (count / 2) * size;
    while (count > 0) {
        int c = (*compare)(key, mid);
        if (c == 0) return (void *)mid;
        if (c < 0) {
            mid -= ((count + 2) / 4) * size;
            count /= 2;
        } else {
            mid += ((count + 3) / 4) * size;
            count = (count - 1) / 2;
        }
    }
    return NULL;
}
#undef _VX_BSEARCH_SPEC
#endif
_VX_END
/* ---- end of sorting, searching, pseudo-random numbers, integer helpers - */

/* ---- running a command ------------------------------------------------- */
_VX_BEGIN
int system(const char *command);
_VX_END
/* ---- end of running a command ------------------------------------------ */

_VX_BEGIN
#if defined(_VX_XOPEN_VISIBLE) || defined(_VX_LEGACY_NAMES)
int putenv(char *string);
#endif
#ifdef _VX_LEGACY_NAMES
#define environ _environ
_onexit_t onexit(_onexit_t fn);
char *itoa(int value, char *buf, int base);
char *ltoa(long value, char *buf, int base);
char *ultoa(unsigned long value, char *buf, int base);
#endif
_VX_END
/* The debug-heap mode maps the heap calls to the debug heap (<malloc.h>). */
#ifdef _VX_DEBUG_HEAP
#include <malloc.h>
#endif

/* ---- POSIX additions -------------------------------------------------- */
#ifdef _VX_POSIX_VISIBLE
_VX_BEGIN
int setenv(const char *name, const char *value, int overwrite);
int unsetenv(const char *name);
int mkstemp(char *name_template);
int mkstemps(char *name_template, int suffix_length);
char *mkdtemp(char *name_template);
/* The absolute Linux name with every link resolved ("/home/u/f", never the
   runtime's "C:\home\u\f" form). */
char *realpath(const char *path, char *resolved);
int clearenv(void);
long random(void);
void srandom(unsigned int seed);
char *initstate(unsigned int seed, char *state, size_t size);
char *setstate(char *state);
double drand48(void);
double erand48(unsigned short xsubi[3]);
long lrand48(void);
long nrand48(unsigned short xsubi[3]);
long mrand48(void);
long jrand48(unsigned short xsubi[3]);
void srand48(long seed);
unsigned short *seed48(unsigned short seed[3]);
void lcong48(unsigned short param[7]);
_VX_END
#endif
/* ---- end of POSIX additions ------------------------------------------- */
#endif
