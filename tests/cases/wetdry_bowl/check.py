#!/usr/bin/python3
"""Checks the wetting-and-drying bowl against Thacker's planar solution: the water the cells hold, read back
from what the run stored (the levels of the wet cells at the start; the hot-start file at the end, which holds
what every cell holds, the dry ones too), is the same after 2.5 periods; the program's own water balance stays
at zero through every step; the surface turns with the period 2 pi A / sqrt(2 g H0); 1 and 4 threads give the
same bits. Arguments: the folders of the time schemes, each with t1 and t4. Prints one line per metric;
exits 1 on a failure."""
import os
import re
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_inputs import A, DX, GRAV, N, PERIOD, RESTART_S, centre  # noqa: E402

# Water at the end against the start, over the volume: measured 3.9e-9 (two levels) and 4.8e-9 (three
# levels) (README); 2e-8.
TOL_WATER = 2e-8
# Largest cumulative storage of the balance lines over the volume: measured 3.9e-9 and 9.3e-9; 2e-8.
TOL_BALANCE = 2e-8
# Period of the turning surface: measured +0.21 % and +0.20 %; 0.5 %.
TOL_PERIOD = 0.005
# The water the dry cells hold at the end, over the volume: measured 6.9e-4 and 6.7e-4; the wet cells of the
# solution file alone are not the run's water when it is above the water tolerance by far (1e-5).
MIN_HELD = 1e-5


def bed(folder):
    lines = open(os.path.join(folder, "bowl.cart")).read().split("\n")
    return -np.array([float(x) for x in lines[lines.index("GRID_DEPTHS_BEGIN") + 1:lines.index("GRID_DEPTHS_END")]])


def surface_period(times, levels):
    """Period of the turning plane: the angle of the least-squares surface slope of the cells within 0.8 A of
    the axis (wet throughout), fitted as a straight line in time."""
    x = np.array([centre(i) for j in range(1, N + 1) for i in range(1, N + 1)])
    y = np.array([centre(j) for j in range(1, N + 1) for i in range(1, N + 1)])
    inner = np.hypot(x, y) < 0.8 * A
    m = np.c_[x[inner], y[inner], np.ones(inner.sum())]
    angle = []
    for row in levels:
        sx, sy, _ = np.linalg.lstsq(m, row[inner], rcond=None)[0]
        angle.append(np.arctan2(-sy, sx))
    rate = np.polyfit(times * 3600.0, np.unwrap(angle), 1)[0]
    return 2.0 * np.pi / rate


def check(scheme):
    one = os.path.join(scheme, "t1")
    zb = bed(one)
    area = DX * DX
    times, values = casecheck.water_levels(one, "bowl_sol.h5")
    values = values.astype(np.float64)
    start = values[0]
    wet0 = start > -900.0
    # A cell dry at the start holds nothing: its level is its bed, held as g zb in 4 bytes, whose rounding
    # (1e-6 m over a bed 25 m up) is counted as the run counts it.
    empty = (np.float32(GRAV) * zb.astype(np.float32)).astype(np.float64) / GRAV - zb
    v0 = ((start - zb) * area)[wet0].sum() + (empty * area)[~wet0].sum()

    hot = h5py.File(os.path.join(one, "bowl_hot.h5"), "r")["Datasets"]
    held = hot["Held_Water_Pressure/Values"][-1][:N * N].astype(np.float64) / GRAV - zb
    eta = hot["Water_Elevation/Values"][-1][:N * N].astype(np.float64)
    wet = eta > -900.0
    metric(f"{scheme}: hot start holds the last stored levels", np.array_equal(eta, values[-1]))
    metric(f"{scheme}: a wet cell holds its level", np.allclose(held[wet], (eta - zb)[wet], atol=1e-5))
    v1 = ((eta - zb) * area)[wet].sum() + (held * area)[~wet].sum()
    rel = (v1 - v0) / v0
    dry = (held * area)[~wet].sum() / v0
    metric(f"{scheme}: the dry cells' water is not in the solution file's wet cells", dry >= MIN_HELD,
           f"{dry:.1e} of the volume, null in the levels (at least {MIN_HELD})")
    metric(f"{scheme}: water after 2.5 periods", abs(rel) <= TOL_WATER,
           f"{rel:+.2e} of {v0:.4e} m^3, {(~wet).sum()} dry cells holding {(held * area)[~wet].sum():.1f} m^3 "
           f"(tolerance {TOL_WATER})")

    with open(os.path.join(one, "console.txt")) as f:
        stor = [float(m.group(1)) for m in re.finditer(r"^ Cumulative\s+([-+.0-9E]+)\s", f.read(), re.M)]
    worst = max(abs(s) for s in stor) / v0
    metric(f"{scheme}: balance of every step", len(stor) > 0 and worst <= TOL_BALANCE,
           f"largest cumulative storage {worst:.1e} of the volume over {len(stor) // 2} steps (tolerance {TOL_BALANCE})")

    period = surface_period(times, values)
    metric(f"{scheme}: period", abs(period / PERIOD - 1.0) <= TOL_PERIOD,
           f"{period:.1f} s against {PERIOD:.1f} s (tolerance {TOL_PERIOD:.1%})")
    metric(f"{scheme}: 1 and 4 threads give the same bits",
           casecheck.same_solution_bits(one, os.path.join(scheme, "t4"), "bowl_sol.h5"))

    # The continuation from the hot start at RESTART_S, in a fresh folder: its first output is the state at
    # RESTART_S, wet flags included (a cell dry in the run is dry in the continuation), and every level after
    # it is the run's, bit for bit; its water balance goes on from the run's sums.
    rest = os.path.join(scheme, "rest")
    rt, rv = casecheck.water_levels(rest, "bowl_sol.h5")
    at = times * 3600.0 >= RESTART_S - 0.5
    metric(f"{scheme}: the continuation's levels from {RESTART_S:.0f} s are the run's, bit for bit",
           np.array_equal(rt, times[at]) and rv.tobytes() == casecheck.water_levels(one, "bowl_sol.h5")[1][at].tobytes(),
           f"({len(rt)} times, first at {rt[0] * 3600.0 if len(rt) else -1:.0f} s)")
    with open(os.path.join(rest, "console.txt")) as f:
        rstor = re.findall(r"^ Cumulative .*$", f.read(), re.M)
    with open(os.path.join(one, "console.txt")) as f:
        fstor = re.findall(r"^ Cumulative .*$", f.read(), re.M)
    metric(f"{scheme}: the continuation's cumulative balance lines are the run's",
           len(rstor) > 0 and rstor == fstor[len(fstor) - len(rstor):], f"({len(rstor)} lines)")


def main():
    for scheme in sys.argv[1:]:
        check(scheme)
    casecheck.finish()


if __name__ == "__main__":
    main()
