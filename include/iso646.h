/* Alternative spellings of operators.  C++ has them as keywords. */
#ifndef _ISO646_H_VX
#define _ISO646_H_VX
#ifndef __cplusplus
#define and    &&
#define and_eq &=
#define bitand &
#define bitor  |
#define compl  ~
#define not    !
#define not_eq !=
#define or     ||
#define or_eq  |=
#define xor    ^
#define xor_eq ^=
#endif
#endif
