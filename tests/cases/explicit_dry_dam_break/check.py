#!/usr/bin/python3
"""Checks the explicit dam break on a dry bed (folders d01t1, d01t4, d05t1, d05t4 of run.sh): the water of the
channel from the stored output at every output time against its start, the rarefaction against Ritter's
dry-bed solution, the front against Stoker's solution over the film the dry cells hold and against Ritter's
front, and the two thread counts. One line per metric; exits 1 when any fails."""
import math
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

NI, NJ, DX, G, H0, X0, T = 500, 4, 2.0, 9.81, 1.0, 500.0, 50.0
C0 = math.sqrt(G * H0)
TOL_WATER = 1e-6   # relative (measured below 1e-7: the 4-byte levels and pressures)
TOL_FAN = 0.01     # m, mean |h - Ritter| over the fan (measured 0.0049 and 0.0050 m)
TOL_SHOCK = 3      # cells between the front and Stoker's bore over the film (measured 1 and 1)
TOL_RITTER = {0.01: 130.0, 0.05: 160.0}  # m the front lags Ritter's 813 m (measured 120 and 148 m)


def stoker_front(h1):
    """Where the bore over still water h1 deep stands at T (Stoker 1957, ch. 10)."""
    lo, hi = h1, H0
    for _ in range(200):
        h = 0.5 * (lo + hi)
        f = 2.0 * (C0 - math.sqrt(G * h)) - (h - h1) * math.sqrt(0.5 * G * (h + h1) / (h * h1))
        lo, hi = (h, hi) if f > 0 else (lo, h)
    hm = 0.5 * (lo + hi)
    um = 2.0 * (C0 - math.sqrt(G * hm))
    return X0 + hm * um / (hm - h1) * T


def depths(folder):
    """Times (s) and the depth of every cell at each output: the stored level where the cell is wet, the
    stored pressure over g (4-byte, as the model forms it) where it is dry; and the wet flags."""
    with h5py.File(os.path.join(folder, "dam_sol.h5"), "r") as f:
        sim = f["Simulation"]
        times = sim["Water_Elevation/Times"][:] * 3600.0
        el = sim["Water_Elevation/Values"][:]
        p = sim["Pressure/Values"][:]
    wet = el != -999.0
    eta = np.where(wet, el, p / np.float32(G)).astype(np.float64)
    return times, eta + H0, wet


def main():
    for drydep, one, four in ((0.01, "d01t1", "d01t4"), (0.05, "d05t1", "d05t4")):
        label = f"drying depth {drydep} m"
        times, h, wet = depths(one)
        metric(f"{label}: outputs at 0, 25 and 50 s", np.allclose(times, [0.0, 25.0, 50.0], atol=1e-3), f"{times}")
        water = h.sum(axis=1) * DX * DX
        drift = float(np.max(np.abs(water / water[0] - 1.0)))
        film = float(h[0][~wet[0]].mean())
        wetwater = np.where(wet, h, 0.0).sum(axis=1) * DX * DX
        metric(f"{label}: the channel's water within {TOL_WATER:g} of its start", drift <= TOL_WATER,
               f"({drift:.1e}; {water[0]:.3f} m^3 with the film of {film:.4f} m in the dry cells; the wet cells "
               f"{wetwater[0]:.2f} -> {wetwater[-1]:.2f} m^3)")
        strip = h[-1].reshape(NJ, NI)[1]
        x = (np.arange(NI) + 0.5) * DX
        fan = (x > X0 - C0 * T) & (x < X0)
        ritter = (2.0 * C0 - (x[fan] - X0) / T) ** 2 / (9.0 * G)
        err = float(np.mean(np.abs(strip[fan] - ritter)))
        metric(f"{label}: the fan within {TOL_FAN} m of Ritter's", err <= TOL_FAN, f"({err:.4f} m)")
        last = int(np.nonzero(wet[-1].reshape(NJ, NI)[1])[0].max())
        front = (last + 0.5) * DX
        bore = stoker_front(film)
        metric(f"{label}: the front within {TOL_SHOCK} cells of Stoker's bore over the film", abs(front - bore) <= TOL_SHOCK * DX,
               f"({front:.1f} m, the bore {bore:.1f} m)")
        lag = X0 + 2.0 * C0 * T - front
        metric(f"{label}: the front within {TOL_RITTER[drydep]:g} m behind Ritter's", 0.0 <= lag <= TOL_RITTER[drydep],
               f"({lag:.1f} m behind {X0 + 2.0 * C0 * T:.1f} m)")
        metric(f"{label}: 1 and 4 threads write identical results", casecheck.same_solution_bits(one, four, "dam_sol.h5"))
    casecheck.finish()


if __name__ == "__main__":
    main()
