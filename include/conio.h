/* Console input and output: keys one at a time, and text straight to the
   screen, bypassing the streams.  An extended key (arrows, function keys,
   ...) is read as two codes: 0 or 0xE0, then its scan code. */
#ifndef _CONIO_H_VX
#define _CONIO_H_VX
#include <_vxdefs.h>

_VX_BEGIN
int _getch(void);
int _getche(void);
int _kbhit(void);
int _ungetch(int c);
int _putch(int c);
int _cputs(const char *text);
/* buffer[0]: the maximum length; the count read goes to buffer[1], the
   characters from buffer[2] on, then NUL.  Returns buffer + 2 (null on
   failure). */
char *_cgets(char *buffer);
int _cprintf(const char *format, ...);
int _cscanf(const char *format, ...);
/* The console writer of the formatting engine: 0, or -1 on failure. */
int __cputs(const char *text, unsigned int length);

#ifdef _VX_LEGACY_NAMES
int getch(void);
int getche(void);
int kbhit(void);
int ungetch(int c);
int putch(int c);
int cputs(const char *text);
char *cgets(char *buffer);
int cprintf(const char *format, ...);
int cscanf(const char *format, ...);
#endif
_VX_END

#endif
