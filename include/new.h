/* new.h: the storage operators' classic declarations.
 *
 * operator new returns null when the heap has no room (after one call of
 * the new-handler, when one is set); it does not throw.  The placement
 * forms return their place.  The debug forms take the source file and line
 * of the request. */
#ifndef _VX_NEW_H
#define _VX_NEW_H

#include <stddef.h>
#include <_vxcxx.h>

#if defined(__has_include)
#if __has_include(<new>)
#include <new>
#define _VX_PLACEMENT_NEW
#endif
#endif

typedef void (*new_handler)(void);

/* Installs the new-handler (null: none) and returns the previous one.  The
 * handler is the same one std::set_new_handler installs. */
new_handler set_new_handler(new_handler handler);

#ifndef _VX_PLACEMENT_NEW
#define _VX_PLACEMENT_NEW
inline void *operator new(size_t, void *place) _VX_NOEXCEPT { return place; }
inline void *operator new[](size_t, void *place) _VX_NOEXCEPT { return place; }
inline void operator delete(void *, void *) _VX_NOEXCEPT {}
inline void operator delete[](void *, void *) _VX_NOEXCEPT {}
#endif

void *operator new(size_t size, const char *file, size_t line);
void *operator new(size_t size, const char *file, size_t line, void *place) _VX_NOEXCEPT;
void operator delete(void *block, const char *file, size_t line) _VX_NOEXCEPT;

#endif
