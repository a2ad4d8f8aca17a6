#!/usr/bin/python3
# Generates math/mathcoef.cpp, the coefficient tables of the erf, erfc,
# gamma and Bessel approximations, with mpmath at high precision.
#   /usr/bin/python3 tools/mathcoef.py > math/mathcoef.cpp
# Polynomials (erf, erfc, gamma) are fitted by Chebyshev interpolation on
# their interval and stored for Horner evaluation in the centred variable
# t = (v - m) / h: the table holds m, 1/h, then the coefficients from the
# highest power down, in extended precision.  Chebyshev series (Bessel) are
# stored as doubles c(1)..c(n) for _ChebyshevSum (value c(1)/2 + sum c(k)T(k-1)).
import sys
import mpmath as mp

mp.mp.dps = 60

def cheb_nodes(n):
    return [mp.cos(mp.pi * (j + mp.mpf(1) / 2) / n) for j in range(n)]

def cheb_coeffs(f, n, nodes=None):
    # coefficients c0..c(n-1) of sum' c_k T_k (first halved)
    N = max(n + 24, 64)
    xs = cheb_nodes(N)
    fs = [f(x) for x in xs]
    out = []
    for k in range(n):
        s = mp.fsum(fs[j] * mp.cos(k * mp.pi * (j + mp.mpf(1) / 2) / N) for j in range(N))
        out.append(2 * s / N)
    return out

def cheb_to_monomial(c):
    # sum' c_k T_k(t) -> monomial coefficients a_0..a_(n-1) in t
    n = len(c)
    T = [[mp.mpf(1)], [mp.mpf(0), mp.mpf(1)]]
    while len(T) < n:
        a, b = T[-1], T[-2]
        nx = [mp.mpf(0)] + [2 * v for v in a]
        for i, v in enumerate(b):
            nx[i] -= v
        T.append(nx)
    mono = [mp.mpf(0)] * n
    for k in range(n):
        w = c[k] / 2 if k == 0 else c[k]
        for i, v in enumerate(T[k]):
            mono[i] += w * v
    return mono

def poly_fit(f, lo, hi, n):
    lo, hi = mp.mpf(lo), mp.mpf(hi)
    m, h = (lo + hi) / 2, (hi - lo) / 2
    c = cheb_coeffs(lambda t: f(m + h * t), n)
    mono = cheb_to_monomial(c)
    # largest relative error of the fit on a fine grid
    err = 0
    for j in range(401):
        t = -1 + mp.mpf(2) * j / 400
        p = mp.mpf(0)
        for a in reversed(mono):
            p = p * t + a
        fv = f(m + h * t)
        if fv != 0:
            err = max(err, abs((p - fv) / fv))
    return m, h, mono, err

def ld(x):
    return mp.nstr(x, 26, min_fixed=-1, max_fixed=-1, strip_zeros=False).replace('e', 'e') + 'L'

def dbl(x):
    return repr(float(x))

out = []
def emit_poly(name, comment, f, lo, hi, n):
    m, h, mono, err = poly_fit(f, lo, hi, n)
    sys.stderr.write('%-14s n=%2d fit rel err %s\n' % (name, n, mp.nstr(err, 3)))
    out.append('// %s (%d coefficients; fit error %s)' % (comment, n, mp.nstr(err, 2)))
    out.append('extern const long double %s[%d] = {' % (name, n + 2))
    out.append('    %s, %s,' % (ld(m), ld(1 / h)))
    for a in reversed(mono):
        out.append('    %s,' % ld(a))
    out.append('};')

def emit_cheb(name, comment, f, n):
    c = cheb_coeffs(f, n)
    tail = abs(cheb_coeffs(f, n + 1)[n])
    sys.stderr.write('%-14s n=%2d next coeff %s\n' % (name, n, mp.nstr(tail, 3)))
    out.append('// %s (%d coefficients; first omitted term %s)' % (comment, n, mp.nstr(tail, 2)))
    out.append('extern const double %s[%d] = {' % (name, n))
    for a in c:
        out.append('    %s,' % dbl(a))
    out.append('};')

def erfc_scaled(a):       # erfc(a)·a·e^(a²)
    return mp.erfc(a) * a * mp.exp(a * a)

emit_poly('_VxErfP', 'erf(a)/a in a², 0 <= a < 1; erfc is 1 - a·P(a²)',
          lambda u: mp.erf(mp.sqrt(u)) / mp.sqrt(u) if u > 0 else 2 / mp.sqrt(mp.pi), 0, 1, 14)
emit_poly('_VxErfcQ1', 'erfc(a) in a - 1.5, 1 <= a < 2', lambda s: mp.erfc(s + mp.mpf(1.5)), -0.5, 0.5, 22)
emit_poly('_VxErfcQ2', 'erfc(a) in a - 2.5, 2 <= a < 3', lambda s: mp.erfc(s + mp.mpf(2.5)), -0.5, 0.5, 22)
emit_poly('_VxErfcR', 'erfc(a)·a·e^(a²) in 1/a², 3 <= a < 8',
          lambda v: erfc_scaled(1 / mp.sqrt(v)), mp.mpf(1) / 64, mp.mpf(1) / 9, 22)
emit_poly('_VxErfcS', 'erfc(a)·a·e^(a²) in 1/a, a >= 8 (fitted where erfc is a double: a < 32)',
          lambda w: erfc_scaled(1 / w), mp.mpf(1) / 32, mp.mpf(1) / 8, 15)

emit_poly('_VxGammaP', '(Γ(1 + t) - 1)/t, |t| < 1/64',
          lambda t: (mp.gamma(1 + t) - 1) / t if t != 0 else -mp.euler, -mp.mpf(1) / 64, mp.mpf(1) / 64, 9)
emit_poly('_VxGammaQ', 'Γ(3 + t), 0 <= t < 1', lambda t: mp.gamma(3 + t), 0, 1, 17)
# Stirling's series: S(u) = sum B(2k+2)/((2k+2)(2k+1)) u^k, u = 1/x²
st = [mp.bernoulli(2 * k + 2) / ((2 * k + 2) * (2 * k + 1)) for k in range(10)]
out.append("// Stirling's series B(2k+2)/((2k+2)(2k+1)) in 1/x² (10 coefficients), highest first")
out.append('extern const long double _VxGammaS[10] = {')
for a in reversed(st):
    out.append('    %s,' % ld(a))
out.append('};')

def t_small(t):           # t = a²/8 - 1, a in [0, 4]
    return mp.sqrt(8 * (t + 1))
def jsmall0(t):
    return mp.besselj(0, t_small(t))
def jsmall1(t):
    a = t_small(t)
    return (mp.besselj(1, a) / a if a != 0 else mp.mpf(1) / 2) - mp.mpf(1) / 4
def ysmall0(t):
    a = t_small(t)
    if a == 0:
        return 2 / mp.pi * (mp.euler - mp.log(2) + mp.log(2)) - mp.mpf(3) / 8  # limit below
    return mp.bessely(0, a) - 2 / mp.pi * mp.log(a / 2) * mp.besselj(0, a) - mp.mpf(3) / 8
def ysmall1(t):
    a = t_small(t)
    if a == 0:
        return -2 / mp.pi - mp.mpf(1) / 2
    return a * (mp.bessely(1, a) - 2 / mp.pi * mp.log(a / 2) * mp.besselj(1, a)) - mp.mpf(1) / 2

def a_large(z):           # z = 32/a² - 1, a > 4
    return mp.sqrt(32 / (z + 1))
def amp(nu, z):
    if z + 1 == 0:
        return mp.sqrt(2 / mp.pi) - mp.mpf(3) / 4
    a = a_large(z)
    return mp.sqrt(a) * mp.sqrt(mp.besselj(nu, a) ** 2 + mp.bessely(nu, a) ** 2) - mp.mpf(3) / 4
def phase(nu, z):
    if z + 1 == 0:
        return mp.mpf(0)
    a = a_large(z)
    th = mp.atan2(mp.bessely(nu, a), mp.besselj(nu, a))
    d = th - (a - (2 * nu + 1) * mp.pi / 4)
    d = d - 2 * mp.pi * mp.nint(d / (2 * mp.pi))
    return a * d

# ysmall0 at a = 0: Y0 - (2/π)ln(a/2)J0 -> (2/π)γ
def ysmall0_fixed(t):
    if t_small(t) == 0:
        return 2 / mp.pi * mp.euler - mp.mpf(3) / 8
    return ysmall0(t)

emit_cheb('_VxJ0Small', 'J0(a) in a²/8 - 1, a <= 4', jsmall0, 12)
emit_cheb('_VxJ1Small', 'J1(a)/a - 1/4 in a²/8 - 1, a <= 4', jsmall1, 11)
emit_cheb('_VxY0Small', 'Y0(x) - (2/π)ln(x/2)J0(x) - 3/8 in x²/8 - 1, x < 4', ysmall0_fixed, 12)
emit_cheb('_VxY1Small', 'x(Y1(x) - (2/π)ln(x/2)J1(x)) - 1/2 in x²/8 - 1, x <= 4', ysmall1, 13)
emit_cheb('_VxBesselA0', 'order 0 amplitude √a·M0(a) - 3/4 in 32/a² - 1, a > 4', lambda z: amp(0, z), 20)
emit_cheb('_VxBesselB0', 'order 0 phase a·(θ0(a) - a + π/4) in 32/a² - 1, a > 4', lambda z: phase(0, z), 23)
emit_cheb('_VxBesselA1', 'order 1 amplitude √a·M1(a) - 3/4 in 32/a² - 1, a > 4', lambda z: amp(1, z), 20)
emit_cheb('_VxBesselB1', 'order 1 phase a·(θ1(a) - a + 3π/4) in 32/a² - 1, a > 4', lambda z: phase(1, z), 23)

print('// Coefficient tables of the erf, erfc, gamma and Bessel approximations.')
print('// Generated by tools/mathcoef.py (mpmath); do not edit by hand.')
print('extern "C" {')
print('\n'.join(out))
print('}')
