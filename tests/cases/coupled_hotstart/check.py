#!/usr/bin/python3
"""The restarted run's wave steps carry 6, 9 and 12 h and hold the continuous run's offshore heights at those
times (the same spectra), and its heights over the grid at 9 and 12 h (the same flow handed over); the restart
at 1 and at 4 threads writes the same wave file bit for bit."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402


def heights(folder):
    h = h5py.File(os.path.join(folder, "beach_wave_out.h5"), "r")["Dataset/Height"]
    return h["Times"][:], h["Values"][:]


(tf, hf), (tr, hr) = heights(sys.argv[1]), heights(sys.argv[2])
casecheck.metric("restart's wave file the same at 1 and 4 threads",
                 casecheck.same_wave_sets(casecheck.wave_sets(sys.argv[2], "beach_wave_out.h5"),
                                          casecheck.wave_sets(sys.argv[3], "beach_wave_out.h5")))
casecheck.metric("continuous run's wave steps 0, 3, 6, 9, 12 h", np.allclose(tf, [0, 3, 6, 9, 12]), f"({tf})")
casecheck.metric("restarted run's wave steps 6, 9, 12 h", np.allclose(tr, [6, 9, 12]), f"({tr})")
if len(tr) == 3 and len(tf) == 5:
    off_f, off_r = hf[2:, 0], hr[:, 0]
    casecheck.metric("offshore heights of the same spectra", np.allclose(off_r, off_f, rtol=1e-6),
                     f"(continuous {off_f}, restarted {off_r})")
    # The start-up run at 6 h takes the restored level and currents, the continuous run's 6 h run took the
    # flow of 3 h (each run is made one steering interval ahead): they differ by that interval's change.
    diff6 = np.abs(hr[0] - hf[2]).max()
    casecheck.metric("heights over the grid at 6 h within 5 mm", diff6 < 5e-3, f"({diff6:.2e} m)")
    diff = np.abs(hr[1:] - hf[3:]).max()
    casecheck.metric("heights over the grid at 9 and 12 h within 1 mm", diff < 1e-3, f"({diff:.2e} m)")
casecheck.finish()
