#!/usr/bin/python3
"""Checks the explicit estuary runs (arguments: the 1-thread and 4-thread run folders). The salinity stays
between the river's 0 ppt and the sea's 30 ppt (an upwind update over the salinity interval makes no new
extremes while the interval keeps each cell's outflow within its content); the cells of the sea string hold
the sea's 30 ppt; the river freshens the head of the channel below its start value of 15 ppt. The bed
between the strings stays put until the morphology starts at 2 h and then moves. The two runs agree bit for bit. Prints one
line per metric; exits 1 on a failure."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

NI, NJ = 80, 4
PREFIX = "explicit_estuary"


def datasets(run, suffix):
    f = h5py.File(os.path.join(run, PREFIX + suffix), "r")["Simulation"]
    return {k: (f[k]["Times"][:], f[k]["Values"][:].astype(np.float64)) for k in f}


def main():
    one, four = sys.argv[1:3]
    for run in (one, four):
        console = open(os.path.join(run, "console.txt")).read().splitlines()
        metric(f"{run}: end block", "  END OF SIMULATION " in console)
    salt = datasets(one, "_salt.h5")
    name = next(k for k in salt if "Salinity" in k)
    times, sal = salt[name]
    metric("hourly salinity output", list(times) == [float(h) for h in range(13)], str(list(times)))
    metric("salinity between 0 and 30 ppt", sal.min() >= 0.0 and sal.max() <= 30.0 + 1e-4,
           f"{sal.min():.4f} .. {sal.max():.4f}")
    last = sal[-1].reshape(NJ, NI)
    metric("sea string cells at 30 ppt", np.allclose(last[:, -1], 30.0, atol=1e-5), str(last[:, -1]))
    metric("river freshens the head", last[:, 0].mean() < 10.0, f"{last[:, 0].mean():.3f} ppt")
    morph = datasets(one, "_morph.h5")
    change = next(k for k in morph if "Change" in k)
    t, dz = morph[change]
    # The string cells take the bed of their interior neighbour at outflow from the first sediment step on.
    inner = dz.reshape(len(t), NJ, NI)[:, :, 1:-1]
    before = np.abs(inner[t < 2.0]).max()
    after = np.abs(inner[-1]).max()
    metric("bed still before the morphology starts", before == 0.0, f"{before:.3g} m")
    metric("bed moves after", after > 1e-4, f"{after:.3g} m")
    for suffix in ("_wse.h5", "_vel.h5", "_salt.h5", "_sed.h5", "_morph.h5"):
        metric(f"{suffix} 1 and 4 threads bit for bit", casecheck.same_solution_bits(one, four, PREFIX + suffix))
    casecheck.finish()


if __name__ == "__main__":
    main()
