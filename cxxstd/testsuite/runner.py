#!/usr/bin/env python3
"""Builds and runs libstdc++'s run tests with two compilers (see run.sh).

A test is a run test unless its dg-do names another action (the suite's
default action is run).  Its directives are read the way the suite's DejaGnu
files read them: dg-do's target and xfail selectors, dg-options (replacing)
and dg-additional-options (adding), dg-add-options, dg-require-*, dg-skip-if,
dg-xfail-if, dg-xfail-run-if, dg-timeout-factor.  Selectors are evaluated for
i686-pc-linux-gnu, 32-bit, the new string ABI, no debug or parallel mode and
the C++ dialect the test's options choose (gnu++17, GCC 12's default, when
they choose none).  Both compilers see the same selection, so that both pass
counts are out of one total; what neither side can run is left out for both
(threads, fork, FIFOs, named system locales, shared libraries, TBB).
"""
import concurrent.futures
import fnmatch
import os
import re
import shutil
import signal
import subprocess
import sys

WORK = os.environ['WORK']
SUITE = os.environ['TESTSUITE']
JOBS = int(os.environ.get('JOBS', '6'))
TIMEOUT = float(os.environ.get('TIMEOUT', '60'))
ONLY = os.environ.get('ONLY', '')
SAMPLE = int(os.environ.get('SAMPLE', '0') or 0)
NOVX = os.environ.get('NOVX', '') not in ('', '0')
FILESYSTEM = os.environ.get('FILESYSTEM', '1') not in ('', '0')
SIDES = [('g++', os.environ.get('GXX', 'g++').split() + ['-m32'])]
if not NOVX:
    SIDES.append(('vxc++', os.environ['VXCXX'].split()))

DIRS = ['18_support', '19_diagnostics', '20_util', '21_strings', '23_containers',
        '24_iterators', '25_algorithms', '26_numerics', '27_io']
TRIPLE = 'i686-pc-linux-gnu'
# The suite's own defaults (testsuite_flags --cxxflags, libstdc++.exp); no -g.
BASE_FLAGS = ['-fmessage-length=0', '-fno-show-column', '-O2', '-DLOCALEDIR="."']
# The support objects libstdc++.exp collects into libtestc++.a.
SUPPORT = ['testsuite_abi.cc', 'testsuite_allocator.cc', 'testsuite_character.cc',
           'testsuite_hooks.cc', 'io/verified_cmd_line_input.cc', 'io/prog_bar.cc',
           'performance/time/elapsed_timer.cc']
DEFAULT_STD = 'gnu++17'
STD_YEARS = {'98': 98, '03': 98, '11': 11, '0x': 11, '14': 14, '1y': 14, '17': 17,
             '1z': 17, '20': 20, '2a': 20, '23': 23, '2b': 23}
YEAR_ORDER = [98, 11, 14, 17, 20, 23]

# Effective targets that do not depend on the test's options.  False for what
# a vxrt program does not have (threads, processes made by fork, FIFOs,
# shared libraries) and for what the system does not offer either.
FIXED_TARGETS = {
    'ia32': True, 'ilp32': True, 'size32plus': True, 'lp64': False, 'llp64': False,
    'x32': False, 'le': True, 'hosted': True, 'simulator': False, 'cxx11_abi': True,
    'debug_mode': False, 'ieee_floats': True, 'random_device': True,
    'std_allocator_new': True, 'large_long_double': True, 'pthread': False,
    'gthreads': False, 'futex': False, 'tbb_backend': False, 'stacktrace': False,
    'dfp': False, 'run_expensive_tests': False, 'newlib_broken_long_double_io': False,
    'broken_cplxf_arg': False, 'lax_strtofp': False,
}
# dg-require-<name>: True, False, or a reason to skip.
REQUIRES = {
    'cstdint': True, 'fileio': True, 'string-conversions': True, 'cmath': True,
    'c-std': True, 'swprintf': True, 'time': True, 'normal-mode': True,
    'normal-namespace': True, 'binary-io': True, 'static-libstdcxx': True,
    'atomic-builtins': True,
    'debug-mode': 'needs debug mode', 'parallel-mode': 'needs parallel mode',
    'namedlocale': 'needs a named system locale', 'gthreads': 'needs threads',
    'gthreads-timed': 'needs threads', 'fork': 'needs fork', 'mkfifo': 'needs FIFOs',
    'sharedlib': 'needs shared libraries', 'nprocs': 'needs threads',
    'sleep': 'needs threads', 'sched-yield': 'needs threads',
    'filesystem-ts': True if FILESYSTEM else 'std::filesystem left out (FILESYSTEM=0)',
}


class Skip(Exception):
    pass


def tcl_words(text):
    """Splits a Tcl list: words, "quoted" words, {braced} words (kept raw)."""
    words, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if c.isspace():
            i += 1
        elif c == '{':
            depth, j = 1, i + 1
            while j < n and depth:
                depth += {'{': 1, '}': -1}.get(text[j], 0)
                j += 1
            words.append(('{', text[i + 1:j - 1]))
            i = j
        elif c == '"':
            j, out = i + 1, []
            while j < n and text[j] != '"':
                if text[j] == '\\' and j + 1 < n:
                    j += 1
                out.append(text[j])
                j += 1
            words.append(('"', ''.join(out)))
            i = j + 1
        else:
            j = i
            while j < n and not text[j].isspace():
                j += 1
            words.append(('w', text[i:j]))
            i = j
    return words


def directives(source):
    """Yields (name, words) for every { dg-... } in the source."""
    for line in source.splitlines():
        for m in re.finditer(r'\{\s*(dg-[a-z0-9_-]+)', line):
            depth, j = 1, m.end()
            while j < len(line) and depth:
                depth += {'{': 1, '}': -1}.get(line[j], 0)
                j += 1
            yield m.group(1), tcl_words(line[m.end():j - 1])


class Context:
    def __init__(self, std, opts):
        self.std = std
        self.opts = opts
        m = re.match(r'(?:gnu|c)\+\+(\w\w)$', std)
        self.year = STD_YEARS.get(m.group(1) if m else '', 17)

    def atom(self, name):
        if '-' in name and not name.startswith('c++'):
            return fnmatch.fnmatchcase(TRIPLE, name)
        m = re.match(r'c\+\+(\w\w)(_only|_down)?$', name)
        if m and m.group(1) in STD_YEARS:
            have, y = YEAR_ORDER.index(self.year), YEAR_ORDER.index(STD_YEARS[m.group(1)])
            return {'_only': have == y, '_down': have <= y}.get(m.group(2), have >= y)
        if name == 'exceptions_enabled':
            return '-fno-exceptions' not in self.opts
        if name in FIXED_TARGETS:
            return FIXED_TARGETS[name]
        raise Skip('unknown effective target ' + name)

    def selector(self, words):
        """A list of targets (any matches) or a selector expression."""
        if not any(w[0] == 'w' and w[1] in ('&&', '||', '!') for w in words):
            return any(self.selector(tcl_words(w[1])) if w[0] == '{' else self.atom(w[1])
                       for w in words)
        pos = [0]

        def primary():
            k, v = words[pos[0]]
            pos[0] += 1
            if k == 'w' and v == '!':
                return not primary()
            if k == '{':
                return self.selector(tcl_words(v))
            return self.atom(v)

        def conj():
            r = primary()
            while pos[0] < len(words) and words[pos[0]][1] == '&&':
                pos[0] += 1
                r = primary() and r
            return r

        r = conj()
        while pos[0] < len(words) and words[pos[0]][1] == '||':
            pos[0] += 1
            r = conj() or r
        return r

    def clauses(self, word):
        """{ target SEL... xfail SEL... } -> (target matches, xfail matches)."""
        parts, key = {}, None
        for w in tcl_words(word[1]) if word[0] == '{' else [word]:
            if w[0] == 'w' and w[1] in ('target', 'xfail'):
                key = w[1]
                parts[key] = []
            elif key:
                parts[key].append(w)
        target = self.selector(parts['target']) if 'target' in parts else True
        xfail = self.selector(parts['xfail']) if 'xfail' in parts else False
        return target, xfail

    def flags_match(self, words):
        pats = [x[1] for w in words for x in (tcl_words(w[1]) if w[0] == '{' else [w])]
        return any(fnmatch.fnmatchcase(o, p) for p in pats for o in self.opts)

    def conditional(self, args):
        """dg-skip-if / dg-xfail-if: comment, selector, include flags, exclude flags."""
        if len(args) < 2:
            return False
        sel = tcl_words(args[1][1]) if args[1][0] == '{' else [args[1]]
        if not self.selector(sel):
            return False
        include = args[2:3] or [('w', '*')]
        if not (include[0][1] in ('*', '') or self.flags_match(include)):
            return False
        return not (len(args) > 3 and args[3][1] and self.flags_match(args[3:4]))


def split_opts(text):
    return [w[1] for w in tcl_words(text)]


def plan(path, source):
    """The test's build: options, expected run failure, timeout factor."""
    ds = list(directives(source))
    for name, args in ds:
        if name == 'dg-do' and args and args[0][1] != 'run':
            return None
    opts = []
    # The dialect first: options and selectors depend on each other only
    # through it, and dg-options of a target that names a dialect are rare.
    for _ in range(2):
        std = DEFAULT_STD
        for o in opts:
            if o.startswith('-std='):
                std = o[5:]
        ctx = Context(std, opts)
        new = []
        for name, args in ds:
            if name == 'dg-options' and args and (len(args) < 2 or ctx.clauses(args[1])[0]):
                new = split_opts(args[0][1])
            elif name == 'dg-additional-options' and args and (len(args) < 2 or ctx.clauses(args[1])[0]):
                new += split_opts(args[0][1])
            elif name == 'dg-add-options' and args:
                if args[0][1] == 'using-deprecated':
                    new += ['-U_GLIBCXX_USE_DEPRECATED', '-D_GLIBCXX_USE_DEPRECATED=1']
        opts = new
    xfail, factor = False, 1.0
    for name, args in ds:
        if name == 'dg-do':
            if len(args) > 1:
                target, xf = ctx.clauses(args[1])
                if not target:
                    raise Skip('dg-do run {%s}, not met with %s' % (args[1][1], std))
                xfail = xfail or xf
        elif name == 'dg-require-effective-target':
            if not ctx.selector(args[:1]):
                raise Skip('needs ' + args[0][1])
        elif name.startswith('dg-require-'):
            r = REQUIRES.get(name[len('dg-require-'):], 'unknown ' + name)
            if r is not True:
                raise Skip(r or name)
        elif name == 'dg-skip-if':
            if ctx.conditional(args):
                raise Skip('dg-skip-if ' + (args[0][1] if args else ''))
        elif name in ('dg-xfail-if', 'dg-xfail-run-if'):
            xfail = xfail or ctx.conditional(args)
        elif name == 'dg-timeout-factor' and args:
            if len(args) < 2 or ctx.clauses(args[1])[0]:
                factor = float(args[0][1])
    for o in opts:
        if o in ('-pthread', '-fopenmp', '-ltbb') or o.startswith('-D_GLIBCXX_PARALLEL'):
            raise Skip('needs threads')
    if not any(o.startswith('-std=') for o in opts):
        opts = ['-std=' + DEFAULT_STD] + opts
    return {'opts': opts, 'xfail': xfail, 'factor': factor}


def collect():
    tests, skipped = [], {}
    for d in DIRS:
        for root, _, files in os.walk(os.path.join(SUITE, d)):
            for f in files:
                if not f.endswith('.cc'):
                    continue
                rel = os.path.relpath(os.path.join(root, f), SUITE)
                # conformance.exp's name filters: interactive, performance,
                # and (no threads) thread tests.
                if '_xin' in rel or 'performance' in rel or 'thread' in rel:
                    skipped.setdefault('needs threads' if 'thread' in rel else 'interactive or performance', []).append(rel)
                    continue
                with open(os.path.join(SUITE, rel), encoding='utf-8', errors='replace') as fh:
                    src = fh.read()
                try:
                    p = plan(rel, src)
                except Skip as e:
                    skipped.setdefault(str(e), []).append(rel)
                    continue
                if p is None:
                    continue
                p['test'] = rel
                p['data'] = [n for n in DATA if n in src]
                tests.append(p)
    tests.sort(key=lambda t: t['test'])
    return tests, skipped


DATA = sorted(os.listdir(os.path.join(SUITE, 'data')))


def run(cmd, cwd, timeout, env=None):
    """(status or 'timeout', output)."""
    p = subprocess.Popen(cmd, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, env=env, start_new_session=True)
    try:
        out, _ = p.communicate(timeout=timeout)
        return p.returncode, out.decode('utf-8', 'replace')
    except subprocess.TimeoutExpired:
        os.killpg(p.pid, signal.SIGKILL)
        out, _ = p.communicate()
        return 'timeout', out.decode('utf-8', 'replace')


def build_support(side, cxx):
    out = os.path.join(WORK, side, 'support')
    lib = os.path.join(out, 'libtestc++.a')
    os.makedirs(out, exist_ok=True)
    objs = []
    for f in SUPPORT:
        obj = os.path.join(out, os.path.basename(f)[:-3] + '.o')
        src = os.path.join(SUITE, 'util', f)
        if not (os.path.exists(obj) and os.path.getmtime(obj) >= os.path.getmtime(src)):
            rc, text = run(cxx + BASE_FLAGS + ['-std=' + DEFAULT_STD, '-w', '-I', SUITE, '-I', os.path.join(SUITE, 'util'),
                                               '-c', src, '-o', obj], out, TIMEOUT * 3)
            if rc != 0:
                first = first_line(text, [r'error:', r'error'])
                print('%s: support source %s does not build: %s' % (side, f, first))
                continue
        objs.append(obj)
    if os.path.exists(lib):
        os.remove(lib)
    subprocess.check_call(['ar', 'rcs', lib] + objs)
    return lib


def first_line(text, patterns):
    text = text.replace(SUITE + '/', '').replace(WORK + '/', '')
    lines = [l.strip() for l in text.splitlines() if l.strip()]
    for pat in patterns:
        for l in lines:
            if re.search(pat, l):
                return l
    return lines[-1] if lines else ''


def one(side, cxx, lib, t):
    """('pass'|'xfail'|'compile'|'run'|'timeout'|'xpass', first failure line)."""
    d = os.path.join(WORK, side, 'tests', t['test'][:-3])
    shutil.rmtree(d, ignore_errors=True)
    os.makedirs(d)
    for n in t['data']:
        shutil.copy(os.path.join(SUITE, 'data', n), d)
    exe = os.path.join(d, 'test.exe')
    libs = [o for o in t['opts'] if o.startswith('-l')]
    opts = [o for o in t['opts'] if not o.startswith('-l')]
    cmd = cxx + BASE_FLAGS + opts + ['-I', os.path.join(SUITE, 'util'),
                                     os.path.join(SUITE, t['test']), lib] + libs + ['-o', exe]
    timeout = TIMEOUT * t['factor']
    rc, text = run(cmd, d, timeout)
    log = ['$ ' + ' '.join(cmd), text]
    if rc != 0:
        result = ('timeout', 'compile timed out') if rc == 'timeout' else \
                 ('compile', first_line(text, [r'undefined reference', r'multiple definition', r'error:', r'\berror\b']))
    else:
        env = dict(os.environ, LC_ALL='C', LANG='C')
        env.pop('LANGUAGE', None)
        rc, text = run([exe], d, timeout, env)
        log += ['$ ./test.exe', text, 'exit status %s' % rc]
        if rc == 'timeout':
            result = ('timeout', 'timed out after %gs' % timeout)
        elif rc == 0:
            result = ('xpass', 'passed where it is expected to fail') if t['xfail'] else ('pass', '')
        elif t['xfail']:
            result = ('xfail', '')
        else:
            why = 'signal %d' % -rc if rc < 0 else 'exit status %d' % rc
            line = first_line(text, [r'[Aa]ssert', r'terminate', r'error', r'.'])
            result = ('run', why + (': ' + line if line else ''))
    with open(os.path.join(d, 'log'), 'w') as fh:
        fh.write('\n'.join(log) + '\nresult: %s %s\n' % result)
    if result[0] in ('pass', 'xfail') and os.path.exists(exe):
        os.remove(exe)
    return result


PASS = ('pass', 'xfail')


def main():
    for side, cxx in SIDES:
        probe = os.path.join(WORK, 'probe.cc')
        with open(probe, 'w') as fh:
            fh.write('#include <vector>\nint main() { std::vector<int> v(1); return v[0]; }\n')
        rc, text = run(cxx + ['-o', probe[:-3], probe], WORK, TIMEOUT)
        if rc != 0:
            sys.exit('%s cannot build a program with <vector> (%s)%s' % (
                ' '.join(cxx), first_line(text, [r'error']),
                '; NOVX=1 runs the g++ side only' if side == 'vxc++' else ''))
    tests, skipped = collect()
    total_found = len(tests)
    if ONLY:
        tests = [t for t in tests if re.search(ONLY, t['test'])]
    if SAMPLE and SAMPLE < len(tests):
        tests = [tests[i * len(tests) // SAMPLE] for i in range(SAMPLE)]
    print('libstdc++ run tests: %d selected of %d (%s), %d left out:' %
          (len(tests), total_found, ', '.join(DIRS), sum(len(v) for v in skipped.values())))
    for why, ts in sorted(skipped.items(), key=lambda kv: -len(kv[1])):
        print('  %5d  %s' % (len(ts), why))
    sys.stdout.flush()

    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=JOBS) as pool:
        for side, cxx in SIDES:
            lib = build_support(side, cxx)
            futs = {pool.submit(one, side, cxx, lib, t): t['test'] for t in tests}
            for f in concurrent.futures.as_completed(futs):
                results[(side, futs[f])] = f.result()

    names = [s for s, _ in SIDES]
    rows = []
    for t in tests:
        r = [results[(s, t['test'])] for s in names]
        why = next((x[1] for x in reversed(r) if x[0] not in PASS), '')
        rows.append([t['test']] + [x[0] for x in r] + [why[:160]])
    width = max([len(r[0]) for r in rows] + [4])
    head = ['test'] + names + ['first failure line']
    table = ['%-*s %-8s %s' % (width, head[0], head[1], ' '.join('%-8s' % h for h in head[2:]))]
    table += ['%-*s %s' % (width, r[0], ' '.join('%-8s' % x for x in r[1:-1]) + ' ' + r[-1]) for r in rows]
    with open(os.path.join(WORK, 'results.txt'), 'w') as fh:
        fh.write('\n'.join(table) + '\n')
    print('\n'.join(table))

    counts = ['%s %d pass of %d' % (s, sum(results[(s, t['test'])][0] in PASS for t in tests), len(tests))
              for s in names]
    print('libstdc++ testsuite: ' + '; '.join(counts))
    if not NOVX:
        lost = [t['test'] for t in tests if results[('g++', t['test'])][0] in PASS
                and results[('vxc++', t['test'])][0] not in PASS]
        print('pass with g++, fail with vxc++: %d' % len(lost))
        for name in lost:
            print('  %s  %s: %s' % ((name,) + results[('vxc++', name)]))
    print('table: %s; logs: %s/<side>/tests/<test>/log' % (os.path.join(WORK, 'results.txt'), WORK))


if __name__ == '__main__':
    main()
