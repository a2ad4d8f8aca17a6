/* The boolean type and its values.  C++ has them built in. */
#ifndef _STDBOOL_H_VX
#define _STDBOOL_H_VX
#ifndef __cplusplus
#define bool  _Bool
#define true  1
#define false 0
#endif
#define __bool_true_false_are_defined 1
#endif
