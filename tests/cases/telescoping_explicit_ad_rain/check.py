#!/usr/bin/python3
"""Checks the telescoping A-D channel against the same channel on the Cartesian grid of the fine cell size, in
the cells of the fine band (x 120-280 m), where the two grids share their cells: the discharge (u h) and the
level rise above the outlet at every output, and the suspended sand and the bed change at the end; the rain
in the water and the sand diluted by it; 1 and 4 threads identical. Arguments: the telescoping 1- and
4-thread folders and the Cartesian folder."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
import make_inputs as mk  # noqa: E402
from casecheck import metric  # noqa: E402

NI = int(mk.LENGTH / mk.FINE)


def fine_band(tel):
    """Indexes of the fine band's cells in the output of each grid, in the same order (x, then y)."""
    keys = [(mk.FINE_X0 + mk.FINE * (i + 0.5), mk.FINE * (j + 0.5))
            for i in range(int((mk.FINE_X1 - mk.FINE_X0) / mk.FINE)) for j in range(4)]
    if tel:
        at = {(round(x0 + 0.5 * d, 3), round(y0 + 0.5 * d, 3)): n for n, (x0, y0, d) in enumerate(mk.tel_rects())}
    else:
        at = {(round(mk.FINE * (i + 0.5), 3), round(mk.FINE * (j + 0.5), 3)): i + j * NI
              for j in range(4) for i in range(NI)}
    return np.array([at[(round(x, 3), round(y, 3))] for x, y in keys]), np.array([x for x, _ in keys])


def read(folder, file, name):
    f = h5py.File(os.path.join(folder, file), "r")["Simulation/" + name]
    return f["Times"][:], f["Values"][:].astype(np.float64)


def band(folder, tel):
    idx, x = fine_band(tel)
    t, eta = read(folder, "channel_sol.h5", "Water_Elevation")
    _, vel = read(folder, "channel_sol.h5", "Current_Velocity")
    _, bed = read(folder, "channel_sol.h5", "Depth")
    _, conc = read(folder, "channel_sol.h5", "Concentration")
    _, dz = read(folder, "channel_sol.h5", "Morphology_Change")
    depth = eta[:, idx] + bed[:, idx]
    q = vel[:, idx, 0] * depth
    return t, x, eta[:, idx], q, conc[:, idx], dz[:, idx]


def main():
    tel1, tel4, cart = sys.argv[1:4]
    t, x, eta, q, conc, dz = band(tel1, True)
    ct, _, ceta, cq, cconc, cdz = band(cart, False)
    metric("same output times", len(t) >= 14 and np.array_equal(t, ct), f"{t}")
    late = t >= 0.5 - 1e-6  # after the spin-up
    after_rain = np.abs(t - 7.0 / 6.0) < 1e-4  # 10 minutes after the rain record, the channel still sloshing
    mid = np.abs(x - 200.0) < 6.0
    qm, cqm = q[:, mid].mean(1), cq[:, mid].mean(1)
    worst = float(np.max(np.abs(qm[late] / cqm[late] - 1.0)))
    print(f"  discharge at 200 m at 2 h: tel {qm[-1]:.5f}, cart {cqm[-1]:.5f} m^2/s")
    # Measured 1.5e-3 (10 minutes after the rain), 6.6e-5 at the other outputs.
    metric("discharge at mid-channel within 1 % of the Cartesian run's", worst <= 0.01, f"{worst:.1e}")
    # The level above the band's downstream end: the outlet strings' cells lie 10 m (telescoping) and 5 m
    # (Cartesian) from the end, which moves the whole band by the slope over those 5 m (about 1 mm).
    east = x > mk.FINE_X1 - mk.FINE
    rise = eta - eta[:, east].mean(1)[:, None]
    crise = ceta - ceta[:, east].mean(1)[:, None]
    err = np.zeros(len(t))
    err[late] = np.abs(rise[late] - crise[late]).max(1) / crise[late].max(1)
    steady = late & ~after_rain
    print(f"  band rise at 2 h: tel {rise[-1].max():.5f}, cart {crise[-1].max():.5f} m; mean level "
          f"tel {eta[-1].mean():.5f}, cart {ceta[-1].mean():.5f} m")
    # Measured 4.1e-3 at the outputs from 0.5 h; 1.2e-2 ten minutes after the rain.
    metric("level in the fine band within 1 % of the Cartesian rise", float(err[steady].max()) <= 0.01,
           f"{float(err[steady].max()):.1e}")
    metric("level 10 minutes after the rain within 2 % of the Cartesian rise", float(err[after_rain].max()) <= 0.02,
           f"{float(err[after_rain].max()):.1e}")
    before, nine = np.abs(t - 1.0) < 1e-4, np.abs(t - 1.0025) < 1e-4
    gain = [float(e[nine].mean() - e[before].mean()) for e in (eta, ceta)]
    # Measured 0.049994 on both grids: the 5 cm less what drained in 9 s.
    metric("the rain's 5 cm in the water 9 s after its record, both grids", all(abs(g - 0.05) <= 1e-4 for g in gain),
           f"tel {gain[0]:.6f}, cart {gain[1]:.6f} m")
    worst = float(np.max(np.abs(conc[late] - cconc[late]).max(1) / cconc[late].max(1)))
    print(f"  concentration at 200 m at 2 h: tel {conc[-1][mid].mean():.5g}, cart {cconc[-1][mid].mean():.5g} kg/m^3")
    # Measured 2.4e-3.
    metric("suspended sand in the fine band within 1 % of the Cartesian run's", worst <= 0.01, f"{worst:.1e}")
    worst = float(np.max(np.abs(dz[-1] - cdz[-1]))) / float(np.max(np.abs(cdz[-1])))
    print(f"  bed change in the band at 2 h: tel {dz[-1].min():.4f}..{dz[-1].max():.4f}, "
          f"cart {cdz[-1].min():.4f}..{cdz[-1].max():.4f} m")
    # Measured 2.1e-2 (7e-2 at 0.5 h, where the change is a quarter of it).
    metric("bed change in the fine band within 3 % of the Cartesian run's largest", worst <= 0.03, f"{worst:.1e}")
    metric("1 and 4 threads write identical results", casecheck.same_solution_bits(tel1, tel4, "channel_sol.h5"))
    casecheck.finish()


if __name__ == "__main__":
    main()
