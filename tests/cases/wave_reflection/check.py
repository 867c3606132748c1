#!/usr/bin/python3
"""Checks waves reflected by a wall and by a breakwater. Usage: check.py WORK THREADS

Normal incidence on a flat 10 m bottom without friction or wind. The runs without reflection give the
incident height Hi of every cell. A wall with the (amplitude) reflection coefficient Kr sends back a wave
of height Kr Hi; in front of the wall the two trains make a partial standing wave whose phase-averaged
energy is that of both, so the height the model reports is sqrt(1 + Kr^2) Hi. Over a flat bed without
friction neither train gains or loses energy on its way (linear theory: E cg is constant and cg does not
change), so the reflected height at the offshore column is the one that left the wall.
"""
import math
import os
import sys

import h5py

work, threads = sys.argv[1], sys.argv[2]
NI, WALL = 60, 50
COLUMNS = (WALL, WALL - 1, WALL - 5, WALL - 10, WALL - 25, 1)
# The wall's rows: all of them, its ends at the grid's sides too; the breakwater's rows 31 to 90: the
# middle ones, which the waves diffracted at its tips reach only beyond the offshore column.
ROWS = {"wall": (1, 2, 30, 60, 61, 119, 120), "breakwater": (50, 60, 61, 71)}
# Tolerances, each near what was measured (README.md).
TOL_INCIDENT, TOL_LAST, TOL_SUM, TOL_KEPT, TOL_DIR = 0.001, 0.001, 0.007, 0.008, 0.1


def field(geometry, kr):
    """Heights and directions of the run, indexed [j][i - 1] like the grid's rows and columns."""
    with h5py.File(os.path.join(work, f"{geometry}-{kr}-{threads}", "field_out.h5"), "r") as f:
        h, d = (f[f"Dataset/{name}/Values"][0] for name in ("Height", "Direction"))
    rows = lambda v: {j: [float(x) for x in v[(j - 1) * NI:j * NI]] for j in range(1, len(v) // NI + 1)}
    return rows(h), rows(d)


ok = True


def report(text, err, tol):
    global ok
    print(f"{text}: {100 * err:+.2f} % (limit {100 * tol:.1f})")
    ok = ok and abs(err) <= tol


for geometry, rows in ROWS.items():
    hi, _ = field(geometry, 0)
    for j in rows:
        # The incident waves cross the grid unchanged, up to the last column before land.
        report(f"{geometry}, row {j}: incident {hi[j][0]:.3f} at column 1 against 1.0", hi[j][0] - 1.0, TOL_INCIDENT)
        report(f"{geometry}, row {j}: last column before land {hi[j][WALL - 1]:.3f} against its neighbour "
               f"{hi[j][WALL - 2]:.3f}", hi[j][WALL - 1] / hi[j][WALL - 2] - 1, TOL_LAST)
    for kr in ("0.3", "0.5", "1.0"):
        h, d = field(geometry, kr)
        k = float(kr)
        turn = 0.0
        for j in rows:
            for i in COLUMNS:
                ref = math.sqrt(1 + k * k) * hi[j][i - 1]
                report(f"{geometry}, Kr {kr}, row {j}, column {i}: {h[j][i - 1]:.3f} against sqrt(1 + Kr^2) Hi "
                       f"= {ref:.3f}", h[j][i - 1] / ref - 1, TOL_SUM)
                # The forward train carries more energy than the reflected one: the mean direction (0 to
                # 360 degrees in the file) is the forward one.
                turn = max(turn, abs((d[j][i - 1] + 180.0) % 360.0 - 180.0))
            # The reflected train at the offshore column against where it left the wall.
            hr = [math.sqrt(max(h[j][i - 1] ** 2 - hi[j][i - 1] ** 2, 0.0)) for i in (WALL, 1)]
            report(f"{geometry}, Kr {kr}, row {j}: reflected {hr[1]:.3f} at column 1 against {hr[0]:.3f} at the "
                   f"wall", hr[1] / hr[0] - 1, TOL_KEPT)
        if k < 1.0:
            print(f"{geometry}, Kr {kr}: direction at most {turn:.3f} degrees off the forward one (limit {TOL_DIR})")
            ok = ok and turn <= TOL_DIR
sys.exit(0 if ok else 1)
