// The spellings of try and catch in code that builds with and without
// -fno-exceptions.
#ifndef _VX_BITS_EXCEPTION_DEFINES_H
#define _VX_BITS_EXCEPTION_DEFINES_H

#if !__cpp_exceptions
#define __try if (true)
#define __catch(X) if (false)
#define __throw_exception_again
#else
#define __try try
#define __catch(X) catch (X)
#define __throw_exception_again throw
#endif

#endif
