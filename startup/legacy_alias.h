// The unprefixed spellings of the extensions (open, unlink, fileno, ...), as
// programs of this family call them or declare them for themselves: weak
// aliases of the real functions, so that a program that defines one of these
// names keeps its own, and the library's own calls never go through them.
#ifndef VXRT_STARTUP_LEGACY_ALIAS_H
#define VXRT_STARTUP_LEGACY_ALIAS_H

#define VX_LEGACY_ALIAS(name, target) \
    extern "C" __typeof__(target) name __attribute__((weak, alias(#target), copy(target)))

#endif
