/* assert: included again, it follows the current setting of NDEBUG. */
#include <_vxdefs.h>

#undef assert
#ifdef NDEBUG
#define assert(ignore) ((void)0)
#else
_VX_BEGIN
/* Prints the failed expression, the file and the line, then aborts. */
void _assert(const char *expr, const char *file, unsigned int line) _VX_NORETURN;
_VX_END
#define assert(expr) ((expr) ? (void)0 : _assert(#expr, __FILE__, __LINE__))
#endif
