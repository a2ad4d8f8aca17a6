// The decimal-point character read by the numeric conversions and the
// input engine.
#include "format/scan.h"

// The first character of the current locale's decimal-point string.  The
// built-in locale's "." serves until locale data can be made current.
char _DecimalPoint() { return '.'; }
