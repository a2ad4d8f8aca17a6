// Character classes as the numeric conversions and the input engine read
// them: white space from _ctype, digits and letters from the numeric class
// table (which a locale may set apart from _ctype).
#ifndef VXRT_FORMAT_SCAN_CHARS_H
#define VXRT_FORMAT_SCAN_CHARS_H

#include "text/ctype_table.h"
#include "startup/startup.h"

inline bool _ScanIsSpace(unsigned c) { return _ParseHas(_ctype, c, CT_SPACE); }
inline bool _ScanIsDigit(unsigned c) { return _ParseHas(_NumCtype, c, CT_DIGIT); }
inline bool _ScanIsXDigit(unsigned c) { return _ParseHas(_NumCtype, c, CT_XDIGIT); }
inline bool _ScanIsLetter(unsigned c) { return _ParseHas(_NumCtype, c, CT_ALPHA); }
inline unsigned _ScanLower(unsigned c) { return _NumCtype[CT_LOWER_MAP + c]; }

#endif
