#ifndef _STDLIB_H_VX
#define _STDLIB_H_VX
#include <_vxdefs.h>

#define EXIT_SUCCESS 0
#define EXIT_FAILURE 1
#define RAND_MAX 32767

typedef struct { int quot; int rem; } div_t;
typedef struct { long quot; long rem; } ldiv_t;
typedef int (*_onexit_t)(void);
#define onexit_t _onexit_t

_VX_BEGIN
/* start-up and exit */
void exit(int status) _VX_NORETURN;
int atexit(void (*fn)(void));
_onexit_t _onexit(_onexit_t fn);
void abort(void) _VX_NORETURN;
void _exit(int status) _VX_NORETURN;
extern char **_environ;
extern unsigned char _osmajor, _osminor;
extern unsigned int _osmode, _version;

/* heap */
void *malloc(size_t size);
void free(void *p);
void *calloc(size_t n, size_t size);
void *realloc(void *p, size_t size);
size_t _msize(void *p);
int _heapmin(void);

/* environment */
char *getenv(const char *name);
int _putenv(char *string);
_VX_END

/* ---- floating-point to digits ------------------------------------------ */
_VX_BEGIN
char *_ecvt(double value, int ndigits, int *decpt, int *sign);
char *_fcvt(double value, int ndigits, int *decpt, int *sign);
char *_gcvt(double value, int ndigits, char *buffer);
_VX_END
#ifdef _VX_LEGACY_NAMES
#define ecvt _ecvt
#define fcvt _fcvt
#define gcvt _gcvt
#endif
/* ---- end of floating-point to digits ----------------------------------- */

#ifdef _VX_LEGACY_NAMES
#define environ _environ
#define putenv _putenv
#define onexit _onexit
#endif
#endif
