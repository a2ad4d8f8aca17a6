/* assert: included again, it follows the current setting of NDEBUG. */
#define _VX_VISIBILITY_ONLY
#include <_vxdefs.h>
#undef _VX_VISIBILITY_ONLY

#if defined(_VX_C11_VISIBLE) && !defined(__cplusplus) && !defined(static_assert)
#define static_assert _Static_assert
#endif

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
