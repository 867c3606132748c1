#!/usr/bin/python3
"""Checks a child wave grid started from its parent's "nest.out". Usage: check.py PARENT CHILD IBND

The reference is the parent run itself: the heights and mean directions of its field file at the nest
points (column 16) and the header records of "nest.out". The child's first column must start with the
parent's height in every row. With ibnd 2 each row's spectrum is also turned by its direction shift, so
the child's first column follows the parent's direction row by row; with ibnd 1 every row keeps the
direction of the combined spectrum.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import wavefile  # noqa: E402

parent, child, ibnd = sys.argv[1], sys.argv[2], int(sys.argv[3])
IC, AZIM, DX, X0, Y0 = 16, 30.0, 20.0, 1000.0, 2000.0
_, nj, (hp, _, dp) = wavefile.read_field(os.path.join(parent, "field.wav"))
_, njc, (hc, _, dc) = wavefile.read_field(os.path.join(child, "field.wav"))
headers = [line.split() for line in open(os.path.join(parent, "nest.out")) if len(line.split()) == 8]
ok = len(headers) == nj == njc == 12
a = math.radians(AZIM)
for j in range(1, nj + 1):
    h = headers[j - 1]
    # Point (16, j) at the centre of the parent's cell: the child's row j lies on it.
    xc, yc = (IC - 0.5) * DX, (j - 0.5) * DX
    x, y = X0 + xc * math.cos(a) - yc * math.sin(a), Y0 + xc * math.sin(a) + yc * math.cos(a)
    if abs(float(h[5]) - x) > 0.01 or abs(float(h[6]) - y) > 0.01:
        print(f"row {j}: nest point at ({h[5]}, {h[6]}), expected ({x:.2f}, {y:.2f})")
        ok = False
    if abs(float(h[7]) - hp[j][IC - 1]) > 0.0005:
        print(f"row {j}: nest.out height {h[7]} against the parent's field {hp[j][IC - 1]}")
        ok = False
    err = hc[j][0] / hp[j][IC - 1] - 1
    # Measured: at most 0.09 % (1 mm); both fields are written to 1 mm, about 0.1 % of these heights.
    print(f"ibnd {ibnd}, row {j}: parent H {hp[j][IC - 1]:.3f}, child H {hc[j][0]:.3f}, error {100 * err:+.2f} % "
          f"(limit 0.3); direction parent {dp[j][IC - 1]:.1f}, child {dc[j][0]:.1f}")
    ok = ok and abs(err) <= 0.003
    if ibnd == 2:
        # Measured: equal to the 0.1 degree the field holds.
        ok = ok and abs(dc[j][0] - dp[j][IC - 1]) <= 0.15
    else:
        ok = ok and abs(dc[j][0] - dc[1][0]) < 0.05
# The parent's rows differ enough that a single height or direction for all rows would fail the test.
spread_h = max(hp[j][IC - 1] for j in hp) / min(hp[j][IC - 1] for j in hp) - 1
spread_d = max(dp[j][IC - 1] for j in dp) - min(dp[j][IC - 1] for j in dp)
ok = ok and spread_h > 0.1 and spread_d > 3.0
sys.exit(0 if ok else 1)
