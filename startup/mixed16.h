// The entry points of the library's 16-bit side, as they stand on a host
// without 16-bit code: the profiling hooks, the address conversions, the
// 32-to-16-bit call path and the demangler's identifier entry points.
#ifndef VXRT_STARTUP_MIXED16_H
#define VXRT_STARTUP_MIXED16_H

extern "C" {
// Eight bytes for compiled code; the library does not touch them.
extern unsigned char __fac[8];

// Profiling hooks: they do nothing.  The throw and unwind hooks of 32-bit
// code belong to exception handling (cxxrt/frame_eh.h).
void _ProfileHook16(void);
void _ProfileThrow16(void);
void _ProfileUnwind16(void);
void _ProfileHook32(void);
void _ProfileHookVarArgs32(...);

// Flat address to 16:16 (selector in the high half) and back; every
// conversion in the library goes through these.
unsigned long __FlatToSel(const void *flat);
void *__SelToFlat(unsigned long far16);

// The prolog of a function that calls a 16-bit service: its own argument
// bytes and the stack the service needs.  Nothing to do here (see mixed16.cpp).
void __KTWThunkProlog(unsigned long arg_bytes, unsigned long stack_bytes);
// Calls routine with the arg_bytes bytes of arguments that follow and
// returns its 16-bit result (ax) zero-extended.
unsigned long __KTW3216(void *routine, unsigned long arg_bytes, ...);

// The demangler's identifier entry points for callers of the 16-bit side:
// the callee removes the arguments (12, 8, 4 and 4 bytes).
int __attribute__((stdcall)) DEMANGLEID(const unsigned char *counted, char *buffer, unsigned long size);
int __attribute__((stdcall)) MANGLEID(void *a, void *b);
int __attribute__((stdcall)) INITDEMANGLEID(void *a);
int __attribute__((stdcall)) INITMANGLEID(void *a);
}

#endif
