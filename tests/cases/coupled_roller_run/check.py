#!/usr/bin/python3
"""The roller example at 1 and 4 threads: the same bits in every file it writes, a roller step per wave run
at 0, 0.5 and 1 h in the wave model's file, and the roller's energy, stress and dissipation on the flow
grid."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402

NI, NJ = 60, 40
one, four = sys.argv[1], sys.argv[2]

a, b = casecheck.wave_sets(one, "beach_wave_out.h5"), casecheck.wave_sets(four, "beach_wave_out.h5")
casecheck.metric("wave model's file alike at 1 and 4 threads", casecheck.same_wave_sets(a, b), f"({', '.join(sorted(a))})")
for name in ("beach_roller_wse.h5", "beach_roller_vel.h5", "beach_roller_wave.h5"):
    casecheck.metric(f"{name} alike at 1 and 4 threads", casecheck.same_solution_bits(one, four, name))

roller = ("Roller_Energy", "Roller_Stress_Mag", "Dissipation", "Roller_Stress")
casecheck.metric("roller datasets in the wave model's file", all(k in a for k in roller))
times = [list(a[k][0]) for k in roller if k in a]
casecheck.metric("a roller step per wave run at 0, 0.5 and 1 h",
                 len(times) == 4 and all(np.allclose(t, [0.0, 0.5, 1.0]) for t in times), f"({times[:1]})")
if "Roller_Energy" in a:
    e = a["Roller_Energy"][1][-1].astype(np.float64).reshape(NJ, NI).mean(axis=0)
    peak_e = int(np.argmax(e))
    casecheck.metric("roller energy in the surf zone, finite and positive", np.all(np.isfinite(e)) and e.max() > 1.0,
                     f"(largest {e.max():.1f} J/m^2 at column {peak_e + 1})")

w = h5py.File(os.path.join(one, "beach_roller_wave.h5"), "r")["Simulation"]
casecheck.metric("roller datasets on the flow grid",
                 all(k in w for k in ("Roller_Energy", "Roller_Stress", "Roller_Dissipation")), f"({', '.join(sorted(w))})")
if "Roller_Stress" in w:
    s = w["Roller_Stress"]["Values"][-1].astype(np.float64).reshape(NJ, NI, 2)[5:-5, :, 0].mean(axis=0)
    casecheck.metric("roller stress shoreward where the roller decays", s.max() > 0.0 and np.all(np.isfinite(s)),
                     f"(largest {s.max():.2e})")
casecheck.finish()
