#!/usr/bin/python3
"""Checks the restart case (run in the folder run.sh made): h5py reads the solution and hot-start files,
h5dump reads the hot-start file. Prints one line per metric; exits 1 when any fails."""
import os
import subprocess
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_inputs import AMP, HOT_S, PEAK_U  # noqa: E402

# A continuation from a file without the step of its run recomputes the face fluxes (and all else the step
# would have carried) from the levels and velocities: it stays close to the run straight through, not on it.
# The tolerances are about twice the differences this path gives (the metric lines print them).
TOL_ETA_MAX = 3e-7
TOL_ETA_RMS = 1.2e-7
TOL_VEL_MAX = 1e-6


def dataset(folder, file, name):
    with h5py.File(os.path.join(folder, file), "r") as f:
        g = f[name]
        return g["Times"][:], g["Values"][:]


def same_bits(a, b):
    return a.shape == b.shape and a.tobytes() == b.tobytes()


def console(folder):
    with open(os.path.join(folder, "console_rest.txt")) as f:
        return f.read()


SOLUTION = [("seiche_wse.h5", "Simulation/Water_Elevation"), ("seiche_wse.h5", "Simulation/Pressure"),
            ("seiche_vel.h5", "Simulation/Current_Velocity")]

for n in (1, 4):
    for amp in ("0.05", "0"):
        tag = f"t{n}_a{amp}"
        full, split, again = f"full_{tag}", f"split_{tag}", f"again_{tag}"

        # The hot-start file holds the state the solution files hold at that time, bit for bit.
        hot = os.path.join(split, "hot_at_48s.h5")
        for (file, name), hname in zip(SOLUTION, ("Water_Elevation", "Water_Pressure", "Current_Velocity")):
            st, sv = dataset(full, file, name)
            ht, hv = dataset(split, "hot_at_48s.h5", "Datasets/" + hname)
            k = int(np.argmin(np.abs(st * 3600.0 - HOT_S)))
            metric(f"{tag} hot start {hname} = solution at {HOT_S} s", len(ht) == 1 and ht[0] == st[k] and
                   same_bits(hv[0], sv[k]))
        dump = subprocess.run(["h5dump", "-H", hot], capture_output=True, text=True)
        metric(f"{tag} h5dump reads the hot-start file", dump.returncode == 0 and
               all(f'GROUP "{d}"' in dump.stdout for d in ("Water_Pressure", "Water_Elevation", "Current_Velocity")))

        for file, name in SOLUTION:
            ft, fv = dataset(full, file, name)
            tt, tv = dataset(split, file, name)
            at, av = dataset(again, file, name)
            metric(f"{tag} {name}: same times, none twice", np.array_equal(ft, tt) and np.all(np.diff(tt) > 0),
                   f"({len(tt)} times)")
            # The restart goes on from the step its file holds: the run straight through, bit for bit.
            metric(f"{tag} {name}: the restart continues the run straight through bit for bit", same_bits(fv, tv))
            metric(f"{tag} {name}: two restarts from one file identical", same_bits(tv, av))
        metric(f"{tag} the restart takes the step of the file",
               "Read the step of the run: Double_Precision_State" in console(split) and
               "WARNING" not in console(split))

# The threads do not change the result, nor does a restart at another thread count.
for amp in ("0.05", "0"):
    for file, name in SOLUTION:
        _, a = dataset(f"split_t1_a{amp}", file, name)
        _, b = dataset(f"split_t4_a{amp}", file, name)
        metric(f"a{amp} {name}: 1 and 4 threads identical", same_bits(a, b))
tag = "t1_a0.05"
for file, name in SOLUTION:
    _, a = dataset(f"full_{tag}", file, name)
    _, b = dataset(f"cross_{tag}", file, name)
    metric(f"{name}: the first part at 1 thread continued at 4 is the run straight through", same_bits(a, b))

# A file without the step of its run (an earlier release's): the restart says what the file lacks and goes
# on from the datasets, as such a restart always has.
log = console(f"old_{tag}")
metric("without the step: the warning names what the file lacks",
       "WARNING: The hot-start file holds the state but not the step that made it:" in log and
       "   It lacks Water_Pressure, Water_Elevation, Total_Water_Depth, Current_Velocity_X and" in log)
ft, _ = dataset(f"full_{tag}", *SOLUTION[0])
before = ft * 3600.0 <= HOT_S + 0.5
for file, name in SOLUTION:
    _, fv = dataset(f"full_{tag}", file, name)
    _, ov = dataset(f"old_{tag}", file, name)
    metric(f"without the step {name}: identical up to the hot start", same_bits(fv[before], ov[before]))
    d = np.abs(fv[~before].astype(np.float64) - ov[~before].astype(np.float64))
    if name.endswith("Velocity"):
        metric(f"without the step {name}: max |du|, |dv| <= {TOL_VEL_MAX} of the peak current",
               d.max() <= TOL_VEL_MAX * PEAK_U, f"({d.max() / PEAK_U:.2e})")
    else:
        scale = AMP * (9.81 if name.endswith("Pressure") else 1.0)
        rms = np.sqrt(np.mean(d ** 2, axis=-1)).max()
        metric(f"without the step {name}: max |d| <= {TOL_ETA_MAX} and RMS <= {TOL_ETA_RMS} of the amplitude",
               d.max() <= TOL_ETA_MAX * scale and rms <= TOL_ETA_RMS * scale,
               f"({d.max() / scale:.2e}, {rms / scale:.2e})")
    metric(f"without the step {name}: same wet cells", np.array_equal(fv == -999.0, ov == -999.0))

# A dataset changed after the run wrote the file: the step, which belongs to the datasets as written, is
# not used, and the warning names the dataset and the cell.
log = console(f"edited_{tag}")
metric("an edited water level: the step is left out with a warning",
       "WARNING: The dataset Water_Elevation of the hot-start file is not the one its run wrote with its step"
       in log and "   First cell: 41" in log and "Read the step of the run" not in log)

casecheck.finish()
