// The character table block: classes, upper-case and lower-case maps, and the
// process-wide pointers through which classification, case mapping, the
// numeric conversions and the multibyte functions read the current tables.
// Start-up builds the block; setlocale may point these elsewhere.
#ifndef VXRT_TEXT_CTYPE_TABLE_H
#define VXRT_TEXT_CTYPE_TABLE_H

// Class bits.
enum {
    CT_XDIGIT = 0x001, CT_DIGIT = 0x002, CT_BLANK = 0x004, CT_SPACE = 0x008,
    CT_PUNCT = 0x010, CT_CNTRL = 0x020, CT_LOWER = 0x040, CT_UPPER = 0x080,
    CT_ALPHA = 0x100
};

// Offsets, in entries from the class entry of character 0.
enum { CT_UPPER_MAP = 257, CT_LOWER_MAP = 514, CT_BLOCK_ENTRIES = 771 };

extern "C" const unsigned short _CtypeCTable[129];   // EOF, then 0..127
extern "C" unsigned short *_ctype;                  // class entry of character 0

// The numeric conversions' class table (same layout; start-up points it at
// the block _ctype points at).
extern const unsigned short *_NumCtype;

// The largest number of bytes in a multibyte character of the current locale
// (1 or 2).  The pointer starts at the built-in byte, 2; setlocale replaces it.
extern "C" unsigned char *_MbCurMax;

// The lead-byte test: 1 when b opens a double-byte character, 0 when it does
// not (always 0 with a multibyte maximum of 1), -1 when the maximum is 2 but
// the host gave no lead-byte ranges.
int _IsLeadByte(unsigned char b);

// Whether byte c of a string being parsed has one of the class bits in table
// t.  The terminating NUL ends every parse whatever the table says: a table
// can be repointed by a program, and a NUL with the space or digit class
// would walk a parser off the end of its string.
inline bool _ParseHas(const unsigned short *t, unsigned c, unsigned bits) {
    return c != 0 && (t[c] & bits) != 0;
}

// The lower-case mapping of byte c as the case-insensitive comparisons use it:
// the table entry taken as a signed 16-bit value.
inline int _LowerOf(unsigned char c) { return (short)_ctype[CT_LOWER_MAP + c]; }

#endif
