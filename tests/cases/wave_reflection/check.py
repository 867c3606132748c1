#!/usr/bin/python3
"""Checks waves reflected by a wall. Usage: check.py FORWARD_FOLDER REFLECTED_FOLDER

Normal incidence on a flat 10 m bottom ending at a wall (column 50, land behind it). The forward run
(iarkr 0) gives the forward height H of every cell; the backward march leaves it unchanged. With the
reflection coefficient 0.3 the reflected waves leave the wall with 0.3 times the height H_w of the waves
that reach the wall cell (the amplitude reflection coefficient of a partially reflecting wall) and,
without shoaling or friction, keep it on their way back. The result height of the reflection run is the
sum of the two heights (not the root of the summed energies): H + 0.3 H_w.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import wavefile  # noqa: E402

WALL, COEF = 50, 0.3
_, _, (fwd, _, _) = wavefile.read_field(os.path.join(sys.argv[1], "field.wav"))
ni, nj, (res, _, dirs) = wavefile.read_field(os.path.join(sys.argv[2], "field.wav"))
ok = True
# The middle rows: the wall's end cells at the grid's edges reflect at 60 degrees and reach the middle
# rows only more than 15 columns seaward of the wall.
for j in (nj // 2 - 5, nj // 2, nj // 2 + 1, nj // 2 + 6):
    hw = fwd[j][WALL - 1]
    ok = ok and abs(fwd[j][0] - 0.5) < 0.0015
    for i in (WALL, WALL - 1, WALL - 5, WALL - 10):
        hr = res[j][i - 1] - fwd[j][i - 1]
        err = hr / (COEF * hw) - 1
        # Measured: -0.6 % to 0 % (the field holds heights to 1 mm, 0.6 % of the reflected 0.17 m; the
        # reflected waves lose about 0.05 % of their height per column to whitecapping on the way back).
        print(f"row {j}, column {i}: forward {fwd[j][i - 1]:.3f}, result {res[j][i - 1]:.3f}, reflected "
              f"{hr:.3f} against {COEF} x {hw:.3f}: error {100 * err:+.2f} % (limit 1.5)")
        ok = ok and abs(err) <= 0.015
        # Forward and reflected waves travel in opposite directions: the height-weighted mean is forward.
        ok = ok and abs(dirs[j][i - 1]) <= 0.15
sys.exit(0 if ok else 1)
