#!/usr/bin/env python3
"""Writes the plane-beach wave case: a 40 x 20 grid of 10 m cells whose depth falls linearly from 8 m
offshore (column 1) to 1 m of dry land at the shore (column 40), and two JONSWAP spectra (gamma 3.3,
peak 0.1 Hz, Hs 1.0 m, cos^2 spreading about the shore normal) over 30 frequencies and 35 direction
bins. Run it in this folder; then `zefrin beach.sim` (or scripts/run examples/waves/beach.sim)."""
import math
import os

here = os.path.dirname(os.path.abspath(__file__))
ni, nj, dx = 40, 20, 10.0
g = 9.806


def jonswap(f, fp, alpha, gamma=3.3):
    sigma = 0.07 if f <= fp else 0.09
    pm = alpha * g * g * (2 * math.pi) ** -4 * f ** -5 * math.exp(-1.25 * (fp / f) ** 4)
    return pm * gamma ** math.exp(-((f - fp) ** 2) / (2 * sigma * sigma * fp * fp))


def write(name, text):
    with open(os.path.join(here, name), "w") as out:
        out.write(text)


write("beach.sim", "ZEFRIN    0.0 0.0 0.0\n"
      "OPTS  beach.opt\nDEP   beach.dep\nSPEC  beach.spc\nWAVE  beach_height.wav\n")
write("beach.opt", "1 !iprp\n0 !ibre\n0 !irs\n0 !iwet\n1 !iproc\n")

rows = []
for j in range(nj, 0, -1):
    depths = [8.0 - 9.0 * (i - 1) / (ni - 1) for i in range(1, ni + 1)]
    rows.append(" ".join(f"{d:.3f}" for d in depths))
write("beach.dep", f"{ni} {nj} {dx} {dx}\n" + "\n".join(rows) + "\n")

fp, hs = 0.1, 1.0
freqs = [0.04 + 0.01 * k for k in range(30)]
ndir = 35
dtheta = math.pi / 36
# Scale so that m0 = Hs^2/16 through the JONSWAP integral 1.52 alpha g^2 / (5 (2 pi)^4 fp^4).
alpha = hs * hs / 16 * 5 * (2 * math.pi) ** 4 * fp ** 4 / (1.52 * g * g)
lines = [f"{len(freqs)} {ndir}", " ".join(f"{f:.3f}" for f in freqs)]
for stamp in (1, 2):
    lines.append(f"{stamp} 0.0 0.0 {fp} 0.0")
    for f in freqs:
        s = jonswap(f, fp, alpha)
        spread = [2 / math.pi * math.cos(k * dtheta - math.pi / 2) ** 2 for k in range(1, ndir + 1)]
        lines.append(" ".join(f"{s * d:.6e}" for d in spread))
write("beach.spc", "\n".join(lines) + "\n")
