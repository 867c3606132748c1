#!/usr/bin/python3
"""Checks the three-level restarts (run in the folder run.sh made): h5py reads the solution files of the runs
straight through and of the continued runs; the console of a continuation shows its first step. Prints one
line per metric; exits 1 when any fails."""
import os
import re
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from casecheck import finish, metric  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_inputs import DT_S, HOT_H  # noqa: E402

FILES = (("estuary_wse.h5", "Water_Elevation"), ("estuary_vel.h5", "Current_Velocity"))


def series(folder, name, ds):
    g = h5py.File(os.path.join(folder, name), "r")["Simulation/" + ds]
    return g["Times"][:], g["Values"][:]


def main():
    for name, ds in FILES:
        tf, vf = series("full_t1", name, ds)
        metric(f"{ds}: the quarter hours 0 to 3", len(tf) == 13)
        for folder in ("split_t1", "split_t4", "cross"):
            tr, vr = series(folder, name, ds)
            # The file holds the levels two steps back and the step count: the continuation's first step is
            # the three-level step the run straight through made, and so is every one after it.
            metric(f"{folder} {ds}: the run straight through, bit for bit", np.array_equal(tf, tr) and
                   vf.tobytes() == vr.tobytes())
        _, v4 = series("full_t4", name, ds)
        metric(f"{ds}: 1 and 4 threads identical", vf.tobytes() == v4.tobytes())
    # The step count goes on: the first step of the continuation is the one after the hot start's.
    first = int(round(HOT_H * 3600 / DT_S)) + 1
    steps = re.findall(r"^ntime=\s*(\d+),", open(os.path.join("split_t1", "console.txt")).read(), re.M)
    metric(f"the continuation's first step is step {first}", bool(steps) and int(steps[0]) == first,
           f"({steps[0] if steps else 'none'})")
    finish()


if __name__ == "__main__":
    main()
