// The character table block: classes, upper-case and lower-case maps.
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

#endif
