// The spellings the C++ support headers use at every language level from
// C++98 on: what a newer level adds (noexcept, override, [[noreturn]],
// deleted members) falls back to its C++98 form or to nothing.
#ifndef _VX_CXX_H
#define _VX_CXX_H

#if __cplusplus >= 201103L
#define _VX_NOEXCEPT noexcept
#define _VX_OVERRIDE override
#define _VX_CONSTEXPR constexpr
#define _VX_DELETED = delete
#else
#define _VX_NOEXCEPT throw()
#define _VX_OVERRIDE
#define _VX_CONSTEXPR
#define _VX_DELETED
#endif
#define _VX_NORETURN __attribute__((__noreturn__))

#endif
