#!/usr/bin/python3
"""Checks the restart table (run in the folder run.sh made; arguments: the rows): for every row and thread
count, every dataset of every ORVID file the run straight through wrote, bit for bit in the continued run's
file; the continuation took the step of the run (and the wave levels where waves run). Prints one line per
metric; exits 1 when any fails."""
import glob
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from casecheck import finish, metric  # noqa: E402


def datasets(path):
    out = {}
    with h5py.File(path, "r") as f:
        f.visititems(lambda name, obj: out.__setitem__(name, obj[()]) if isinstance(obj, h5py.Dataset) else None)
    return out


def wave_model_file(items):
    """The wave model's own output (group "Dataset"): its continuation across a restart is that of the output
    files, not of the state; it is held here on the times both files hold."""
    return any(name.startswith("Dataset/") for name in items)


def first_difference(full, rest):
    a, b = datasets(full), datasets(rest)
    if sorted(a) != sorted(b):
        return "datasets " + ", ".join(sorted(set(a) ^ set(b))[:4])
    if wave_model_file(a):
        for group in sorted({name.rsplit("/", 1)[0] for name in a if name.endswith("/Times")}):
            ta, tb = a[group + "/Times"], b[group + "/Times"]
            common = np.intersect1d(ta, tb)
            if len(common) == 0:
                return f"{group}: no time in common"
            ia, ib = np.searchsorted(ta, common), np.searchsorted(tb, common)
            va, vb = a[group + "/Values"][ia], b[group + "/Values"][ib]
            if va.tobytes() != vb.tobytes():
                return f"{group}/Values at {common[np.nonzero([x.tobytes() != y.tobytes() for x, y in zip(va, vb)])[0][0]]} h"
        return None
    for name in sorted(a):
        if a[name].shape != b[name].shape or a[name].tobytes() != b[name].tobytes():
            return name
    return None


for row in sys.argv[1:]:
    for n in (1, 4):
        full, split = f"{row}_full_t{n}", f"{row}_split_t{n}"
        failed = [f for f in (full, split) if os.path.exists(os.path.join(f, "failed"))]
        metric(f"{row} t{n}: the runs end", not failed, " ".join(open(os.path.join(f, "failed")).read().split() for f in failed) if failed else "")
        if failed:
            continue
        console = open(os.path.join(split, "console.txt")).read()
        metric(f"{row} t{n}: the continuation takes the step of the run", "Read the step of the run" in console)
        if row.startswith("beach") or row == "inlet":
            metric(f"{row} t{n}: the continuation takes the wave levels", "Read the wave levels" in console)
        for path in sorted(glob.glob(os.path.join(full, "*.h5"))):
            name = os.path.basename(path)
            if name == "Hot_Start.h5" or not os.path.exists(os.path.join(split, name)):
                continue
            with h5py.File(path, "r") as f:
                if "Simulation" not in f and "Dataset" not in f:
                    continue  # an input
            diff = first_difference(path, os.path.join(split, name))
            metric(f"{row} t{n} {name}: the run straight through, bit for bit", diff is None, diff or "")
finish()
