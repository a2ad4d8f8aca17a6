#!/usr/bin/python3
# Accuracy of the math functions in units in the last place, against mpmath,
# with the system libm side by side.
#   /usr/bin/python3 tools/mathacc.py BUILD_DIR [samples [down|up|zero]]
# Builds tools/mathacc.c with BUILD_DIR/bin/vxcc and with gcc -m32 -lm, runs
# both over the same seeded random arguments (seed 20261225) and prints a
# Markdown table of the largest and mean error of each function, against the
# exact value, under rounding to nearest or the rounding mode given.
import os, random, struct, subprocess, sys, tempfile
import mpmath as mp

mp.mp.dps = 50
build = sys.argv[1] if len(sys.argv) > 1 else 'build'
N = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
mode = sys.argv[3:4]
here = os.path.dirname(os.path.abspath(__file__))
src = os.path.join(here, 'mathacc.c')
rng = random.Random(20261225)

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
