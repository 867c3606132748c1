#!/usr/bin/python3
"""Checks the dry mesh channel: every cell is dry at the start and wet at the end; the inflow string without
a direction brings its water in along the normal of the head (its summary line); at the end the flow is
steady and carries the inflow Q down the channel, so that u h at every node off the side walls is Q / W
(continuity); 1 and 4 threads give the same bits. Arguments: the run folders at 1 and 4 threads. Prints one
line per metric; exits 1 on a failure."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_inputs import D, LEVEL, NX, NY, Q, WIDTH, bed  # noqa: E402

# u h over Q / W at the nodes 100 to 500 m from the head, off the side walls: measured 0.9998 to 1.0101
# (README); 2 %.
TOL_DISCHARGE = 0.02
# Mean level at the end against the level held at the mouth: measured +0.2 mm (the friction slope); 1 cm.
TOL_LEVEL = 0.01


def main():
    one, four = sys.argv[1:3]
    sim = h5py.File(os.path.join(one, "channel_sol.h5"), "r")["Simulation"]
    eta = sim["Water_Elevation/Values"][:].astype(np.float64)
    uv = sim["Current_Velocity/Values"][:].astype(np.float64)
    metric("every node dry at the start", bool((eta[0] <= -900.0).all()), f"{int((eta[0] > -900.0).sum())} wet")
    metric("every node wet at the end", bool((eta[-1] > -900.0).all()), f"{int((eta[-1] <= -900.0).sum())} dry")
    mean = eta[-1].mean()
    metric("mean level at the end", abs(mean - LEVEL) <= TOL_LEVEL,
           f"{mean:.4f} m against {LEVEL} m (tolerance {TOL_LEVEL})")

    x = np.array([i * D for j in range(NY + 1) for i in range(NX + 1)])
    y = np.array([j * D for j in range(NY + 1) for i in range(NX + 1)])
    q = uv[-1][:, 0] * (eta[-1] - bed(x)) / (Q / WIDTH)
    inner = (x >= 100.0) & (x <= 500.0) & (y > 0.0) & (y < WIDTH)
    metric("u h against Q / W down the channel", bool(np.abs(q[inner] - 1.0).max() <= TOL_DISCHARGE),
           f"{q[inner].min():.4f} to {q[inner].max():.4f} (tolerance {TOL_DISCHARGE})")
    near = (x == 40.0)
    metric("the inflow spreads evenly across the head", bool(np.abs(q[near] - 1.0).max() <= TOL_DISCHARGE),
           f"u h over Q / W 40 m in: {q[near].min():.4f} to {q[near].max():.4f} (tolerance {TOL_DISCHARGE})")

    with open(os.path.join(one, "console.txt")) as f:
        console = f.read()
    metric("inflow without a direction comes in along the normal of the head",
           "      Direction:                  90.000 deg\n" in console)
    metric("1 and 4 threads give the same bits", casecheck.same_solution_bits(one, four, "channel_sol.h5"))
    casecheck.finish()


if __name__ == "__main__":
    main()
