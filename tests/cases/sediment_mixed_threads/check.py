#!/usr/bin/python3
"""The three-class example's files at 1 and 4 threads bit for bit; h5py reads the bed composition: D50, the
flagged D35 and D90, five layer thicknesses and fifteen fractions, the fractions of each layer adding up to 1
and D35 <= D50 <= D90 within the class limits (0.0707 to 0.566 mm); before morphology starts nothing in the
layer column moves."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402

one, four = sys.argv[1], sys.argv[2]
for name in ("mixed_sed.h5", "mixed_morph.h5", "mixed_bedcomp.h5"):
    casecheck.metric(f"{name} at 1 and 4 threads bit for bit", casecheck.same_solution_bits(one, four, name))
bed = h5py.File(os.path.join(one, "mixed_bedcomp.h5"), "r")["Simulation"]
names = set(bed.keys())
want = {"D50", "D35", "D90"} | {f"Thickness ({j})" for j in range(1, 6)} | {
    f"Fraction_{k:02d} ({j})" for k in range(1, 4) for j in range(1, 6)}
casecheck.metric("bed-composition datasets present", want <= names, f"(missing {sorted(want - names)})")
d35, d50, d90 = (bed[n]["Values"][-1] for n in ("D35", "D50", "D90"))
order = bool(np.all(d35 <= d50 + 1e-6) and np.all(d50 <= d90 + 1e-6) and d35.min() >= 0.0707 and d90.max() <= 0.5657)
casecheck.metric("D35 <= D50 <= D90 within the class limits", order,
                 f"(D50 {d50.min():.4f} to {d50.max():.4f} mm)")
worst = 0.0
for j in range(1, 6):
    s = sum(bed[f"Fraction_{k:02d} ({j})"]["Values"][-1] for k in range(1, 4))
    worst = max(worst, float(np.abs(s - 1.0).max()))
casecheck.metric("fractions of every layer add up to 1", worst < 1e-5, f"(largest departure {worst:.2e})")
# Before morphology starts (1 h) nothing in the layer column moves: at 0.5 h the surface D50, every layer's
# thickness and every fraction are those of the start, to the bit; after it they move.
times = bed["D50"]["Times"][:]
layer_sets = ["D50"] + [f"Thickness ({j})" for j in range(1, 6)] + [
    f"Fraction_{k:02d} ({j})" for k in range(1, 4) for j in range(1, 6)]
still = all(np.array_equal(bed[n]["Values"][0], bed[n]["Values"][1]) for n in layer_sets)
casecheck.metric(f"layer column at {times[1]:g} h as at {times[0]:g} h, bit for bit (morphology from 1 h)",
                 abs(times[1] - 0.5) < 1e-6 and still)
moved = any(not np.array_equal(bed[n]["Values"][0], bed[n]["Values"][-1]) for n in layer_sets)
casecheck.metric(f"layer column moved by {times[-1]:g} h", moved)
morph = h5py.File(os.path.join(one, "mixed_morph.h5"), "r")["Simulation/Morphology_Change/Values"][-1]
casecheck.metric("the bed moves", float(np.abs(morph).max()) > 0.0, f"(largest bed change {np.abs(morph).max():.3g} m)")
casecheck.finish()
