#!/usr/bin/python3
"""Checks waves behind a semi-infinite breakwater. Usage: check.py WORK THREADS

Normal incidence of 8 s waves (wavelength L = 70.9 m at 10 m) on a thin breakwater whose tip is at
y = 600 m, the lee at y < 600 m behind it. Reference: the diffraction of a plane wave at a straight edge in
the Fresnel approximation (Born and Wolf, Principles of Optics, the straight-edge problem; the far field of
Sommerfeld's half-plane solution), a distance x behind the edge and y beside its shadow line:
K = |(C(w) + 1/2) + i (S(w) + 1/2)| / sqrt(2), w = y sqrt(2 / (L x)), C and S the Fresnel integrals; 0.5
on the shadow line. The model's heights over the incident height are compared at 2, 4 and 6 wavelengths
behind the breakwater, on the shadow line and 0.5, 1 and 2 wavelengths into the shadow.
"""
import math
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from wavecase import wavenumber  # noqa: E402

work, threads = sys.argv[1], sys.argv[2]
NI, NJ, DX, COLUMN, TIP = 100, 120, 10.0, 20, 60
L = 2 * math.pi / wavenumber(0.125, 10.0)
# Tolerances near what was measured (README.md).
TOL_DEEP, TOL_RMS, SHADOW_LINE = 0.03, 0.125, (0.62, 0.70)


def fresnel(w):
    """C(w) and S(w) by the trapezoid rule on 4000 intervals (error below 1e-7 for |w| < 5)."""
    t = np.linspace(0.0, w, 4001)
    return np.trapz(np.cos(math.pi * t * t / 2), t), np.trapz(np.sin(math.pi * t * t / 2), t)


def straight_edge(x, y):
    c, s = fresnel(y * math.sqrt(2.0 / (L * x)))
    return math.hypot(c + 0.5, s + 0.5) / math.sqrt(2.0)


def heights(akap):
    with h5py.File(os.path.join(work, f"akap{akap}-{threads}", "field_out.h5"), "r") as f:
        return f["Dataset/Height/Values"][0].reshape(NJ, NI)


ok = True


def check(text, good):
    global ok
    print(text + ("" if good else "  <- out of its limit"))
    ok = ok and good


# The points: 2, 4 and 6 wavelengths behind the breakwater (x from its centre line), in the first row of
# the lee and 0.5, 1 and 2 wavelengths into it (y from the tip's edge to the cell centre, negative there).
points = []
for behind in (2, 4, 6):
    i = COLUMN + round(behind * L / DX)
    for into in (0.0, 0.5, 1.0, 2.0):
        j = round(TIP + 0.5 - into * L / DX)
        points.append((i, j, into, (i - COLUMN) * DX, (j - 0.5 - TIP) * DX))
fields = {akap: heights(akap) for akap in ("0", "1", "4")}
for i, j, into, x, y in points:
    ref = straight_edge(x, y)
    h0, h1, h4 = (float(fields[a][j - 1][i - 1]) for a in ("0", "1", "4"))
    text = f"{x:4.0f} m behind, {-y:4.0f} m into the lee: akap 0, 1, 4: {h0:.3f} {h1:.3f} {h4:.3f}, reference {ref:.3f}"
    # The diffraction term spreads energy into the lee: akap 0 leaves the least there.
    good = h0 < min(h1, h4)
    if into == 2.0:
        text += f"; akap 1 {h1 - ref:+.3f} (limit {TOL_DEEP})"
        good = good and abs(h1 - ref) <= TOL_DEEP
    if into == 0.0:
        text += f"; the first row of the lee within {SHADOW_LINE}"
        good = good and all(SHADOW_LINE[0] <= v <= SHADOW_LINE[1] for v in (h0, h1, h4))
    check(text, good)
for akap, h in fields.items():
    rms = math.sqrt(sum((h[j - 1][i - 1] - straight_edge(x, y)) ** 2 for i, j, _, x, y in points) / len(points))
    check(f"akap {akap}: rms difference {rms:.3f} of the incident height" +
          (f" (limit {TOL_RMS})" if akap == "1" else ""), akap != "1" or rms <= TOL_RMS)
sys.exit(0 if ok else 1)
