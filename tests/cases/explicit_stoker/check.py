#!/usr/bin/python3
"""Checks the explicit dam break against Stoker's exact solution (Stoker 1957, Water Waves, ch. 10): the
rarefaction, the middle state and the shock of still water 1 m deep behind a dam at 500 m released over
0.1 m. Arguments: the 1-thread and the 4-thread run folders. One line per metric; exit 1 on a failure."""
import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

NI, NJ, DX, G, H0, H1, X0, T = 512, 4, 1000.0 / 512, 9.81, 1.0, 0.1, 500.0, 50.0


def middle_state():
    """Middle depth where the rarefaction's 2(c0 - cm) meets the shock's Rankine-Hugoniot velocity."""
    c0 = math.sqrt(G * H0)
    lo, hi = H1, H0
    for _ in range(200):
        h = 0.5 * (lo + hi)
        f = 2.0 * (c0 - math.sqrt(G * h)) - (h - H1) * math.sqrt(0.5 * G * (h + H1) / (h * H1))
        lo, hi = (h, hi) if f > 0 else (lo, h)
    hm = 0.5 * (lo + hi)
    um = 2.0 * (c0 - math.sqrt(G * hm))
    return hm, um, hm * um / (hm - H1)


HM, UM, SHOCK = middle_state()


def depth(x):
    c0 = math.sqrt(G * H0)
    xi = (x - X0) / T
    if xi <= -c0:
        return H0
    if xi <= UM - math.sqrt(G * HM):
        return (2.0 * c0 - xi) ** 2 / (9.0 * G)
    return HM if xi <= SHOCK else H1


def main():
    one, four = sys.argv[1:3]
    times, values = casecheck.water_levels(one, "stoker_sol.h5")
    metric("one output, at 50 s", len(times) == 1 and abs(times[-1] * 3600.0 - T) < 1e-3, f"{times}")
    h = values[-1].astype(np.float64).reshape(NJ, NI)[1] + 1.0  # depth along the second strip
    exact = np.array([np.mean([depth(DX * (i + (k + 0.5) / 400)) for k in range(400)]) for i in range(NI)])
    l1 = float(np.sum(np.abs(h - exact)) * DX)
    # Measured 2.00 m^2 at this spacing (first order: 3.54 at twice the spacing, 1.11 at half); 2.1.
    metric("L1 error of the depth <= 2.1 m^2", l1 <= 2.1, f"{l1:.3f} m^2")
    xm = X0 + 0.5 * ((UM - math.sqrt(G * HM)) + SHOCK) * T
    plateau = h[int(xm / DX)]
    # The middle state 0.3962 m: measured 0.3961 m; within 0.5 %.
    metric("plateau within 0.5 % of 0.3962 m", abs(plateau - HM) <= 0.005 * HM, f"{plateau:.4f} m")
    half = 0.5 * (HM + H1)
    xs = DX * next(i for i in range(NI - 1, 0, -1) if h[i - 1] > half >= h[i])
    # The shock at 655.26 m; within two cells.
    metric("shock within 2 cells of 655.26 m", abs(xs - (X0 + SHOCK * T)) <= 2.0 * DX, f"{xs:.2f} m")
    metric("1 and 4 threads write identical levels", casecheck.same_solution_bits(one, four, "stoker_sol.h5"))
    console = open(os.path.join(one, "console.txt")).read()
    metric("no Courant warning at 0.25", "WARNING: Courant number above" not in console)
    # The start state's Courant number: sqrt(g 1 m) dt / dx.
    start = math.sqrt(G * H0) * (T / 440) / DX
    metric("start Courant number in the summary", f"  Courant number  - {start:.3f} " in console, f"{start:.3f}")
    casecheck.finish()


if __name__ == "__main__":
    main()
