#!/usr/bin/python3
"""Checks a wave run on a current against wave action conservation. Usage: check.py U FOLDER

Normal incidence on a flat 10 m bottom, T 8 s; the current U along the waves ramps up from 0. Beyond the
ramp the wave action flux E (cg + U) / sigma equals its value on still water, so
H/H0 = sqrt((cg0 / sigma0) / ((cg + U) / sigma)), with sigma + k U = omega and sigma^2 = g k tanh(k h)
(the Doppler-shifted dispersion relation), solved here in double precision (g = 9.806 m/s^2).
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import wavefile  # noqa: E402

G, H, F = 9.806, 10.0, 0.125


def kinematics(u):
    """Wavenumber, intrinsic frequency and group speed (relative to the water) on a current u."""
    w, lo, hi = 2 * math.pi * F, 1e-6, 5.0
    for _ in range(200):
        k = 0.5 * (lo + hi)
        lo, hi = (k, hi) if math.sqrt(G * k * math.tanh(k * H)) + k * u < w else (lo, k)
    k = 0.5 * (lo + hi)
    s = math.sqrt(G * k * math.tanh(k * H))
    return k, s, s / k * 0.5 * (1 + 2 * k * H / math.sinh(2 * k * H))


u = float(sys.argv[1])
os.chdir(sys.argv[2])
ni, nj, (hgt, _, _) = wavefile.read_field("field.wav")
_, s0, cg0 = kinematics(0.0)
_, s, cg = kinematics(u)
ref = math.sqrt((cg0 / s0) / ((cg + u) / s))
ok = True
for j in (1, nj // 2, nj):
    h0 = hgt[j][0]
    ok = ok and abs(h0 - 0.2) < 0.0015
    # Columns 60 and 100 lie beyond the ramp (columns 11 to 50).
    for i in (60, 100):
        r = hgt[j][i - 1] / h0
        err = r / ref - 1
        # Measured: +0.6 % at +1 m/s, +0.5 % at -1 m/s; the field is written to 1 mm (0.5 % of 0.2 m).
        print(f"U = {u:+.1f} m/s, row {j}, column {i}: H/H0 {r:.4f}, reference {ref:.4f}, "
              f"error {100 * err:+.2f} % (limit 1.2)")
        ok = ok and abs(err) <= 0.012
sys.exit(0 if ok else 1)
