"""The result lines of a case's check.py: one line per metric, and the exit status they add up to."""
import math
import os
import re
import sys

import h5py
import numpy as np

failures = 0


def metric(name, ok, detail=""):
    """Prints "<name>: ok" or "<name>: FAILED" with the detail, and counts the failures."""
    global failures
    print(f"{name}: {'ok' if ok else 'FAILED'} {detail}".rstrip())
    if not ok:
        failures += 1


def finish():
    """Exit status 1 when any metric failed."""
    sys.exit(1 if failures else 0)


def console(folder):
    """The lines of a run's console.txt in `folder` (none when the run left none)."""
    try:
        return open(os.path.join(folder, "console.txt"), errors="replace").read().splitlines()
    except OSError:
        return []


def exit_status(folder):
    """The exit status a table row's run left in its file rc (-1 when it left none)."""
    try:
        return int(open(os.path.join(folder, "rc")).read())
    except (OSError, ValueError):
        return -1


def same_solution_bits(one, four, name):
    """Every dataset of the solution file `name` in the two folders, times and values, bit for bit."""
    a, b = h5py.File(os.path.join(one, name), "r")["Simulation"], h5py.File(os.path.join(four, name), "r")["Simulation"]
    return sorted(a) == sorted(b) and all(np.array_equal(a[k][f][:], b[k][f][:]) for k in a for f in ("Times", "Values"))


def sediment_budgets(console):
    """The sediment budget blocks printed on the console file `console`, each the list of its rows."""
    blocks, block = [], None
    for line in open(console):
        if line.startswith(" Sediment Balance Volumes"):
            block = []
            blocks.append(block)
        elif block is not None and re.match(r" (Current|Cumulative|Cummulative|Net)", line):
            block.append(line.rstrip("\n"))
    return blocks


def wave_sets(folder, name):
    """Times and values of every dataset under "Dataset" in the wave model's ORVID file `name`."""
    f = h5py.File(os.path.join(folder, name), "r")["Dataset"]
    return {k: (f[k]["Times"][:], f[k]["Values"][:]) for k in f}


def same_wave_sets(a, b):
    """Two folders' wave_sets alike: the same datasets, times and values bit for bit."""
    return sorted(a) == sorted(b) and all(np.array_equal(a[k][0], b[k][0]) and np.array_equal(a[k][1], b[k][1])
                                          for k in a)


def water_levels(folder, name):
    """Times (h) and cell values of "Simulation/Water_Elevation" in the solution file `name`."""
    el = h5py.File(os.path.join(folder, name), "r")["Simulation/Water_Elevation"]
    return el["Times"][:], el["Values"][:]


def interior_slope(values, ni, nj, dx):
    """Least-squares slope along x of the column means over the columns two or more cells off the walls."""
    eta = values.astype(np.float64).reshape(nj, ni).mean(axis=0)
    x = (np.arange(ni) + 0.5) * dx
    return np.polyfit(x[2:-2], eta[2:-2], 1)[0]


def end_slope(values, ni, nj, dx):
    """Slope between the mean levels of the first and last columns, whose centres are ni - 1 cells apart."""
    eta = values.astype(np.float64).reshape(nj, ni)
    return (eta[:, -1].mean() - eta[:, 0].mean()) / ((ni - 1) * dx)


def hsu_cd(w):
    """Hsu's (1988) wind drag law: the log profile with the roughness of Charnock's form,
    sqrt(Cd) = κ / (14.56 − 2 ln W), κ = 0.4, W the wind speed at 10 m (m/s)."""
    return (0.4 / (14.56 - 2.0 * math.log(w))) ** 2


def constituents(console):
    """Speed, amplitude, phase, nodal factor and equilibrium argument of each constituent of a run's tidal
    summary (the console lines)."""
    rows = []
    for line in console:
        m = re.match(r"\s+\d+  (\S+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)$", line)
        if m:
            rows.append([float(x) for x in m.groups()[1:]])
    return rows
