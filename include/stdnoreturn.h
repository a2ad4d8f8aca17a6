/* noreturn for functions that do not return.  C++ spells it [[noreturn]]. */
#ifndef _STDNORETURN_H_VX
#define _STDNORETURN_H_VX
#ifndef __cplusplus
#define noreturn _Noreturn
#endif
#endif
