#!/usr/bin/python3
"""Checks the wave forcing of a plane-beach run against the cross-shore momentum balance.
Usage: check.py KIND FOLDER

The mean level follows d(eta)/dx = fx / (g h) (Longuet-Higgins and Stewart, 1964), with fx = -dSxx/dx per
unit density the model's forcing; eta is that slope integrated (trapezoids) from the offshore column.
shoaling: no breaking; their closed form eta = -m0 k / sinh(2kh), m0 = Hs^2/16 the local variance, taken
          relative to the offshore column, at 10, 5 and 3 m (linear theory, double precision, f 0.1 Hz).
breaking: the same balance over the model's own height profile: Sxx = (g Hs^2/16)(2n - 1/2) from the
          wave field file, eta from -dSxx/dx / (g h), at 5, 2 and 1 m.
Both: the forcing is uniform along the beach.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import wavefile  # noqa: E402
from wavecase import wavenumber  # noqa: E402

G, F, DX = 9.806, 0.1, 10.0


def read_forcing(name):
    lines = open(name).read().split("\n")
    ni, nj = (int(v) for v in lines[0].split()[:2])
    rows = {}
    for r, j in enumerate(range(nj, 0, -1)):
        vals = [float(v) for v in lines[2 + r].split()]
        assert len(vals) == 2 * ni, f"row {j}: {len(vals)} values"
        rows[j] = (vals[0::2], vals[1::2])
    return ni, nj, rows


def compare(label, value, ref, tol):
    err = value / ref - 1
    print(f"{label}: {value:+.5f} m, reference {ref:+.5f} m, error {100 * err:+.1f} % (limit {100 * tol:g})")
    return abs(err) <= tol


kind = sys.argv[1]
os.chdir(sys.argv[2])
ni, nj, rows = read_forcing("rads.dat")
_, _, (hgt, _, _) = wavefile.read_field("field.wav")
j = nj // 2
fx = rows[j][0]
ok = all(max(abs(a - b) for a, b in zip(rows[r][0], fx)) <= 1e-6 for r in rows)
ok = ok and all(abs(v) <= 1e-6 for r in rows for v in rows[r][1])
if not ok:
    print("forcing not uniform along the beach, or an alongshore component")
d0, slope = (20.0, 0.1) if kind == "shoaling" else (10.0, 0.2)
depth = [d0 - slope * i for i in range(ni)]
eta = [0.0]
for i in range(1, ni):
    if depth[i] < 0.01:
        break
    eta.append(eta[-1] + 0.5 * DX * (fx[i - 1] / (G * depth[i - 1]) + fx[i] / (G * depth[i])))
col = lambda h: round((d0 - h) / slope)  # noqa: E731

if kind == "shoaling":
    def closed(i):
        k, m0 = wavenumber(F, depth[i]), hgt[j][i] ** 2 / 16
        return -m0 * k / math.sinh(2 * k * depth[i])
    # Measured: -1.1, -0.6, -3.3 % (the field file holds heights to 1 mm).
    for h in (10.0, 5.0, 3.0):
        i = col(h)
        ok = compare(f"h = {h:4.1f} m, set-down", eta[i], closed(i) - closed(0), 0.05) and ok
else:
    def sxx(i):
        k, h = wavenumber(F, depth[i]), depth[i]
        n = 0.5 * (1 + 2 * k * h / math.sinh(2 * k * h))
        return G * hgt[j][i] ** 2 / 16 * (2 * n - 0.5)
    ref = [0.0]
    for i in range(1, ni):
        if depth[i] < 0.01:
            break
        ref.append(ref[-1] - (sxx(i) - sxx(i - 1)) / (G * 0.5 * (depth[i] + depth[i - 1])))
    # Measured: -3.6 % (set-down), +0.1, +0.1 % (set-up).
    for h in (5.0, 2.0, 1.0):
        i = col(h)
        ok = compare(f"h = {h:4.1f} m, mean level", eta[i], ref[i], 0.05) and ok
sys.exit(0 if ok else 1)
