#!/usr/bin/python3
"""Checks the closed-basin gate runs: no step halved; the gates open and close as scheduled (the method-2
gate cells wet exactly in their windows); the water of the basin, read from the stored levels, kept to
the rounding of 4-byte levels at every step, openings and closings included; the same bits at 1 and 4
threads. The water is that of the wet cells (stored level less bed, times area) and that of each closed
method-2 gate cell, which holds the water it had: its depth at the last record in which it was wet (at
the start, its start level). Arguments: the run folders (designated at 1 and 4 threads, regular at 1).
Prints one line per metric; exits 1 on a failure."""
import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

NI, NJ, DX, DAM_J = 10, 14, 100.0, 4          # make_inputs.py
GATES = (35, 36)                                # grid-file ids of the two gate cells
BED, BOTTOM, SEA0 = -5.0, -3.0, -2.0
DT, STEPS = 30.0, 240
# Method-2 gate cells and the edges of their windows (h): open from each even edge to the next; the
# regular gates open 0.1 h in every 0.2 h. A record at an edge itself is not checked (either state is
# right there: the clock's 4-byte hours decide).
METHOD_2 = {"designated": {36: [0.1, 0.3]},
            "regular": {35: [0.2 * k + e for k in range(11) for e in (0.0, 0.1)],
                        36: [0.2 * k + e for k in range(11) for e in (0.0, 0.1)]}}
# Water: largest departure from the start over the basin's water, measured 5.3e-9 (designated) and 6.4e-9
# (regular); largest change in one step 0.020 and 0.012 m^3 (4-byte levels of 130 cells); 2e-8 and
# 0.05 m^3. Before, a method-2 gate's opening made 26,572 m^3 (designated) and a closing lost 33,367.
TOL_WATER, TOL_STEP = 2e-8, 0.05


def water(folder, which):
    """Times, the basin's water (wet cells and closed method-2 gate cells), and the wet cells' alone."""
    times, values = casecheck.water_levels(folder, "basin_sol.h5")
    eta = values.astype(np.float64)
    bed = np.full(NI * NJ, BED)
    bed[[c - 1 for c in GATES]] = BOTTOM
    wet = eta > -900.0
    cells = (np.where(wet, eta - bed, 0.0) * DX * DX).sum(axis=1)
    held = np.zeros(len(times))
    for c in METHOD_2[which]:
        last = SEA0
        for k in range(len(times)):
            if wet[k, c - 1]:
                last = eta[k, c - 1]
            else:
                held[k] += max(last - BOTTOM, 0.0) * DX * DX
    return times, cells + held, cells, wet


def check(folder, which):
    console = open(os.path.join(folder, "console.txt")).read()
    metric(f"{which}: no step halved", "Time Step Reduced" not in console,
           f"{console.count('Time Step Reduced')} halvings")
    times, total, cells, wet = water(folder, which)
    metric(f"{which}: one level record per step", len(times) == STEPS + 1, f"{len(times)} records")
    hours = np.arange(len(times)) * DT / 3600.0
    for c, edges in METHOD_2[which].items():
        inside = np.searchsorted(np.array(edges), hours, side="right") % 2 == 1
        away = np.abs(hours[:, None] - np.array(edges)[None, :]).min(axis=1) > 1e-4
        flips = np.count_nonzero(np.diff(wet[:, c - 1].astype(int)))
        metric(f"{which}: gate cell {c} wet in its windows only",
               np.array_equal(wet[away, c - 1], inside[away]) and flips == len([e for e in edges if 0.0 < e < hours[-1] + 1e-4]),
               f"{(wet[away, c - 1] != inside[away]).sum()} records otherwise; {flips} openings and closings")
    dev = np.abs(total - total[0]).max() / total[0]
    step = np.abs(np.diff(total)).max()
    metric(f"{which}: the basin keeps its water", dev <= TOL_WATER and step <= TOL_STEP,
           f"largest departure {dev:.1e} of {total[0]:.0f} m^3 (tolerance {TOL_WATER:.0e}), largest step "
           f"{step:.3f} m^3 (tolerance {TOL_STEP}); the wet cells alone change by up to "
           f"{np.abs(np.diff(cells)).max():.0f} m^3 a step")


def main():
    one, four, regular = sys.argv[1:4]
    check(one, "designated")
    check(regular, "regular")
    metric("1 and 4 threads give the same bits", casecheck.same_solution_bits(one, four, "basin_sol.h5"))
    casecheck.finish()


if __name__ == "__main__":
    main()
