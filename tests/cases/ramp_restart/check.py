#!/usr/bin/python3
"""Checks the restarts inside the start-up ramp (run in the folder run.sh made): h5py reads the solution
files of the run straight through, of the continued runs and of the continuation without the ramp's start
values. Prints one line per metric; exits 1 when any fails."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from casecheck import finish, metric  # noqa: E402

HOT_H = 1.0
FILES = (("salt_estuary_wse.h5", "Water_Elevation"), ("salt_estuary_vel.h5", "Current_Velocity"),
         ("salt_estuary_salt.h5", "Salinity"), ("salt_estuary_temp.h5", "Temperature"))


def series(folder, name, ds):
    g = h5py.File(os.path.join(folder, name), "r")["Simulation/" + ds]
    return g["Times"][:], g["Values"][:].astype(np.float64)


def main():
    worst_old = {}
    for name, ds in FILES:
        tf, vf = series("full_t1", name, ds)
        after = tf > HOT_H + 1e-4
        scale_field = vf[after] - (vf[0] if ds == "Water_Elevation" else 0.0)
        scale = float(np.max(np.abs(scale_field)))
        for n in (1, 4):
            tr, vr = series(f"split_t{n}", name, ds)
            metric(f"t{n} {ds}: the quarter hours 0 to 3 once each", np.array_equal(tf, tr) and len(tr) == 13)
            if len(tr) != 13:
                continue
            # The file carries the step of its run and the ramp's start values: the continuation is that run.
            metric(f"t{n} {ds}: identical to the run straight through, before the hot start and after it",
                   vf.tobytes() == vr.tobytes())
        _, v4 = series("split_t4", name, ds)
        _, v1 = series("split_t1", name, ds)
        metric(f"{ds}: the restart at 1 and 4 threads identical", v1.tobytes() == v4.tobytes())
        _, vo = series("old_t1", name, ds)
        worst_old[ds] = float(np.max(np.abs(vf[after] - vo[after]))) / scale
        print(f"{ds}: without the start values {worst_old[ds]:.1e} of its largest value")
    # The start values are what the ramp needs: without them the restart blends from the restored state.
    metric("without the start values the current differs by more than 1e-2 of its largest",
           worst_old["Current_Velocity"] > 1e-2, f"({worst_old['Current_Velocity']:.1e})")
    finish()


if __name__ == "__main__":
    main()
