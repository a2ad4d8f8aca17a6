// The storage operators' process-wide new-handler, shared by the classic
// set_new_handler and std::set_new_handler, the storage rule, and the
// operators' debug forms.
#ifndef VXRT_CXXRT_NEW_HANDLER_H
#define VXRT_CXXRT_NEW_HANDLER_H

typedef void (*_NewHandler)(void);

// Installs a new-handler (null allowed); returns the previous one.
_NewHandler set_new_handler(_NewHandler h);
// The handler now installed (null when none).
_NewHandler _GetNewHandler();

// The program's storage rule, told by the address of a symbol the link
// defines (the address, not a value, so that the driver can set it with
// --defsym): none or 1, the classic rule (null after one call of the
// new-handler); 2, the standard rule (the handler is called until storage
// is found; std::bad_alloc when no handler is set).  The standard C++
// library's headers refer to the symbol, which pulls in the object that
// sets it to 2 unless the program's link has set it (-vxnew=classic
// defines it as 1, -vxnew=standard asks for that object).
extern "C" char _VxNewRule[] __attribute__((weak));
inline bool _VxNewThrows() { return (unsigned long)_VxNewRule == 2; }

// Storage for operator new under the program's rule: n bytes (0 taken as
// 1), at a multiple of align when align is not 0 (then released with
// _VxDeleteAligned).
void *_VxNew(unsigned int n, unsigned int align);
void _VxDeleteAligned(void *p);
// Throws std::bad_alloc: with the standard rule's object (new_rule.cpp), so
// that a program under the classic rule does not take the exception
// runtime with the storage operators.
void _VxThrowBadAlloc() __attribute__((weak, noreturn));

void *operator new(unsigned int n, void *place) noexcept;
void *operator new(unsigned int n, const char *file, unsigned int line);
void *operator new(unsigned int n, const char *file, unsigned int line, void *place) noexcept;
void operator delete(void *p, const char *file, unsigned int line) noexcept;

#endif
