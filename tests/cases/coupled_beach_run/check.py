#!/usr/bin/python3
"""The coupled example at 1 and 4 threads: the wave model ran at 0, 0.5 and 1 h with identical results, the
waves reached the beach, and they raised the water at the shore and drove a current along it. A third
argument names the control file whose solution files are read (beach by default; beach_explicit for the
explicit twin)."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402

NI, NJ = 60, 40
one, four = sys.argv[1], sys.argv[2]
run = sys.argv[3] if len(sys.argv) > 3 else "beach"

a, b = casecheck.wave_sets(one, "beach_wave_out.h5"), casecheck.wave_sets(four, "beach_wave_out.h5")
casecheck.metric("wave datasets alike at 1 and 4 threads", casecheck.same_wave_sets(a, b), f"({', '.join(sorted(a))})")
times = a["Height"][0]
casecheck.metric("wave runs at 0, 0.5 and 1 h", np.allclose(times, [0.0, 0.5, 1.0]), f"({times})")
h = a["Height"][1][-1].astype(np.float64).reshape(NJ, NI).mean(axis=0)
casecheck.metric("waves of about 1 m offshore that break before the shore", 0.7 < h[2] < 1.3 and h[45] < 0.8 * h[2],
                 f"(column 3 {h[2]:.3f} m, column 46 {h[45]:.3f} m)")

# The list "0 1 0.1666667 hrs" reaches the run's end: its last time, the 1-hour state, is written.
wse = h5py.File(os.path.join(one, f"{run}_wse.h5"), "r")["Simulation/Water_Elevation"]
stored = wse["Times"][:]
casecheck.metric("water levels stored every sixth of an hour up to the run's end", len(stored) == 7
                 and np.allclose(stored, np.arange(7) / 6.0, atol=1e-6), f"({stored})")
el = wse["Values"][-1]
eta = el.astype(np.float64).reshape(NJ, NI)[5:-5].mean(axis=0)
casecheck.metric("set-up in the surf zone", eta[44] - eta[5] > 0.005, f"({eta[44] - eta[5]:.4f} m)")
vel = h5py.File(os.path.join(one, f"{run}_vel.h5"), "r")["Simulation/Current_Velocity"]["Values"][-1]
v = vel.astype(np.float64).reshape(NJ, NI, 2)[10:-10, :, 1].mean(axis=0)
casecheck.metric("current along the beach in the surf zone", v[35:48].max() > 0.05, f"({v[35:48].max():.3f} m/s)")
casecheck.finish()
