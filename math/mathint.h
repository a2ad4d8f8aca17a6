// What the math functions share inside the library.
#ifndef VXRT_MATH_MATHINT_H
#define VXRT_MATH_MATHINT_H

// The unit's saved state as fnsave writes it: the environment (control,
// status, tag, instruction and operand pointers), then st(0) to st(7).
struct _FpSave {
    unsigned long env[7];
    unsigned char regs[80];
};

extern "C" {
// Function number, error code (2005-2017 detected by the function, 3001,
// 3002, 3004, 3006 from floating-point exceptions), the function's argument
// area, the interrupted unit state; the state afterwards holds the result.
void _MathError(int fn, int code, unsigned char *area, _FpSave *state);
double _BesselError(int type, const char *name, int err, double a1, double a2, double def);
// c(1)/2 + c(2)T1(t) + ... + c(n)T(n-1)(t), by Clenshaw's recurrence.
long double _ChebyshevSum(const double *table, int n, long double t);
}

#endif
