/* Open flags of _open, _sopen and _creat (<io.h>). */
#ifndef _FCNTL_H_VX
#define _FCNTL_H_VX

/* Read-only has a bit of its own here and isn't zero, so each access mode can be tested with a
   mask. Creating or emptying a file for writing takes O_WRONLY | O_CREAT | O_TRUNC, which is
   0x0301. */
#define O_WRONLY    0x0001
#define O_RDWR      0x0002
#define O_RDONLY    0x0004
#define O_APPEND    0x0008
#define O_NOINHERIT 0x0080
#define O_CREAT     0x0100
#define O_TRUNC     0x0200
#define O_EXCL      0x0400
#define O_TEXT      0x4000
#define O_BINARY    0x8000

#define _O_WRONLY    O_WRONLY
#define _O_RDWR      O_RDWR
#define _O_RDONLY    O_RDONLY
#define _O_APPEND    O_APPEND
#define _O_NOINHERIT O_NOINHERIT
#define _O_CREAT     O_CREAT
#define _O_TRUNC     O_TRUNC
#define _O_EXCL      O_EXCL
#define _O_TEXT      O_TEXT
#define _O_BINARY    O_BINARY

#endif
