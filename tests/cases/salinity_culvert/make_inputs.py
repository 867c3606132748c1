#!/usr/bin/python3
"""Writes the salinity culvert case into the current folder: culvert.cart, 10 columns by 9 rows of 100 m
cells, bed -5 m; row 5 inactive, so rows 1 to 4 (south) and 6 to 9 (north) are two closed basins joined only
by one culvert (invert -4 m, 1 m across, 20 m long) from cell (5, 7) to cell (5, 3). ic.h5 holds the start:
the north basin at +0.5 m with 30 ppt, the south one at 0 m and fresh. culvert.zfcards, 2 h of 60 s steps,
levels and salinities written every 15 minutes, with the thread count of argument 1."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

NI, NJ, DX, DEPTH = 10, 9, 100.0, 5.0
WALL_J = 5
NORTH_LEVEL, NORTH_SAL = 0.5, 30.0
DT, HOURS = 60.0, 2.0


def cell(i, j):
    return i + (j - 1) * NI


def active(i, j):
    return j != WALL_J


def dataset(f, name, value):
    g = f.create_group("Datasets/" + name)
    g.attrs["Grouptype"] = np.bytes_("DATASET SCALAR")
    g.attrs["TimeUnits"] = np.bytes_("Hours")
    values = np.array([[value(i, j) for j in range(1, NJ + 1) for i in range(1, NI + 1)]], dtype="f4")
    g.create_dataset("Times", data=np.array([0.0]))
    g.create_dataset("Values", data=values)
    g.create_dataset("Mins", data=values.min(axis=1))
    g.create_dataset("Maxs", data=values.max(axis=1))


if __name__ == "__main__":
    threads = sys.argv[1]
    caseinputs.write_cart("culvert.cart", NI, NJ, DX, DX, lambda i, j: DEPTH, active)
    with h5py.File("ic.h5", "w") as f:
        f.create_dataset("File Type", data=np.array([b"Orvid"], dtype="S6"))
        f.create_dataset("File Version", data=np.array([1.0], dtype="f4"))
        dataset(f, "Water_Elevation", lambda i, j: NORTH_LEVEL if j > WALL_J else 0.0)
        dataset(f, "Salinity", lambda i, j: NORTH_SAL if j > WALL_J else 0.0)
    cards = [
        'GRID_FILE                    "culvert.cart"',
        f"HYDRO_TIMESTEP               {DT} sec",
        f"DURATION_RUN                 {HOURS} hrs",
        "DURATION_RAMP                0.0 hrs",
        'INITIAL_CONDITION_FILE       "ic.h5" Datasets/',
        "CALC_SALINITY                ON",
        'SALINITY_IC_DATASET          "ic.h5" Datasets/Salinity',
        # one culvert: count, the two end cells, type, then widths, inverts, length and loss coefficients
        f"CULVERT 1 {cell(5, 7)} {cell(5, 3)} 2 0 1.0 1.0 -4.0 -4.0 20.0 0.5 0.5 0.5 0.5 0.04 0.02 90.0 270.0",
        f"NUM_THREADS                  {threads}",
        f"TIME_LIST_1                  1 0 {HOURS} 0.25 hrs",
        "WSE_OUT_TIMES_LIST           1",
        "SALT_OUT_TIMES_LIST          1",
        "END_PARAMETERS",
    ]
    with open("culvert.zfcards", "w") as f:
        f.write("\n".join(cards) + "\n")
