#!/usr/bin/python3
"""Checks the ebb-gate runs against the orifice law integrated here: A dH/dt = R - c a b sqrt(2 g (H - Z(t)))
while the basin level H stands above the tide Z(t) = -cos(w t), R alone while it does not. Also: no water
passes landward (the discharge file, and the basin's stored water step by step); the basin's water against
the river and the discharge file; the same bits at 1 and 4 threads over the 4-thread run. Arguments: the
run folders at 1 and 4 threads. Prints one line per metric; exits 1 on a failure."""
import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

NI, NJ, DX, GATE_J = 8, 12, 50.0, 4            # make_inputs.py
CF, OPENING, WIDTH = 0.6, 1.0, 0.4 * 50.0
RIVER, BASIN0, DT, STEPS = 2.0, -1.05, 30.0, 4620
AREA = 64 * DX * DX
OMEGA = 28.9841042 * math.pi / 180.0 / 3600.0
G = 9.81
# The basin's mean level against the law: measured at most 0.96 mm (README.md: the scheme's first-order
# time error, 0.7 mm at 30 s steps, and the drawdown before the gate); 1.2 mm.
TOL_LAW = 1.2e-3
# A step's gain of stored water beyond the river's: measured at most 0.019 m^3 (4-byte levels of 64 cells);
# 0.05 m^3. The gate that let the flood in gained 1.67 m^3 in one step.
TOL_GAIN = 0.05
# The basin's water against the river and the discharge file, over its volume: measured 1.0e-6, which grows
# while the gate is shut (3e-4 m^3 a step, 5e-6 of the river's water, rounded into 4-byte levels); 2e-6.
TOL_WATER = 2e-6
# The reference integrated at 1 s and at 2 s steps: agree to 1e-6 m.
TOL_REF = 1e-6


def law(step):
    """The basin level of the orifice law at every multiple of DT up to STEPS, by classical Runge-Kutta
    steps of `step` seconds."""
    def rate(h, t):
        z = -math.cos(OMEGA * t)
        out = CF * OPENING * WIDTH * math.sqrt(2.0 * G * (h - z)) if h > z else 0.0
        return (RIVER - out) / AREA
    per = round(DT / step)
    levels, h, t = [BASIN0], BASIN0, 0.0
    for _ in range(STEPS):
        for _ in range(per):
            k1 = rate(h, t)
            k2 = rate(h + 0.5 * step * k1, t + 0.5 * step)
            k3 = rate(h + 0.5 * step * k2, t + 0.5 * step)
            k4 = rate(h + step * k3, t + step)
            h += step * (k1 + 2.0 * k2 + 2.0 * k3 + k4) / 6.0
            t += step
        levels.append(h)
    return np.array(levels)


def main():
    one, four = sys.argv[1:3]
    console = open(os.path.join(one, "console.txt")).read()
    metric("no step halved", "Time Step Reduced" not in console, f"{console.count('Time Step Reduced')} halvings")
    times, values = casecheck.water_levels(one, "basin_sol.h5")
    eta = values.astype(np.float64).reshape(len(times), NJ, NI)
    flow = np.loadtxt(os.path.join(one, "fort.107"))
    metric("one discharge line per step", len(flow) == STEPS and len(times) == STEPS + 1,
           f"{len(flow)} lines, {len(times)} level records")
    q = flow[:, 1]
    opened = np.flatnonzero(np.diff(np.concatenate([[0], (q > 0.0).astype(int)])) == 1)
    metric("the gate opens on three ebbs", len(opened) == 3, "at " + ", ".join(f"{flow[k, 0]:.2f}" for k in opened) + " h")
    metric("no discharge toward the basin", (q < 0.0).sum() == 0,
           f"{(q < 0.0).sum()} steps landward, least {q.min():.3e} m^3/s")

    basin = ((eta[:, GATE_J:, :] + 5.0) * DX * DX).sum(axis=(1, 2))
    gain = np.diff(basin) - RIVER * DT
    metric("no step gains more stored water than the river brings", gain.max() <= TOL_GAIN,
           f"largest {gain.max():.3f} m^3 (tolerance {TOL_GAIN})")
    moved = np.concatenate([[0.0], np.cumsum(RIVER - q) * DT])
    err = np.abs(basin - basin[0] - moved).max() / basin[0]
    metric("basin's water against the river and the discharge file", err <= TOL_WATER,
           f"largest departure {err:.1e} of its volume (tolerance {TOL_WATER:.0e}); {q.sum() * DT:.0f} m^3 passed")

    ref, coarse = law(1.0), law(2.0)
    metric("the reference converged", np.abs(ref - coarse).max() <= TOL_REF,
           f"1 s and 2 s steps differ by {np.abs(ref - coarse).max():.1e} m")
    mean = basin / AREA - 5.0
    dev = np.abs(mean - ref)
    k = int(np.argmax(dev))
    metric("basin level against the orifice law over three tides", dev.max() <= TOL_LAW,
           f"largest {dev.max() * 1000:.2f} mm at {k * DT / 3600.0:.2f} h (tolerance {TOL_LAW * 1000:.1f} mm); "
           f"{mean[-1]:.4f} m against {ref[-1]:.4f} m at the end")

    t4, v4 = casecheck.water_levels(four, "basin_sol.h5")
    f4 = np.loadtxt(os.path.join(four, "fort.107"))
    n = len(t4)
    same = (n > 1 and np.array_equal(t4, times[:n]) and np.array_equal(v4, values[:n])
            and np.array_equal(f4, flow[:len(f4)]))
    metric("1 and 4 threads give the same bits", same, f"over the first {n - 1} steps")
    casecheck.finish()


if __name__ == "__main__":
    main()
