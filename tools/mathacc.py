#!/usr/bin/python3
# Accuracy of the math functions in units in the last place, against mpmath,
# with the system libm side by side.
#   /usr/bin/python3 tools/mathacc.py BUILD_DIR [samples [down|up|zero]]
# Builds tools/mathacc.c with BUILD_DIR/bin/vxcc and with gcc -m32 -lm, runs
# both over the same seeded random arguments (seed 20261225) and prints a
# Markdown table of the largest and mean error of each function, against the
# exact value, under rounding to nearest or the rounding mode given.
# --c99 (anywhere) measures the C99 functions instead, in float, double and
# long double: the ulp is that of the format (64-bit significand for long
# double), and "correct" counts the results that are the exactly rounded ones.
# --only=NAME[,NAME...] keeps those functions (and --kinds=fdl those formats);
# --seed=N draws another sample; --wide gives the long double arguments
# random bits below the 53 of a double (the default sample draws doubles).
import os, random, struct, subprocess, sys, tempfile
import mpmath as mp

mp.mp.dps = 50
c99 = '--c99' in sys.argv
opts = dict(a[2:].split('=', 1) for a in sys.argv if a.startswith('--') and '=' in a)
only = opts['only'].split(',') if 'only' in opts else None
kindsel = opts.get('kinds', 'fdl')
wide = '--wide' in sys.argv
argv = [a for a in sys.argv if not a.startswith('--')]
build = argv[1] if len(argv) > 1 else 'build'
N = int(argv[2]) if len(argv) > 2 else 1000
mode = argv[3:4]
here = os.path.dirname(os.path.abspath(__file__))
src = os.path.join(here, 'mathacc.c')
rng = random.Random(int(opts.get('seed', 20261225)))

def loguni(lo, hi, signed=False):
    v = 10 ** rng.uniform(lo, hi)
    return -v if signed and rng.random() < 0.5 else v
def uni(lo, hi):
    return rng.uniform(lo, hi)

M = mp.mpf
# name, label, argument generator, reference
FUNCS = [
    ('sqrt', 'sqrt', lambda: (loguni(-300, 300), 0), lambda x, y: mp.sqrt(M(x))),
    ('log', 'log', lambda: (loguni(-300, 300), 0), lambda x, y: mp.log(M(x))),
    ('log', 'log [0.5, 2]', lambda: (uni(0.5, 2), 0), lambda x, y: mp.log(M(x))),
    ('log10', 'log10', lambda: (loguni(-300, 300), 0), lambda x, y: mp.log10(M(x))),
    ('exp', 'exp', lambda: (uni(-700, 700), 0), lambda x, y: mp.exp(M(x))),
    ('exp', 'exp [-1, 1]', lambda: (uni(-1, 1), 0), lambda x, y: mp.exp(M(x))),
    ('pow', 'pow', lambda: (loguni(-2, 2), uni(-60, 60)), lambda x, y: mp.power(M(x), M(y))),
    ('sin', 'sin [-2π, 2π]', lambda: (uni(-6.3, 6.3), 0), lambda x, y: mp.sin(M(x))),
    ('sin', 'sin, x to ±1e9', lambda: (loguni(0, 9, True), 0), lambda x, y: mp.sin(M(x))),
    ('sin', 'sin, x ±1e9.5 to ±1e18', lambda: (loguni(9.5, 18, True), 0), lambda x, y: mp.sin(M(x))),
    ('cos', 'cos [-2π, 2π]', lambda: (uni(-6.3, 6.3), 0), lambda x, y: mp.cos(M(x))),
    ('cos', 'cos, x to ±1e9', lambda: (loguni(0, 9, True), 0), lambda x, y: mp.cos(M(x))),
    ('tan', 'tan [-2π, 2π]', lambda: (uni(-6.3, 6.3), 0), lambda x, y: mp.tan(M(x))),
    ('tan', 'tan, x to ±1e9', lambda: (loguni(0, 9, True), 0), lambda x, y: mp.tan(M(x))),
    ('asin', 'asin', lambda: (uni(-1, 1), 0), lambda x, y: mp.asin(M(x))),
    ('acos', 'acos', lambda: (uni(-1, 1), 0), lambda x, y: mp.acos(M(x))),
    ('atan', 'atan', lambda: (loguni(-5, 5, True), 0), lambda x, y: mp.atan(M(x))),
    ('atan2', 'atan2', lambda: (uni(-10, 10), uni(-10, 10)), lambda x, y: mp.atan2(M(x), M(y))),
    ('sinh', 'sinh', lambda: (uni(-700, 700), 0), lambda x, y: mp.sinh(M(x))),
    ('sinh', 'sinh [-1, 1]', lambda: (uni(-1, 1), 0), lambda x, y: mp.sinh(M(x))),
    ('cosh', 'cosh', lambda: (uni(-700, 700), 0), lambda x, y: mp.cosh(M(x))),
    ('tanh', 'tanh', lambda: (uni(-20, 20), 0), lambda x, y: mp.tanh(M(x))),
    ('fmod', 'fmod', lambda: (uni(-1e10, 1e10), uni(0.1, 100)), lambda x, y: M(x) - M(y) * (mp.floor(M(x) / M(y)) if x / y >= 0 else mp.ceil(M(x) / M(y)))),
    ('hypot', 'hypot', lambda: (loguni(-100, 100, True), loguni(-100, 100, True)), lambda x, y: mp.hypot(M(x), M(y))),
    ('floor', 'floor', lambda: (uni(-1e6, 1e6), 0), lambda x, y: mp.floor(M(x))),
    ('ceil', 'ceil', lambda: (uni(-1e6, 1e6), 0), lambda x, y: mp.ceil(M(x))),
    ('ldexp', 'ldexp', lambda: (uni(-10, 10), float(rng.randint(-900, 900))), lambda x, y: mp.ldexp(M(x), int(y))),
    ('frexp', 'frexp', lambda: (loguni(-300, 300, True), 0), lambda x, y: mp.frexp(M(x))[0]),
    ('modf', 'modf', lambda: (uni(-1e6, 1e6), 0), lambda x, y: M(x) - (mp.floor(M(x)) if x >= 0 else mp.ceil(M(x)))),
    ('erf', 'erf', lambda: (uni(-6, 6), 0), lambda x, y: mp.erf(M(x))),
    ('erfc', 'erfc', lambda: (uni(-6, 26), 0), lambda x, y: mp.erfc(M(x))),
    ('lgamma', '_gamma (ln Γ)', lambda: (loguni(-3, 3), 0), lambda x, y: mp.loggamma(M(x))),
    ('lgamma', '_gamma [3, 1000]', lambda: (loguni(0.48, 3), 0), lambda x, y: mp.loggamma(M(x))),
    ('j0', '_j0', lambda: (uni(0, 60), 0), lambda x, y: mp.besselj(0, M(x))),
    ('j1', '_j1', lambda: (uni(0, 60), 0), lambda x, y: mp.besselj(1, M(x))),
    ('y0', '_y0', lambda: (uni(0.01, 60), 0), lambda x, y: mp.bessely(0, M(x))),
    ('y1', '_y1', lambda: (uni(0.01, 60), 0), lambda x, y: mp.bessely(1, M(x))),
    ('jn', '_jn (n 2..10)', lambda: (uni(0.1, 60), float(rng.randint(2, 10))), lambda x, y: mp.besselj(int(y), M(x))),
    ('yn', '_yn (n 2..10)', lambda: (uni(0.5, 60), float(rng.randint(2, 10))), lambda x, y: mp.bessely(int(y), M(x))),
]

def halves(d):
    b = struct.unpack('<Q', struct.pack('<d', d))[0]
    return b >> 32, b & 0xFFFFFFFF

def of(hi, lo):
    return struct.unpack('<d', struct.pack('<Q', (hi << 32) | lo))[0]

def ulps(got, ref):
    if mp.isnan(ref) or ref == 0:
        return 0.0 if got == 0 else float('inf')
    if got != got:
        return float('inf')
    e = mp.floor(mp.log(abs(ref), 2))
    if e < -1022:
        e = -1022
    return float(abs(M(got) - ref) / mp.ldexp(1, int(e) - 52))

# The C99 table: name, kinds, label, arity, generator of exact arguments
# (as mpf, before rounding to the format), reference.
PREC = {'f': (24, -126), 'd': (53, -1022), 'l': (64, -16382)}

def fit(v, k):
    # v rounded to format k (nearest), as an mpf
    p, emin = PREC[k]
    v = M(v)
    if v == 0:
        return v
    e = int(mp.floor(mp.log(abs(v), 2)))
    e = max(e, emin)
    q = mp.ldexp(1, e - p + 1)
    return mp.nint(v / q) * q

C99 = [
    ('sqrt', 'fdl', 1, lambda: (loguni(-30, 30),), lambda a: mp.sqrt(a[0])),
    ('exp', 'fl', 1, lambda: (uni(-80, 80),), lambda a: mp.exp(a[0])),
    ('exp', 'l', 1, lambda: (uni(-11000, 11000),), lambda a: mp.exp(a[0])),
    ('exp2', 'fdl', 1, lambda: (uni(-120, 120),), lambda a: mp.power(2, a[0])),
    ('exp10', 'fdl', 1, lambda: (uni(-35, 35),), lambda a: mp.power(10, a[0])),
    ('expm1', 'fdl', 1, lambda: (uni(-3, 3),), lambda a: mp.expm1(a[0])),
    ('log', 'fl', 1, lambda: (loguni(-30, 30),), lambda a: mp.log(a[0])),
    ('log2', 'fdl', 1, lambda: (loguni(-30, 30),), lambda a: mp.log(a[0], 2)),
    ('log10', 'fl', 1, lambda: (loguni(-30, 30),), lambda a: mp.log10(a[0])),
    ('log1p', 'fdl', 1, lambda: (loguni(-10, 3) - 0.5,), lambda a: mp.log1p(a[0])),
    ('sin', 'fl', 1, lambda: (uni(-10, 10),), lambda a: mp.sin(a[0])),
    ('sin', 'fl', 1, lambda: (loguni(1, 30, True),), lambda a: mp.sin(a[0])),
    ('cos', 'fl', 1, lambda: (uni(-10, 10),), lambda a: mp.cos(a[0])),
    ('cos', 'fl', 1, lambda: (loguni(1, 30, True),), lambda a: mp.cos(a[0])),
    ('tan', 'fl', 1, lambda: (uni(-10, 10),), lambda a: mp.tan(a[0])),
    ('asin', 'fl', 1, lambda: (uni(-1, 1),), lambda a: mp.asin(a[0])),
    ('acos', 'fl', 1, lambda: (uni(-1, 1),), lambda a: mp.acos(a[0])),
    ('atan', 'fl', 1, lambda: (loguni(-5, 5, True),), lambda a: mp.atan(a[0])),
    ('atan2', 'fl', 2, lambda: (uni(-10, 10), uni(-10, 10)), lambda a: mp.atan2(a[0], a[1])),
    ('sinh', 'fl', 1, lambda: (uni(-80, 80),), lambda a: mp.sinh(a[0])),
    ('cosh', 'fl', 1, lambda: (uni(-80, 80),), lambda a: mp.cosh(a[0])),
    ('tanh', 'fl', 1, lambda: (uni(-10, 10),), lambda a: mp.tanh(a[0])),
    ('asinh', 'fdl', 1, lambda: (loguni(-5, 5, True),), lambda a: mp.asinh(a[0])),
    ('acosh', 'fdl', 1, lambda: (1 + loguni(-5, 5),), lambda a: mp.acosh(a[0])),
    ('atanh', 'fdl', 1, lambda: (uni(-0.999, 0.999),), lambda a: mp.atanh(a[0])),
    ('cbrt', 'fdl', 1, lambda: (loguni(-30, 30, True),), lambda a: mp.sign(a[0]) * mp.cbrt(abs(a[0]))),
    ('pow', 'fl', 2, lambda: (loguni(-2, 2), uni(-30, 30)), lambda a: mp.power(a[0], a[1])),
    ('hypot', 'fl', 2, lambda: (loguni(-10, 10, True), loguni(-10, 10, True)), lambda a: mp.hypot(a[0], a[1])),
    ('erf', 'fl', 1, lambda: (uni(-5, 5),), lambda a: mp.erf(a[0])),
    ('erfc', 'fl', 1, lambda: (uni(-3, 20),), lambda a: mp.erfc(a[0])),
    ('lgamma', 'fdl', 1, lambda: (uni(-20, 50),), lambda a: mp.log(abs(mp.gamma(a[0])))),
    ('tgamma', 'fdl', 1, lambda: (uni(-20, 30),), lambda a: mp.gamma(a[0])),
    ('fmod', 'fl', 2, lambda: (uni(-1e6, 1e6), uni(0.1, 100)), lambda a: a[0] - a[1] * (mp.floor(a[0] / a[1]) if a[0] / a[1] >= 0 else mp.ceil(a[0] / a[1]))),
    ('remainder', 'fdl', 2, lambda: (uni(-1e6, 1e6), uni(0.1, 100)), lambda a: a[0] - a[1] * mp.nint(a[0] / a[1])),
    ('fma', 'fdl', 3, lambda: (loguni(-3, 3, True), loguni(-3, 3, True), loguni(-3, 3, True)), lambda a: a[0] * a[1] + a[2]),
    ('rint', 'fdl', 1, lambda: (uni(-1e6, 1e6),), lambda a: mp.nint(a[0])),
]

def words(v, k):
    # the argument's words for the probe
    if k == 'f':
        return (struct.unpack('<I', struct.pack('<f', float(v)))[0], 0, 0)
    if k == 'd':
        h, l = halves(float(v))
        return (h, l, 0)
    if v == 0:
        return (0, 0, 0)
    s = 0x8000 if v < 0 else 0
    a = abs(v)
    e = int(mp.floor(mp.log(a, 2)))
    if mp.ldexp(1, e) > a: e -= 1
    if mp.ldexp(1, e + 1) <= a: e += 1
    if e < -16382:
        m = int(a * mp.ldexp(1, 16382 + 63))
        return (s, m >> 32, m & 0xFFFFFFFF)
    m = int(a * mp.ldexp(1, 63 - e))
    return (s | (e + 16383), m >> 32, m & 0xFFFFFFFF)

def value(w, k):
    if k == 'f':
        return M(struct.unpack('<f', struct.pack('<I', w[0]))[0])
    if k == 'd':
        return M(of(w[0], w[1]))
    se, m = w[0], (w[1] << 32) | w[2]
    ex = se & 0x7FFF
    if ex == 0x7FFF:
        return mp.nan if m & 0x7FFFFFFFFFFFFFFF else (-mp.inf if se & 0x8000 else mp.inf)
    v = mp.ldexp(m, (ex if ex else 1) - 16383 - 63)
    return -v if se & 0x8000 else v

def ulps_k(got, ref, k):
    p, emin = PREC[k]
    if not mp.isfinite(got):
        return float('inf')
    if ref == 0:
        return 0.0 if got == 0 else float('inf')
    e = max(int(mp.floor(mp.log(abs(ref), 2))), emin)
    return float(abs(got - ref) / mp.ldexp(1, e - p + 1))

if c99:
    mp.mp.prec = 200
    tmp = tempfile.mkdtemp()
    vx, sysb = os.path.join(tmp, 'acc_vx'), os.path.join(tmp, 'acc_sys')
    subprocess.check_call([os.path.join(build, 'bin', 'vxcc'), '-O2', '-vxieee', '-o', vx, src])
    subprocess.check_call(['gcc', '-m32', '-O2', '-o', sysb, src, '-lm'])
    print('| function (domain) | vxrt max ulp | vxrt mean | vxrt correct | libm max ulp | libm mean | libm correct | vxrt worst at |')
    print('|---|---|---|---|---|---|---|---|')
    seed = int(opts.get('seed', 20261225))
    for idx, (name, kinds, arity, gen, ref) in enumerate(C99):
        if only and name not in only:
            continue
        for k in kinds:
            if k not in kindsel:
                continue
            # each row its own sample, whichever rows run
            rng.seed('%d %d %s' % (seed, idx, k))
            args, refs = [], []
            while len(args) < N:
                a = [fit(v, k) for v in gen()]
                if k == 'l' and wide:
                    # the low bits a double cannot hold, drawn as well
                    a = [fit(v * (1 + M(rng.random()) * mp.ldexp(1, -52)), k) for v in a]
                try:
                    r = ref(a)
                except (ValueError, ZeroDivisionError):
                    continue
                if not mp.isfinite(r) or (r != 0 and abs(r) < mp.ldexp(1, PREC[k][1])) or abs(r) > mp.ldexp(1, {'f': 127, 'd': 1023, 'l': 16383}[k]):
                    continue
                args.append(a)
                refs.append(r)
            text = ''.join('=%s %s %s\n' % (name, k, ' '.join('%d %d %d' % words(v, k) for v in (a + [M(0)] * 3)[:3])) for a in args)
            res = {}
            for side, exe in (('vx', vx), ('sys', sysb)):
                out = subprocess.run([exe], input=text.encode(), stdout=subprocess.PIPE, check=True).stdout.decode()
                vals = [value(tuple(map(int, l.split())), k) for l in out.replace('\r', '').split('\n') if l]
                errs = [ulps_k(g, r, k) for g, r in zip(vals, refs)]
                correct = sum(1 for g, r in zip(vals, refs) if g == fit(r, k))
                worst = max(range(len(errs)), key=lambda i: errs[i])
                res[side] = (errs[worst], sum(errs) / len(errs), correct, args[worst])
            v, s_ = res['vx'], res['sys']
            label = {'f': name + 'f', 'd': name, 'l': name + 'l'}[k]
            dom = '%s' % ', '.join(mp.nstr(x, 17) for x in v[3])
            print('| %s | %.2f | %.3f | %d/%d | %.2f | %.3f | %d/%d | %s |' % (label, v[0], v[1], v[2], N, s_[0], s_[1], s_[2], N, dom))
            sys.stdout.flush()
    sys.exit(0)

tmp = tempfile.mkdtemp()
vx, sysb = os.path.join(tmp, 'acc_vx'), os.path.join(tmp, 'acc_sys')
subprocess.check_call([os.path.join(build, 'bin', 'vxcc'), '-O2', '-o', vx, src])
subprocess.check_call(['gcc', '-m32', '-O2', '-o', sysb, src, '-lm'])

rows = []
for name, label, gen, ref in FUNCS:
    args, refs = [], []
    while len(args) < N:
        x, y = gen()
        r = ref(x, y)
        if not mp.isfinite(r) or (r != 0 and abs(r) < mp.mpf(2) ** -1000) or abs(r) > mp.mpf(2) ** 1020:
            continue
        args.append((x, y))
        refs.append(r)
    text = ''.join('%s %d %d %d %d\n' % ((name,) + halves(x) + halves(y)) for x, y in args)
    res = {}
    for side, exe in (('vx', vx), ('sys', sysb)):
        out = subprocess.run([exe] + mode, input=text.encode(), stdout=subprocess.PIPE, check=True).stdout.decode()
        vals = [of(*map(int, l.split())) for l in out.replace('\r', '').split('\n') if l]
        errs = [ulps(g, r) for g, r in zip(vals, refs)]
        worst = max(range(len(errs)), key=lambda i: errs[i])
        res[side] = (errs[worst], sum(errs) / len(errs), args[worst])
    rows.append((label, res))
    sys.stderr.write('%-20s vx %.3g  sys %.3g\n' % (label, res['vx'][0], res['sys'][0]))

print('| function (domain) | vxrt max ulp | vxrt mean | libm max ulp | libm mean | vxrt worst at |')
print('|---|---|---|---|---|---|')
for label, res in rows:
    v, s = res['vx'], res['sys']
    at = repr(v[2][0]) + (', ' + repr(v[2][1]) if v[2][1] else '')
    print('| %s | %.2f | %.3f | %.2f | %.3f | %s |' % (label, v[0], v[1], s[0], s[1], at))
