#!/usr/bin/env python3
"""Writes the harbour wave case: a 50 x 24 grid of 10 m cells. The southern half (rows 1-12) is the plane
beach of the beach case (8 m offshore to 1 m of dry land at column 50) with run-up cells along its first
dry column (45) and a detached permeable breakwater (kind 7) on the 3 m contour, whose crest stands
1 m above the datum (the depth file holds the crest, -1 m; the structure line the 3 m depth the waves
travel through, and the transmission follows the crest's freeboard); the northern half
(rows 13-24) is a basin dredged to 4 m that ends at a vertical quay wall (land from column 41), guarded by
a floating breakwater two cells wide of 2.5 m draft (kind 3). The quay reflects 90 % of the wave height back seaward,
the beach 10 % (backward-reflection field). A current file gives a longshore current in the surf zone,
one record per spectrum. Two JONSWAP spectra (Hs 1.0 m, peak 0.125 Hz, cos^2 spreading about the shore
normal). Run it in this folder; then `zefrin harbour.sim` (or scripts/run examples/waves/harbour.sim)."""
import math
import os

here = os.path.dirname(os.path.abspath(__file__))
ni, nj, dx = 50, 24, 10.0
g = 9.806
quay_col = 40          # last wet column of the basin: the wall's face
beach_dry = 45         # first dry column of the beach (run-up cells)
bw_col, bw_rows = 30, (4, 9)  # the detached breakwater


def jonswap(f, fp, alpha, gamma=3.3):
    sigma = 0.07 if f <= fp else 0.09
    pm = alpha * g * g * (2 * math.pi) ** -4 * f ** -5 * math.exp(-1.25 * (fp / f) ** 4)
    return pm * gamma ** math.exp(-((f - fp) ** 2) / (2 * sigma * sigma * fp * fp))


def write(name, text):
    with open(os.path.join(here, name), "w") as out:
        out.write(text)


def depth(i, j):
    if i == bw_col and bw_rows[0] <= j <= bw_rows[1]:
        return -1.0
    slope = 8.0 - 9.0 * (i - 1) / (ni - 1)
    if j <= nj // 2:
        return slope
    return max(slope, 4.0) if i <= quay_col else -4.0


def rows(value):
    """NJ rows of NI values, the top row first."""
    return "\n".join(" ".join(value(i, j) for i in range(1, ni + 1)) for j in range(nj, 0, -1)) + "\n"


write("harbour.sim", "ZEFRIN    0.0 0.0 0.0\n"
      "OPTS  harbour.opt\nDEP   harbour.dep\nSPEC  harbour.spc\nWAVE  harbour_height.wav\n"
      "STRUC harbour.struct\nCURR  harbour.cur\nBREF  harbour.bref\n")
write("harbour.opt", "1 !iprp\n1 !icur\n0 !ibre\n1 !irs\n0 !iwet\n2 !iarkr\n1 !iproc\n")
write("harbour.dep", f"{ni} {nj} {dx} {dx}\n" + rows(lambda i, j: f"{depth(i, j):.3f}"))

# Structures: run-up cells on the beach's own slope (no elevation given), the detached breakwater with
# the depth without it, the floating breakwater with its draft.
lines = [f"{beach_dry} {j} 2" for j in range(1, nj // 2 + 1)]
lines += [f"{bw_col} {j} 7 3.0" for j in range(bw_rows[0], bw_rows[1] + 1)]
lines += [f"{i} {j} 3 2.5" for i in (34, 35) for j in range(16, 22)]
write("harbour.struct", f"{len(lines)}\n" + "\n".join(lines) + "\n")

# Backward reflection: the quay face (last wet cell before the wall) 0.9, everywhere else 0.1.
write("harbour.bref", f"{ni} {nj} {dx}\n" +
      rows(lambda i, j: "0.9" if j > nj // 2 and i == quay_col else "0.1"))

# Longshore current (V, along +y) over the beach's surf zone, 0.3 m/s for the first spectrum and 0.5 m/s
# for the second; still water in the basin.
cur = [f"{ni} {nj}"]
for index, v in ((1, 0.3), (2, 0.5)):
    cur.append(f"{index}")
    cur.append(rows(lambda i, j: f"0 {v}" if j <= nj // 2 and i >= 35 and depth(i, j) > 0 else "0 0").rstrip("\n"))
write("harbour.cur", "\n".join(cur) + "\n")

fp, hs = 0.125, 1.0
freqs = [0.04 + 0.01 * k for k in range(30)]
ndir = 35
dtheta = math.pi / 36
# Scale so that m0 = Hs^2/16 through the JONSWAP integral 1.52 alpha g^2 / (5 (2 pi)^4 fp^4).
alpha = hs * hs / 16 * 5 * (2 * math.pi) ** 4 * fp ** 4 / (1.52 * g * g)
spec = [f"{len(freqs)} {ndir}", " ".join(f"{f:.3f}" for f in freqs)]
for stamp in (1, 2):
    spec.append(f"{stamp} 0.0 0.0 {fp} 0.0")
    for f in freqs:
        s = jonswap(f, fp, alpha)
        spread = [2 / math.pi * math.cos(k * dtheta - math.pi / 2) ** 2 for k in range(1, ndir + 1)]
        spec.append(" ".join(f"{s * d:.6e}" for d in spread))
write("harbour.spc", "\n".join(spec) + "\n")
