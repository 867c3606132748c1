#!/usr/bin/python3
"""The sediment budget of the coupled inlet against what the runs stored (README.md): for each class the
change of the bed (layer thickness x class fraction x (1 - porosity) x cell area, summed over the layers),
plus the change of the water's load (concentration x total depth x cell area / grain density), plus what
the budget reports leaving through the open boundary (its per-step efflux of the class, summed), against
the budget's gross exchange; in a rubble-mound cell bed and water count the mound's porosity, the share of
the cell the sand and the water fill. Then the budget's own columns against the same stored state, and 1
against 4 threads."""
import glob
import os
import re
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402

RHOSED, SOLID, LAYERS, NSED = 2650.0, 0.6, 5, 2
MOUND_POROSITY = 0.4
CLOSE = 1.0e-4      # of the gross exchange: measured 2.4e-5 (all classes), 1.4e-5 and 1.0e-5 (each)
LAYERED = 2.0e-5    # of the gross: the layers' sum against the bed's elevation, 4-byte outputs (3.4e-6)


def printed(text):
    """A value of the report and half a unit in its last printed digit (the report has three digits)."""
    mantissa, exponent = text.split("E")
    return float(text), 0.005 * 10.0 ** int(exponent)


def report(folder):
    """Each class's efflux summed over the per-step rows, and the last Cumulative and Net rows (storage,
    efflux, erosion, deposition, balance, % error) as (value, half unit) pairs, m^3."""
    text = open(os.path.join(folder, "console.txt")).read()
    efflux = [0.0] * (NSED + 1)
    for m in re.finditer(r"^ Current_(\d\d)\s+\S+\s+(\S+)", text, re.M):
        efflux[int(m.group(1))] += float(m.group(2))
    rows = {label: [printed(v) for v in re.findall(rf"^ {label}\s+(.*)$", text, re.M)[-1].split()]
            for label in ("Cumulative", "Net")}
    return efflux, rows


def stored(folder):
    """Each class's change of bed and water from the first to the last output, and the bed's change from its
    elevation (all, rises, falls), m^3 of grains."""
    sim = h5py.File(os.path.join(folder, "inlet_sol.h5"), "r")["Simulation"]
    records = [line.split() for line in open(os.path.join(folder, "inlet.tel")).read().splitlines()[2:]]
    area = np.array([float(r[3]) * float(r[4]) for r in records])
    active = np.array([float(r[-1]) > -900.0 for r in records])
    mound = h5py.File(os.path.join(folder, "mound.h5"), "r")["Datasets/Mound/Values"][0] > 0.0
    share = np.where(mound, MOUND_POROSITY, 1.0) * area

    def v(name, t):
        x = sim[name]["Values"][t].astype(np.float64)
        return np.where(active & (x > -900.0), x, 0.0)

    out = {}
    for k in range(1, NSED + 1):
        bed = [float((sum(v(f"Thickness ({j})", t) * v(f"Fraction_{k:02d} ({j})", t) for j in range(1, LAYERS + 1))
                      * share).sum()) * SOLID for t in (0, -1)]
        water = [float((v(f"Concentration_{k:02d}", t) * v("Total_Water_Depth", t) * share).sum()) / RHOSED
                 for t in (0, -1)]
        out[k] = (bed[1] - bed[0], water[1] - water[0])
    rise = (v("Depth", 0) - v("Depth", -1)) * share * SOLID  # depth is below the datum
    out["bed"] = (float(rise.sum()), float(np.maximum(rise, 0.0).sum()), float(np.minimum(rise, 0.0).sum()))
    return out


def check(folder):
    efflux, rows = report(folder)
    s = stored(folder)
    cum, net = rows["Cumulative"], rows["Net"]
    gross = -cum[2][0] + cum[3][0] + abs(cum[0][0]) + abs(cum[1][0])
    total = 0.0
    for k in range(1, NSED + 1):
        bed, water = s[k]
        res = bed + water + efflux[k]
        total += res
        casecheck.metric(f"{folder}: class {k}: stored bed + stored water + the budget's efflux",
                         abs(res) <= CLOSE * gross,
                         f"({bed:.3f} + {water:.3f} + {efflux[k]:.3f} = {res:+.4f} m^3, "
                         f"{100 * res / gross:+.4f} % of the gross {gross:.1f} m^3)")
    casecheck.metric(f"{folder}: all classes", abs(total) <= CLOSE * gross, f"({total:+.4f} m^3, {100 * total / gross:+.4f} %)")
    layers = sum(s[k][0] for k in range(1, NSED + 1))
    casecheck.metric(f"{folder}: the layers' classes against the bed's elevation", abs(layers - s["bed"][0]) <= LAYERED * gross,
                     f"({layers:.4f} against {s['bed'][0]:.4f} m^3)")
    # The budget's own columns, to the three digits it prints.
    water = sum(s[k][1] for k in range(1, NSED + 1))
    casecheck.metric(f"{folder}: the budget's storage, cumulative and net, against the stored load",
                     abs(cum[0][0] - water) <= cum[0][1] and abs(net[0][0] - water) <= net[0][1],
                     f"({cum[0][0]:.3g}, {net[0][0]:.3g} against {water:.4f} m^3)")
    casecheck.metric(f"{folder}: the budget's net erosion and deposition against the stored bed",
                     abs(net[2][0] - s["bed"][2]) <= net[2][1] and abs(net[3][0] - s["bed"][1]) <= net[3][1],
                     f"({net[2][0]:.3g}, {net[3][0]:.3g} against {s['bed'][2]:.2f}, {s['bed'][1]:.2f} m^3)")


if __name__ == "__main__":
    for folder in sys.argv[1:]:
        check(folder)
    if len(sys.argv) == 3:
        one, four = sys.argv[1:]
        same = all(casecheck.same_solution_bits(one, four, os.path.basename(name))
                   for name in glob.glob(os.path.join(one, "inlet_*.h5")))
        casecheck.metric("1 and 4 threads: every dataset bit for bit", same)
    casecheck.finish()
