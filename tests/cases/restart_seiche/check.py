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

# Measured (1 and 4 threads alike): max |d eta| 1.5e-8 m = 3.0e-7 of the amplitude, RMS 1.3e-7 of it,
# max |d u|, |d v| 3.4e-8 m/s = 4.8e-7 of the peak current. The restart recomputes the face fluxes from the
# velocities, which the file does not hold; the tolerances are about ten times those differences.
TOL_ETA_MAX = 3e-6
TOL_ETA_RMS = 1e-6
TOL_VEL_MAX = 5e-6



def dataset(folder, file, name):
    with h5py.File(os.path.join(folder, file), "r") as f:
        g = f[name]
        return g["Times"][:], g["Values"][:]


def same_bits(a, b):
    return a.shape == b.shape and a.tobytes() == b.tobytes()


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
            before = ft * 3600.0 <= HOT_S + 0.5
            metric(f"{tag} {name}: identical up to the hot start", same_bits(fv[before], tv[before]))
            metric(f"{tag} {name}: two restarts from one file identical", same_bits(tv, av))
            d = np.abs(fv[~before].astype(np.float64) - tv[~before].astype(np.float64))
            if amp == "0":
                metric(f"{tag} {name}: still water restarts exactly", same_bits(fv, tv))
            elif name.endswith("Velocity"):
                metric(f"{tag} {name}: max |du|, |dv| <= {TOL_VEL_MAX} of the peak current",
                       d.max() <= TOL_VEL_MAX * PEAK_U, f"({d.max() / PEAK_U:.2e})")
            else:
                scale = AMP * (9.81 if name.endswith("Pressure") else 1.0)
                rms = np.sqrt(np.mean(d ** 2, axis=-1)).max()
                metric(f"{tag} {name}: max |d| <= {TOL_ETA_MAX} and RMS <= {TOL_ETA_RMS} of the amplitude",
                       d.max() <= TOL_ETA_MAX * scale and rms <= TOL_ETA_RMS * scale,
                       f"({d.max() / scale:.2e}, {rms / scale:.2e})")
            metric(f"{tag} {name}: same wet cells", np.array_equal(fv == -999.0, tv == -999.0))

# The threads do not change the result.
for amp in ("0.05", "0"):
    for file, name in SOLUTION:
        _, a = dataset(f"split_t1_a{amp}", file, name)
        _, b = dataset(f"split_t4_a{amp}", file, name)
        metric(f"a{amp} {name}: 1 and 4 threads identical", same_bits(a, b))

casecheck.finish()
