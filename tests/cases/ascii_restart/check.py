#!/usr/bin/python3
"""Checks the ASCII restart case: in each run folder the restart's solution files against the straight
run's, read with h5py. At the restart time the restored level and currents equal the straight run's within
what the ASCII file's six significant digits hold, dry and inactive cells without current; an hour later
the restart still follows the straight run. Arguments: the folders of each grid at 1 and 4 threads
(rotated_t1 rotated_t4 inactive_t1 inactive_t4). Prints one line per metric; exits 1 on a failure."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_inputs import END_H, RESTART_H  # noqa: E402

# At the restart time, of each value: six significant digits hold it to half a unit of the sixth, 5e-6
# of the value; the currents are turned into the projection's frame and back in 4 bytes. See README.
TOL_ETA_DIGITS = 5.1e-6
TOL_VEL_DIGITS = 5.5e-6
ATOL = 1e-12        # m, m/s: values that are zero
# An hour later, of the largest level and current of the straight run. See README.
TOL_ETA_LATER = 5e-7
TOL_VEL_LATER = 3e-4


def fields(folder, run, t):
    """A run's water level and current (x, y) at time t (h), in 8 bytes, with NaN at inactive and dry
    cells."""
    out = []
    for name, ds in (("wse", "Water_Elevation"), ("vel", "Current_Velocity")):
        with h5py.File(os.path.join(folder, f"{run}_{name}.h5"), "r") as f:
            g = f["Simulation/" + ds]
            k = list(np.round(g["Times"][:], 6)).index(t)
            v = g["Values"][k].astype(np.float64)
        out.append(np.where(v < -900.0, np.nan, v))
    return out


def worst(diff, a, b, atol, rtol):
    """The largest diff / max(atol, rtol max(|a|, |b|)): at most 1 when every value passes."""
    return float(np.max(diff / np.maximum(atol, rtol * np.maximum(np.abs(a), np.abs(b)))))


def speed(v):
    return np.hypot(v[:, 0], v[:, 1])


def main():
    for folder in sys.argv[1:]:
        ec, vc = fields(folder, "cont", float(RESTART_H))
        er, vr = fields(folder, "rest", float(RESTART_H))
        wet = ~np.isnan(ec)
        same = np.array_equal(wet, ~np.isnan(er)) and np.array_equal(np.isnan(vc), np.isnan(vr))
        r_eta = worst(np.abs(er - ec)[wet], er[wet], ec[wet], ATOL, TOL_ETA_DIGITS)
        metric(f"{folder}: restored level within the file's digits", same and r_eta <= 1.0,
               f"worst {r_eta * TOL_ETA_DIGITS:.2e} of the value (tolerance {TOL_ETA_DIGITS}), same wet cells {same}")
        v0, v1 = np.nan_to_num(vc), np.nan_to_num(vr)
        r_vel = worst(speed(v1 - v0), speed(v1), speed(v0), ATOL, TOL_VEL_DIGITS)
        still = int(np.count_nonzero(speed(v0) == 0.0))
        metric(f"{folder}: restored currents within the file's digits, cells without current kept so", r_vel <= 1.0,
               f"worst {r_vel * TOL_VEL_DIGITS:.2e} of the current (tolerance {TOL_VEL_DIGITS}); peak "
               f"{speed(v0).max():.2e} m/s, {still} cells without current (dry, inactive or in a corner)")

        ec, vc = fields(folder, "cont", float(END_H))
        er, vr = fields(folder, "rest", float(END_H))
        d_eta = float(np.nanmax(np.abs(er - ec)) / np.nanmax(np.abs(ec)))
        v0, v1 = np.nan_to_num(vc), np.nan_to_num(vr)
        d_vel = float(speed(v1 - v0).max() / speed(v0).max())
        metric(f"{folder}: an hour later the restart follows the straight run", d_eta <= TOL_ETA_LATER and d_vel <= TOL_VEL_LATER,
               f"level {d_eta:.1e} (tolerance {TOL_ETA_LATER}), current {d_vel:.1e} (tolerance {TOL_VEL_LATER}) of their largest")
    for grid in ("rotated", "inactive"):
        same = all(casecheck.same_solution_bits(f"{grid}_t1", f"{grid}_t4", f"rest_{name}.h5") for name in ("wse", "vel"))
        metric(f"{grid}: the restarts at 1 and 4 threads identical", same)
    casecheck.finish()


if __name__ == "__main__":
    main()
