#!/usr/bin/python3
"""Checks "setup.wav" of the set-up case against the set-up, run-up and overtopping rules applied by hand.
Usage: check.py FOLDER

The rules are applied here column by column in double precision, independently of the model's code, to
the model's own wave heights (field file) and breaking flags (breaking file) and to the depths of the
input files:
- the march: running heights (Goda's peakedness of a one-bin spectrum, Qp = 2 f / df = 20), the limited
  momentum balance (Sxx = g m0 (2n - 1/2) of linear theory), a fifth of the depth decrease in breaking
  cells, the 1 cm cap beyond 2 m, the shoreline share of the heights, the lateral smoothing, the run-up
  cells with their slope factor and limit, overtopping, flooding of the backshore, the smoothing after
  run-up and the march's stop at the first dry column of the second half;
- the results: the run-up level of every cell (half the height plus the set-up, 2.5 times the set-up at
  the edge of the set-up zone), the set-up over land, the water level added; the direction rows.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import wavefile  # noqa: E402

G, F, QP, TP, HS0, LAND = 9.806, 0.1, 20.0, 10.0, 1.0, -2.0002


def wavenumber(h):
    w, lo, hi = 2 * math.pi * F, 1e-8, 50.0
    for _ in range(200):
        m = 0.5 * (lo + hi)
        lo, hi = (m, hi) if w * w > G * m * math.tanh(m * h) else (lo, m)
    return 0.5 * (lo + hi)


os.chdir(sys.argv[1])
lines = open("beach.dep").read().split("\n")
ni, nj, dx = int(lines[0].split()[0]), int(lines[0].split()[1]), float(lines[0].split()[2])
dep = {}
for r, j in enumerate(range(nj, 0, -1)):
    for i, v in enumerate(lines[1 + r].split(), start=1):
        dep[i, j] = float(v)
runup = {}  # (i, j) -> top elevation
for line in open("beach.str").read().split("\n")[1:]:
    if line.split():
        i, j, kind, top = line.split()
        runup[int(i), int(j)] = float(top)
        dep[int(i), int(j)] = -float(top)
wlev = float(open("beach.spc").read().split("\n")[2].split()[4])
_, _, (hgt, _, dirs) = wavefile.read_field("field.wav")
brk = wavefile.read_flags("brk.dat")
H = lambda i, j: hgt[j][i - 1] if 1 <= i <= ni else 0.0  # noqa: E731

# Depths of the pass, land and shore clean-up.
d = {(i, j): 0.0 for i in range(0, ni + 3) for j in range(0, nj + 2)}
for (i, j), v in dep.items():
    d[i, j] = v + wlev
    if d[i, j] <= -0.01:
        d[i, j] = LAND
for j in range(1, nj + 1):
    d[1, j] = max(d[1, j], 0.01)
for j in range(2, nj):
    if d[ni, j] < 0.01 and d[ni, j - 1] >= 0 and d[ni, j + 1] >= 0:
        d[ni, j] = max(0.5 * (d[ni, j - 1] + d[ni, j + 1]), 0.01)
for i in range(2, ni + 1):
    for a, b in ((1, 2), (nj, nj - 1)):
        if d[i, a] >= 0.01 and d[i, b] < 0.01:
            d[i, a] = 0.0
for j in range(2, nj):
    for i in range(2, ni + 1):
        if 0 < d[i, j] < 0.01 or (d[i, j] >= 0.01 and d[i, j + 1] <= 0 and d[i, j - 1] <= 0):
            d[i, j] = 0.0
depmax = max(v for v in dep.values())
# Cell codes of the first and last rows (2 edge, 0 land, 9 behind land) as the results read them.
code = {}
for i in range(1, ni + 1):
    for j in (1, nj):
        code[i, j] = 0 if d[i, j] <= 0 else 9 if i >= 2 and d[i - 1, j] <= 0 else 2

eta = {(i, j): 0.0 for i in range(0, ni + 2) for j in range(0, nj + 2)}
sxx = {(i, j): 0.0 for i in range(0, ni + 2) for j in range(0, nj + 2)}
hq = {j: HS0 for j in range(1, nj + 1)}
hs1, hs2 = dict(hq), dict(hq)
rfac = {j: 1.0 for j in range(1, nj + 1)}
flagged = False
margins = []


def march_column(ii):
    global flagged
    for j in (1, nj):  # the column's codes as its computation leaves them
        if ii >= 2 and code[ii, j] > 7 and code[ii - 1, j] in (1, 2):
            code[ii, j] = code[ii - 1, j]
        if code[ii, j] == 1:
            code[ii, j] = 2
    for j in range(1, nj + 1):
        h = H(ii, j)
        if brk[j][ii - 1] == 0 and h > 0.001:
            hq[j] = (h / math.sqrt(QP) + hq[j]) / 2
            if abs(hs1[j] - h) < 0.05 * hs1[j]:
                hs1[j] = (h + hs1[j]) / 2
            hs2[j] = 0.6666 * h + 0.3333 * hs2[j]
    for j in range(2, nj):
        sxx[ii, j] = 0.0
        if d[ii, j] > 0.001:
            dm = (d[ii, j - 1] + d[ii, j] + d[ii, j + 1]) / 3
            if dm <= 0.01:
                dm = d[ii, j]
            x = 2 * wavenumber(d[ii, j]) * dm
            n = (1 + x / math.sinh(min(x, 10))) / 2
            sxx[ii, j] = G * (H(ii, j) / 4) ** 2 * (2 * n - 0.5)
    sxx[ii, 1], sxx[ii, nj] = sxx[ii, 2], sxx[ii, nj - 1]
    if 2 <= ii < ni:
        for j in range(2, nj):
            dd = d[ii, j]
            if dd <= 0.001:
                continue
            h = max(dd, 0.5 if depmax > 1 else 0.05, d[ii - 1, j] - 0.05 * dx)
            s = (sxx[ii, j] - sxx[ii - 1, j]) / h
            if brk[j][ii - 1] == 0:
                margins.append(abs(s) / 0.001)
            eta[ii, j] = eta[ii - 1, j] - max(-0.001, min(0.001, s))
            if brk[j][ii - 1] == 1:
                eta[ii, j] = max(0.0, (d[ii - 1, j] - dd) / 5 + eta[ii - 1, j])
            if dd > 2.0:
                eta[ii, j] = min(0.01, eta[ii, j])
        for j in range(2, nj):
            if d[ii, j] <= 0.001:
                continue
            if d[ii, j - 1] <= 0.001:
                eta[ii, j] = eta[ii, j + 1]
            if d[ii, j + 1] <= 0.001:
                eta[ii, j] = eta[ii, j - 1]
            if d[ii + 1, j] <= 0.001:
                eta[ii, j] = (0.085 * (H(ii - 1, j) + H(ii, j)) + eta[ii - 1, j]) / 2
        wet = [j for j in range(2, nj) if d[ii, j] > 0.001]
        w = {j: (eta[ii, j - 1] + eta[ii, j] + eta[ii, j + 1]) / 3 for j in wet}
        for j in wet:
            eta[ii, j] = (w[j] + eta[ii - 1, j]) / 2
        if d[ii, 1] > 0.001:
            eta[ii, 1] = eta[ii, 2]
        if d[ii, nj] > 0.001:
            eta[ii, nj] = eta[ii, nj - 1]
        flagged = False
        for j in range(1, nj + 1):
            if d[ii + 1, j] > 0.05 and eta[ii, j] > 0.01:
                eta[ii, j] = eta[ii, j] / 2 + 0.005
            if (ii + 1, j) in runup and d[ii, j] > 0.001 and H(ii, j) / 2 >= d[ii + 1, j]:
                runup_cell(ii, j, runup[ii + 1, j] - 0.0)
    if flagged:
        smooth(ii)


def runup_cell(ii, j, elev):
    global flagged
    sl = (d[ii - 1, j] - d[ii, j]) / dx
    q = (d[ii - 1, j] + elev - wlev - eta[ii - 1, j]) / 5
    if d[ii + 1, j] <= 0.001 and rfac[j] == 1.0:
        rfac[j] = 34 * sl ** 2.8 + 0.299 if 0 < sl < 0.25 else 0.99999
    eta[ii, j] = eta[ii - 1, j] + q
    assert not (d[ii - 1, j] >= 0.01 and H(ii - 1, j) > 0 and H(ii, j) / H(ii - 1, j) >= 1.05), "height jump"
    flagged = True
    if d[ii, j] >= 2 * d[ii - 1, j]:
        eta[ii, j] = eta[ii - 1, j] - q
    r = 2.3 * hq[j] * (1 + 1.5 * math.tanh(TP - 3))
    rlim = max(hs1[j], min(1.5 * hs2[j], r)) * rfac[j]
    print(f"  run-up row {j}: level {eta[ii, j]:.4f} m, limit {rlim:.4f} m")
    if eta[ii, j] > rlim:
        eta[ii, j] = (eta[ii, j] + eta[ii - 1, j]) / 2
        return
    v = 2 * eta[ii, j] + wlev - elev
    if v <= 0.001:
        return
    d0 = d[ii + 1, j]
    if j in (1, nj):
        code[ii + 1, j] = 1
    if eta[ii, j] > elev - wlev:
        d[ii + 1, j] = max(0.01, eta[ii, j] - elev + wlev)
        print(f"  row {j} overtopped: depth {d[ii + 1, j]:.4f} m")
        for ic in range(ii + 2, min(ii + 31, ni) + 1):
            if d0 == LAND or d[ic, j] != d0:
                break
            if j in (1, nj):
                code[ic, j] = 1
            if ic == ii + 2:
                eta[ii, j] /= 2
            d[ic, j] = d[ii + 1, j]
    else:
        d[ii + 1, j] = max(0.01, (v + d[ii, j]) / 2)
        print(f"  row {j} overtopped, below the top: depth {d[ii + 1, j]:.4f} m")


def smooth(ii):
    w, v = {}, {}
    for j in range(2, nj):
        w[j] = (eta[ii, j - 1] + eta[ii, j] + eta[ii, j + 1]) / 3
        if d[ii, j] > 0.001:
            if d[ii, j - 1] <= 0.001:
                w[j] = (eta[ii, j] + eta[ii, j + 1]) / 2
            if d[ii, j + 1] <= 0.001:
                w[j] = (eta[ii, j] + eta[ii, j - 1]) / 2
    w[1], w[nj] = w[2], w[nj - 1]
    for j in range(2, nj):
        v[j] = (d[ii + 1, j - 1] + d[ii + 1, j + 1]) / 2
        if d[ii + 1, j + 1] < 0.001:
            v[j] = d[ii + 1, j - 1] / 2
        if d[ii + 1, j - 1] < 0.001:
            v[j] = d[ii + 1, j + 1] / 2
    v[1], v[nj] = v[2], v[nj - 1]
    eta[ii, 1] = w[1] if d[ii, 1] > 0.001 else (w[1] + w[2]) / 2
    if d[ii + 1, 2] > 0.001 and v[1] > d[ii + 1, 1]:
        d[ii + 1, 1] = v[1]
    for j in range(2, nj + 1):
        if d[ii, j] > 0.001:
            eta[ii, j] = w[j]
        else:
            eta[ii, j] = (w[j - 1] + w[j] + w[j + 1]) / 3 if j < nj else (w[nj] + w[nj - 1]) / 2
        side = d[ii + 1, j - 1] > 0.001 or (j < nj and d[ii + 1, j + 1] > 0.001)
        if side and v[j] > d[ii + 1, j]:
            d[ii + 1, j] = v[j]


last = ni
for ii in range(1, ni + 1):
    march_column(ii)
    if ii >= ni // 2 and max(H(ii, j) for j in range(1, nj + 1)) == 0.0 and \
            all(d[ii, j] < 0.01 for j in range(1, nj + 1)):
        last = ii
        break
print(f"march ends at column {last}; momentum steps clamped by at least {min(margins):.1f} times the 1 mm limit")

# Results: the run-up level of every cell.
setup = {k: v for k, v in eta.items()}
run = {}
for j in range(1, nj + 1):
    for i in range(1, ni + 1):
        h, s0 = H(i, j), setup[i, j]
        df = max(-20.0, dep[i, j])
        if s0 == 0 and h > 0.001 and HS0 > d[i, j]:
            setup[i, j] = d[i, j] = h / 2
        s = setup[i, j]
        r = h / 2 + s
        if s == 0 and h < HS0 / 4:
            r = 0.0
        if s0 > 0.01 and i not in (1, ni):
            if j in (1, nj):
                ja = j + 1 if j == 1 else j - 1
                around = all(setup.get(c, 0.0) >= 0.01 for c in ((i - 1, j), (i + 1, j), (i, ja)))
                if code[i, j] != 2 and not around:
                    r = max(2.5 * s0, r)
            else:
                r = 0.0 if h <= 1e-5 else max(2.5 * s0, r)
        if s + wlev + df < 0 and d[i, j] > 0:
            setup[i, j] = d[i, j] - df - wlev
        if r >= 1e-7:
            setup[i, j] += wlev
            r += wlev
        run[i, j] = r

# Compare with the model's "setup.wav".
text = open("setup.wav").read().split("\n")
assert text[1] == "      0     1", f"stamp {text[1]!r}"
model_s, pos = wavefile._rows(text, 2, ni, nj, 7)
model_r, pos = wavefile._rows(text, pos, ni, nj, 9)
model_d, pos = wavefile._rows(text, pos, ni, nj, 6)
# Set-up to 1 mm and run-up to 0.1 mm in the file; the heights the rules read are rounded to 1 mm (a
# share of 0.085 to a half of them). Measured: 0.50 mm and 0.26 mm at most.
ok = True
worst_s = worst_r = 0.0
for j in range(1, nj + 1):
    for i in range(1, ni + 1):
        es, er = abs(model_s[j][i - 1] - setup[i, j]), abs(model_r[j][i - 1] - run[i, j])
        worst_s, worst_r = max(worst_s, es), max(worst_r, er)
        if es > 0.0008 or er > 0.0006:
            print(f"cell ({i},{j}): set-up {model_s[j][i - 1]:.4f} (rules {setup[i, j]:.4f}), "
                  f"run-up {model_r[j][i - 1]:.4f} (rules {run[i, j]:.4f})")
            ok = False
        turned = dirs[j][i - 1] - (180.0 if model_s[j][i - 1] < 0 else 0.0)
        if abs(model_d[j][i - 1] - turned) > 0.51:
            print(f"cell ({i},{j}): direction {model_d[j][i - 1]} against {turned}")
            ok = False
print(f"largest differences: set-up {1000 * worst_s:.2f} mm, run-up {1000 * worst_r:.2f} mm")
if min(margins) < 2.0:
    print("a momentum step lies near the 1 mm limit: the linear-theory stresses do not decide it")
    ok = False
sys.exit(0 if ok else 1)
