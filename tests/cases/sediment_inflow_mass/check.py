#!/usr/bin/python3
"""Each class's mass held at the end in the bed layers (thickness x fraction x grain density x (1 - porosity))
and in the water (concentration x depth), less what the layers held at the start, against what its inflow
series gives, on both roads (the explicit one on the Cartesian and the telescoping grid); the inflow the runs report against the series; 1 and 4 threads bit for bit."""
import glob
import os
import re
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402

RHOSED, SOLID, LAYERS = 2650.0, 0.6, 5
GIVEN = 5.0 * 2.0 * 3600.0  # kg of each class: 5 kg/s from 1 to 3 h
STEP = {"implicit": 60.0, "explicit": 30.0, "telescoping": 30.0}  # s between the reports: step, interval


def areas(folder):
    """The cell areas (m^2) in grid-file order: cells of 50 m, or the records of the telescoping grid."""
    tel = os.path.join(folder, "basin.tel")
    if not os.path.exists(tel):
        return 50.0 * 50.0
    records = [line.split() for line in open(tel).read().splitlines()[2:]]
    return np.array([float(r[3]) * float(r[4]) for r in records])


def datasets(folder):
    """Every dataset of the run's solution files, by name."""
    sets = {}
    for name in glob.glob(os.path.join(folder, "basin_*.h5")):
        sim = h5py.File(name, "r")["Simulation"]
        sets.update({k: sim[k]["Values"] for k in sim})
    return sets


def held(sets, area, k):
    """Class k's mass in the bed layers (at the start and at the end) and in the water at the end, kg."""
    bed = [sum(float((sets[f"Thickness ({j})"][t].astype(np.float64) * sets[f"Fraction_{k:02d} ({j})"][t] * area).sum())
               for j in range(1, LAYERS + 1)) * RHOSED * SOLID for t in (0, -1)]
    c = sets[f"Concentration_{k:02d}"][-1].astype(np.float64)
    h = sets["Total_Water_Depth"][-1].astype(np.float64)
    water = float((np.where((c > -900.0) & (h > -900.0), c * h, 0.0) * area).sum())
    return bed[1] - bed[0], water


def reported(folder, road):
    """The inflow the run reports over all its steps (or intervals), kg: the calculated rates times the step."""
    rates = [float(m.group(1)) for m in re.finditer(r"Calculated Total Inflow Sediment Transport Rate: (\S+) kg/sec",
                                                  open(os.path.join(folder, "console.txt")).read())]
    return sum(rates) * STEP[road], len(rates)


for road in ("implicit", "explicit", "telescoping"):
    for n in (1, 4):
        folder = f"{road}-{n}"
        sets, area = datasets(folder), areas(folder)
        for k in (1, 2):
            bed, water = held(sets, area, k)
            err = (bed + water) / GIVEN - 1.0
            casecheck.metric(f"{folder}: class {k} held in the bed and the water against its series", abs(err) <= 2.0e-5,
                             f"(bed {bed:.1f} kg, water {water:.1f} kg, series {GIVEN:.0f} kg, {100 * err:+.5f} %)")
        total, count = reported(folder, road)
        err = total / (2.0 * GIVEN) - 1.0
        casecheck.metric(f"{folder}: the calculated inflow of the {count} reports against the series", abs(err) <= 1.0e-4,
                         f"({total:.1f} kg against {2.0 * GIVEN:.0f} kg, {100 * err:+.5f} %)")
    same = all(casecheck.same_solution_bits(f"{road}-1", f"{road}-4", os.path.basename(name))
               for name in glob.glob(os.path.join(f"{road}-1", "basin_*.h5")))
    casecheck.metric(f"{road}: 1 and 4 threads bit for bit", same)
casecheck.finish()
