// <fenv.h>: the rounding direction and exception flags of the unit's
// control and status words.
#include <fenv.h>
#include <float.h>

namespace {

inline unsigned short GetCW() { unsigned short cw; __asm__ volatile("fnstcw %0" : "=m"(cw)); return cw; }
inline void SetCW(unsigned short cw) { __asm__ volatile("fldcw %0" : : "m"(cw)); }
inline unsigned short GetSW() { unsigned short sw; __asm__ volatile("fnstsw %0" : "=m"(sw)); return sw; }
inline void StoreEnv(fenv_t *e) { __asm__ volatile("fnstenv %0" : "=m"(*e)); }
inline void LoadEnv(const fenv_t *e) { __asm__ volatile("fldenv %0" : : "m"(*e)); }

// An exception flag whose exception is unmasked cannot rest in the status
// word: the unit would trap at the program's next floating-point
// instruction.  Flags are therefore set only for masked exceptions.
void SetFlags(unsigned flags) {
    fenv_t e;
    StoreEnv(&e);                       // also masks every exception
    e.__status = (unsigned short)(e.__status | (flags & e.__control & FE_ALL_EXCEPT));
    LoadEnv(&e);
}

} // namespace

extern "C" {

int feclearexcept(int excepts) {
    excepts &= FE_ALL_EXCEPT;   // other bits name no exception here
    if (!(GetSW() & excepts)) return 0;
    fenv_t e;
    StoreEnv(&e);
    // clearing the last flag also clears the summary and stack-fault bits
    e.__status = (unsigned short)(e.__status & ~excepts);
    if (!(e.__status & 0x3F)) e.__status &= (unsigned short)~0xC0;
    LoadEnv(&e);
    return 0;
}

int fetestexcept(int excepts) { return GetSW() & excepts & FE_ALL_EXCEPT; }

int fegetexceptflag(fexcept_t *flagp, int excepts) {
    excepts &= FE_ALL_EXCEPT;   // other bits name no exception here
    *flagp = (fexcept_t)(GetSW() & excepts);
    return 0;
}

int fesetexceptflag(const fexcept_t *flagp, int excepts) {
    excepts &= FE_ALL_EXCEPT;   // other bits name no exception here
    feclearexcept(excepts & ~*flagp);
    SetFlags(*flagp & excepts);
    return 0;
}

// Each exception is raised by an operation that raises it, in the order
// invalid, zero divide, overflow, underflow, inexact: an unmasked one traps
// as the operation would.
int feraiseexcept(int excepts) {
    excepts &= FE_ALL_EXCEPT;   // other bits name no exception here
    volatile long double a = 0.0L, big = LDBL_MAX, tiny = LDBL_MIN, one = 1.0L, three = 3.0L;
    volatile long double r;
    if (excepts & FE_INVALID) r = a / a;
    if (excepts & FE_DIVBYZERO) r = one / a;
    if (excepts & FE_OVERFLOW) r = big * big;
    if (excepts & FE_UNDERFLOW) r = tiny * tiny;
    if (excepts & FE_INEXACT) r = one / three;
    (void)r;
    __asm__ volatile("fwait");
    return 0;
}

int fegetround(void) { return GetCW() & 0xC00; }

int fesetround(int round) {
    if (round & ~0xC00) return -1;
    SetCW((unsigned short)((GetCW() & ~0xC00) | round));
    return 0;
}

int fegetenv(fenv_t *envp) {
    StoreEnv(envp);
    LoadEnv(envp);                      // fnstenv masked every exception
    return 0;
}

int feholdexcept(fenv_t *envp) {
    StoreEnv(envp);
    fenv_t e = *envp;
    e.__status &= (unsigned short)~0xFF;
    e.__control |= FE_ALL_EXCEPT;
    LoadEnv(&e);
    return 0;
}

int fesetenv(const fenv_t *envp) {
    if (envp == FE_DFL_ENV) {
        __asm__ volatile("fnclex");
        SetCW((unsigned short)((GetCW() & ~0xF3F) | CW_DEFAULT));
        return 0;
    }
    fenv_t e;
    StoreEnv(&e);
    e.__control = envp->__control;
    e.__status = (unsigned short)((e.__status & ~0xFF) | (envp->__status & 0x3F));
    // a flag left raised under an unmasked exception would trap later
    e.__status = (unsigned short)(e.__status & ~(FE_ALL_EXCEPT & ~e.__control));
    LoadEnv(&e);
    return 0;
}

int feupdateenv(const fenv_t *envp) {
    int raised = GetSW() & FE_ALL_EXCEPT;
    fesetenv(envp);
    feraiseexcept(raised);
    return 0;
}

}
