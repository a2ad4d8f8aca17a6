// The storage operators' process-wide new-handler, shared by the classic
// set_new_handler and std::set_new_handler, and the operators' debug forms.
#ifndef VXRT_CXXRT_NEW_HANDLER_H
#define VXRT_CXXRT_NEW_HANDLER_H

typedef void (*_NewHandler)(void);

// Installs a new-handler (null allowed); returns the previous one.
_NewHandler set_new_handler(_NewHandler h);
// The handler now installed (null when none).
_NewHandler _GetNewHandler();

void *operator new(unsigned int n, void *place) noexcept;
void *operator new(unsigned int n, const char *file, unsigned int line);
void *operator new(unsigned int n, const char *file, unsigned int line, void *place) noexcept;
void operator delete(void *p, const char *file, unsigned int line) noexcept;

#endif
