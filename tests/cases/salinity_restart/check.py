#!/usr/bin/python3
"""Checks a restart of the salt estuary: the run continued from its hot-start file lists the hours 0 to 12
once each, is bit for bit the full run up to the hot start, and continues salinity and temperature close
to the run straight through. Arguments: the full and the split run folders. Prints one line per metric;
exits 1 on a failure."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from casecheck import finish, metric  # noqa: E402

TOL = {"Salinity": 2e-4, "Temperature": 3e-5}  # ppt, deg C; see README


def series(folder, name, ds):
    g = h5py.File(os.path.join(folder, name), "r")["Simulation/" + ds]
    return g["Times"][:], g["Values"][:].astype(np.float64)


def main():
    full, split = sys.argv[1], sys.argv[2]
    for name, ds in (("salt_estuary_salt.h5", "Salinity"), ("salt_estuary_temp.h5", "Temperature")):
        tf, vf = series(full, name, ds)
        ts, vs = series(split, name, ds)
        metric(f"{ds}: the hours 0 to 12 once each", np.array_equal(tf, ts) and len(ts) == 13)
        if len(ts) != 13:
            continue
        metric(f"{ds}: identical up to the hot start", np.array_equal(vf[:7], vs[:7]))
        diff = float(np.max(np.abs(vf[7:] - vs[7:])))
        metric(f"{ds}: continues the run straight through", diff <= TOL[ds], f"max difference {diff:.1e}")
    finish()


if __name__ == "__main__":
    main()
