// The special values read by the conversions and the stream classes.
#include "format/format.h"

extern "C" {
extern const double _infinity = __builtin_inf();
extern const double _dposqnan = __builtin_nan("");
extern const float _fposinfi = __builtin_inff();
extern const float _fposqnan = __builtin_nanf("");
extern const long double _ldposinfi = __builtin_infl();
extern const long double _ldposqnan = __builtin_nanl("");
}
