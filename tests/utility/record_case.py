#!/usr/bin/env python3
"""Runs utility cases the way utility_tests does, for writing new cases.

Usage: python3 tests/utility/record_case.py BUILD_DIR/bin/Rurirud-utility [CASE...]

Expected files that a case folder lacks (status, stdout, stderr, the *.csv
files of the run) are written from the run; existing ones that differ are
reported. Read every file it writes before committing it: the expected files
are the definition of the case, not a snapshot to accept blindly.
"""
import os, re, subprocess, sys, tempfile, shutil
BIN = os.path.abspath(sys.argv[1])
CASES = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'cases')
BANNER = re.compile(r'Rurirud-utility, build [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4}, [0-9]{2}:[0-9]{2}:[0-9]{2}\n[^\n]+\n')

def lines(p):
    return open(p).read().split('\n')[:-1] if os.path.exists(p) else []

def run(name):
    d = os.path.join(CASES, name); e = os.path.join(d, 'expected')
    w = tempfile.mkdtemp()
    for m in lines(os.path.join(d, 'mkdirs')): os.makedirs(os.path.join(w, m))
    for l in lines(os.path.join(d, 'links')):
        a, b = l.split('\t'); os.symlink(b, os.path.join(w, a))
    dn = lines(os.path.join(d, 'dataset-name'))[0] if os.path.exists(os.path.join(d, 'dataset-name')) else 'dataset.xml'
    if os.path.exists(os.path.join(d, 'dataset.xml')):
        t = os.path.join(w, dn); os.makedirs(os.path.dirname(t), exist_ok=True); shutil.copy(os.path.join(d, 'dataset.xml'), t)
    if os.path.exists(os.path.join(d, 'prior-utility.xml')): shutil.copy(os.path.join(d, 'prior-utility.xml'), os.path.join(w, 'Rurirud-utility.xml'))
    argv = []
    env = lines(os.path.join(d, 'env'))
    if env: argv = ['/usr/bin/env'] + env
    argv += [BIN] + lines(os.path.join(d, 'args'))
    r = subprocess.run(argv, cwd=w, capture_output=True, env={k: v for k, v in os.environ.items() if k != 'DISPLAY'})
    err = r.stderr.decode('latin-1')
    m = BANNER.match(err)
    if not m: print(name, 'NO BANNER', err)
    else: err = err[m.end():]
    got = {'status': '%d\n' % r.returncode, 'stdout': r.stdout.decode('latin-1'), 'stderr': err}
    for f in os.listdir(w):
        p = os.path.join(w, f)
        if f.endswith('.csv') and os.path.isfile(p) and not os.path.islink(p): got[f] = open(p, encoding='latin-1').read()
    if os.path.exists(os.path.join(e, 'Rurirud-utility.xml')):
        got['Rurirud-utility.xml'] = open(os.path.join(w, 'Rurirud-utility.xml'), encoding='latin-1').read()
    for k, v in got.items():
        p = os.path.join(e, k)
        if os.path.exists(p):
            want = open(p, encoding='latin-1').read()
            if '[...]' in want: continue
            if want != v: print('DIFF', name, k, '\n--- want\n' + want + '--- got\n' + v)
        elif k in ('stdout', 'stderr') and v == '':
            pass
        else:
            open(p, 'w', encoding='latin-1').write(v)
            print('NEW', name, k)
    shutil.rmtree(w)

for n in (sys.argv[2:] or sorted(os.listdir(CASES))): run(n)
