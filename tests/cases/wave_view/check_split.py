#!/usr/bin/env python3
"""Sea and swell of the two-sided view mode, cell by cell. Folders (argument 1): "both" (swell first
spectrum, sea-and-swell second), "first" (the first spectrum alone: iview 1, the second view skipped) and
"second" (a calm first spectrum, then the second). Each grid cell of "both" must hold the combination of
the two views' own values at THAT cell: heights as energies, periods weighted by energy, directions as the
energy-weighted vector mean. References: the first view's swell is its whole field (its spectrum is 0.07 Hz
alone), read from the wave field file, whose view-to-view pairing is separate code; the second view's are
its own "swell.wav" after a calm first view. Tolerances are the files' rounding: heights 0.001 m (three
rounded values: 0.002), periods 0.1 s (0.15), directions 0.1 degree (0.3)."""
import math
import os
import sys

root = sys.argv[1]
ni, nj = 8, 5


def blocks(folder, name):
    """Heights, periods, directions of the first block, each [j][i] on grid indices from 1."""
    with open(os.path.join(root, folder, name)) as f:
        lines = f.read().split("\n")[2:2 + 3 * nj]
    out = []
    for q in range(3):
        rows = [[float(v) for v in lines[q * nj + r].split()] for r in range(nj)]
        out.append({(i, nj - r): rows[r][i - 1] for r in range(nj) for i in range(1, ni + 1)})
    return out


def combine(h1, t1, d1, h2, t2e, d2):
    """The second view's share (height h2, period times h2^2 in t2e, direction d2) with the first's."""
    a, b = h2 * h2, h1 * h1
    h = math.sqrt(a + b)
    t = (t2e + t1 * b) / (a + b + 0.01)
    s = a * math.sin(math.radians(d2)) + b * math.sin(math.radians(d1))
    c = a * math.cos(math.radians(d2)) + b * math.cos(math.radians(d1))
    return h, t, math.degrees(math.atan2(s, c))


def angle(a, b):
    return abs((a - b + 180.0) % 360.0 - 180.0)


bh, bt, bd = blocks("both", "swell.wav")
first = blocks("first", "split.wav")
first_swell = blocks("first", "swell.wav")
second = blocks("second", "swell.wav")
fails = []
mirrored = 0.0
for (i, j) in bh:
    h1, d1 = first[0][(i, j)], first[2][(i, j)]
    t1 = first_swell[1][(i, j)]
    h2, t2, d2 = second[0][(i, j)], second[1][(i, j)], second[2][(i, j)]
    # "second" holds its own share combined with nothing: undo the rule's small constant on its period.
    t2e = t2 * (h2 * h2 + 0.01)
    h, t, d = combine(h1, t1, d1, h2, t2e, d2)
    if abs(bh[(i, j)] - h) > 0.002 or abs(bt[(i, j)] - t) > 0.15 or angle(bd[(i, j)], d) > 0.3:
        fails.append(f"cell {i} {j}: {bh[(i, j)]} {bt[(i, j)]} {bd[(i, j)]} != {h:.4f} {t:.3f} {d:.2f}")
    # The skipped second view writes the first view's swell as the wave field at each cell.
    if abs(first_swell[0][(i, j)] - h1) > 0.0005 or angle(first_swell[2][(i, j)], d1) > 0.05:
        fails.append(f"first view, cell {i} {j}: swell {first_swell[0][(i, j)]} != field {h1}")
    # The same rule with the first view's cell mirrored through the centre: the fixture must tell them apart.
    hm = combine(first[0][(ni + 1 - i, nj + 1 - j)], t1, d1, h2, t2e, d2)[0]
    mirrored = max(mirrored, abs(bh[(i, j)] - hm))
for name in ("sea.wav",):
    for q, tol in enumerate((0.0005, 0.05, 0.05)):
        a, b = blocks("both", name)[q], blocks("second", name)[q]
        fails += [f"sea, field {q}, cell {k}: {a[k]} != {b[k]}" for k in a if abs(a[k] - b[k]) > tol]
if mirrored < 0.01:
    fails.append(f"the fixture does not tell a mirrored pairing apart ({mirrored:.4f} m)")
if fails:
    print("\n".join(fails))
    sys.exit(1)
