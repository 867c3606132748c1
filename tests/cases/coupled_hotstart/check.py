#!/usr/bin/python3
"""The restarted run takes both wave levels from the hot-start file: its wave steps carry 9 and 12 h, with the
continuous run's offshore heights at those times (the same spectra) and its heights over the grid; the wave
heights on the flow grid are the continuous run's at 6 h and after, bit for bit; the restart at 1 and
at 4 threads writes the same wave file bit for bit. A file without the levels still restarts, with a start-up
wave run. Arguments: the continuous run's folder, the restart's at 1 and 4 threads, and the restart's from the
file without the levels."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402

OLD_FILE_TOL = 5e-3   # m, heights at 6 h of the restart from a file without the levels


def heights(folder):
    h = h5py.File(os.path.join(folder, "beach_wave_out.h5"), "r")["Dataset/Height"]
    return h["Times"][:], h["Values"][:]


def flow_grid_heights(folder):
    h = h5py.File(os.path.join(folder, "beach_wave.h5"), "r")["Simulation/Wave_Height"]
    return h["Times"][:], h["Values"][:]


(tf, hf), (tr, hr) = heights(sys.argv[1]), heights(sys.argv[2])
casecheck.metric("restart's wave file the same at 1 and 4 threads",
                 casecheck.same_wave_sets(casecheck.wave_sets(sys.argv[2], "beach_wave_out.h5"),
                                          casecheck.wave_sets(sys.argv[3], "beach_wave_out.h5")))
casecheck.metric("continuous run's wave steps 0, 3, 6, 9, 12 h", np.allclose(tf, [0, 3, 6, 9, 12]), f"({tf})")
casecheck.metric("restarted run's wave steps 9, 12 h", np.allclose(tr, [9, 12]), f"({tr})")
if len(tr) == 2 and len(tf) == 5:
    off_f, off_r = hf[3:, 0], hr[:, 0]
    casecheck.metric("offshore heights of the same spectra", np.allclose(off_r, off_f, rtol=1e-6),
                     f"(continuous {off_f}, restarted {off_r})")
    # The hot-start file carries the step of the flow and the wave model's depths: the wave runs after the
    # restart are the continuous run's.
    casecheck.metric("heights over the grid at 9 and 12 h the continuous run's, bit for bit",
                     hr.tobytes() == hf[3:].tobytes())
# From a file without the wave levels the wave model runs at start-up on the restored flow of 6 h, where the
# continuous run made its 6 h run on the flow of 3 h: they differ by that interval's change.
to, ho = heights(sys.argv[4])
casecheck.metric("restart without the levels: wave steps 6, 9, 12 h", np.allclose(to, [6, 9, 12]), f"({to})")
if len(to) == 3 and len(tf) == 5:
    diff6 = np.abs(ho[0] - hf[2]).max()
    casecheck.metric(f"restart without the levels: heights at 6 h within {OLD_FILE_TOL:g} m", diff6 <= OLD_FILE_TOL,
                     f"({diff6:.2e} m)")
(gf, wf), (gr, wr) = flow_grid_heights(sys.argv[1]), flow_grid_heights(sys.argv[2])
casecheck.metric("flow-grid wave heights listed 6 to 12 h on the restart", np.allclose(gr, np.arange(6.0, 13.0)),
                 f"({gr})")
if len(gr) == 7 and len(gf) == 13:
    casecheck.metric("flow-grid wave heights at 6 h the continuous run's", np.array_equal(wr[0], wf[6]))
    casecheck.metric("flow-grid wave heights 7 to 12 h the continuous run's, bit for bit",
                     wr[1:].tobytes() == wf[7:].tobytes())
casecheck.finish()
