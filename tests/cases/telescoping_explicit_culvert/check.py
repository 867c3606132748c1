#!/usr/bin/python3
"""Checks the telescoping culvert case against the same basins on the Cartesian grid of the fine cell size:
the head between the basins' mean levels at every output and the culvert's discharge over every 10-minute
interval without rain (from the west basin's volume), each within 1e-3 of the Cartesian run's; the rain's
5 cm in the water of both basins; 1 and 4 threads identical. Arguments: the telescoping 1- and 4-thread
folders and the Cartesian folder."""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
import make_inputs as mk  # noqa: E402
from casecheck import metric  # noqa: E402

AREA = 4000.0  # m^2 of each basin


def basins(folder, tel):
    """Times (h) and the area-weighted mean levels of the west and the east basin."""
    times, values = casecheck.water_levels(folder, "channel_sol.h5")
    if tel:
        rects = mk.tel_rects()
        area = np.array([d * d for _, _, d in rects])
        west = np.array([mk.in_west(x0 + 0.5 * d) for x0, _, d in rects])
    else:
        xs = np.array([(i - 0.5) * mk.FINE for _ in range(4) for i in range(1, 22)])
        area = np.where(np.abs(xs - 105.0) > 1.0, mk.FINE * mk.FINE, 0.0)
        west = xs < 100.0
    v = values.astype(np.float64)
    return times, (v * area * west).sum(1) / (area * west).sum(), (v * area * ~west).sum(1) / (area * ~west).sum()


def main():
    tel1, tel4, cart = sys.argv[1:4]
    times, tw, te = basins(tel1, True)
    ctimes, cw, ce = basins(cart, False)
    metric("same output times", len(times) >= 10 and np.array_equal(times, ctimes), f"{times}")
    head, chead = tw - te, cw - ce
    worst = float(np.max(np.abs(head / chead - 1.0)))
    # Measured 4e-5 (the 4-byte levels of two grids of different cells); 1e-3.
    metric("head within 1e-3 of the Cartesian run's", worst <= 1e-3, f"{worst:.1e}; tel {head[-1]:.4f} m, cart {chead[-1]:.4f} m")
    dt = np.diff(times) * 3600.0
    q, cq = -np.diff(tw) * AREA / dt, -np.diff(cw) * AREA / dt
    dry = np.abs(times[:-1] - 1.0) > 1e-4  # the rain falls just after 1 h
    worst = float(np.max(np.abs(q[dry] / cq[dry] - 1.0)))
    # Measured 7e-5; 1e-3.
    metric("culvert discharge within 1e-3 of the Cartesian run's", worst <= 1e-3, f"{worst:.1e}; first {q[0]:.4f} m^3/s")
    metric("the culvert moves water west to east", bool(np.all(q[dry] > 0.0)), f"{q}")
    total = tw[-1] + te[-1] - (tw[0] + te[0])
    # Both basins together hold the start water and 5 cm of rain over each (4-byte levels).
    metric("the rain's 5 cm stays in the water", abs(total - 0.10) <= 1e-4, f"{total:.6f} m")
    metric("1 and 4 threads write identical levels", casecheck.same_solution_bits(tel1, tel4, "channel_sol.h5"))
    casecheck.finish()


if __name__ == "__main__":
    main()
