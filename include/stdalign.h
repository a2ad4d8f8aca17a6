/* alignas and alignof.  C++11 has them as keywords. */
#ifndef _STDALIGN_H_VX
#define _STDALIGN_H_VX
#ifndef __cplusplus
#define alignas _Alignas
#define alignof _Alignof
#endif
#define __alignas_is_defined 1
#define __alignof_is_defined 1
#endif
