// Word-at-a-time helpers of the string and memory functions.  Reads through
// the aligned type only ever touch aligned words, so they never cross a page
// boundary that the bytes themselves would not cross; the unaligned type is
// for loads and stores that stay inside a block the caller owns.
#ifndef VXRT_TEXT_STRING_WORD_H
#define VXRT_TEXT_STRING_WORD_H

#include <stddef.h>

namespace strword {

typedef unsigned int Word __attribute__((__may_alias__));
typedef unsigned int UWord __attribute__((__may_alias__, __aligned__(1)));

const unsigned kOnes = 0x01010101u;
const unsigned kHighs = 0x80808080u;

// Nonzero when some byte of w is 0.  The lowest set bit always marks the
// first zero byte (bits above it may be false marks from the borrow).
inline unsigned ZeroBytes(unsigned w) { return (w - kOnes) & ~w & kHighs; }

// Index (0-3) of the byte marked by the lowest bit of a ZeroBytes mask.
inline unsigned FirstMarked(unsigned mask) { return (unsigned)__builtin_ctz(mask) >> 3; }

// ZeroBytes without the final mask, for testing two words with one mask.
inline unsigned ZeroBits(unsigned w) { return (w - kOnes) & ~w; }

inline bool Aligned(const void *p) { return ((unsigned long)p & 3) == 0; }

// Scans read aligned 8-byte blocks (two words) once they reach one: a block
// never straddles a page either.
inline bool InBlock(const void *p) { return ((unsigned long)p & 4) != 0; }

inline unsigned Load(const void *p) { return *(const UWord *)p; }
inline void Store(void *p, unsigned w) { *(UWord *)p = w; }

} // namespace strword

#endif
