#!/usr/bin/python3
"""Writes the nested example's inputs.

The parent is a 50 km channel, 10 m deep, closed at its east end x = L and driven at its west end by an M2
tide of 0.1 m. Its solution is the standing wave (Lamb, Hydrodynamics, art. 176)
    eta(x, t) = A cos k(L - x) cos wt,   u(x, t) = -A w / (h k) sin k(L - x) sin wt,
with A = 0.1 / cos kL and k = w / sqrt(g h), written every 15 minutes over 26 hours as a parent of this
system would have written it: parent.zfcards, the ORVID grid parent_grid.h5 (50 x 3 cells of 1 km by 500 m)
and the ORVID solution parent_sol.h5 (Simulation/Water_Elevation, Simulation/Current_Velocity).

The child, child.cart, is the channel's eastern half (25 to 50 km) in cells of 500 m; child.bid holds its
west column, which child.zfcards nests in the parent."""
import math

import h5py
import numpy as np

G, H, L, A0 = 9.81, 10.0, 50000.0, 0.1
W = 2.0 * math.pi / (12.4206012 * 3600.0)
K = W / math.sqrt(G * H)
AMP = A0 / math.cos(K * L)
PNI, PNJ, PDX, PDY = 50, 3, 1000.0, 500.0
CNI, CNJ, CDX = 50, 3, 500.0
times = [0.25 * k for k in range(26 * 4 + 1)]


def eta(x, t):
    return AMP * math.cos(K * (L - x)) * math.cos(W * t)


def vel(x, t):
    return -AMP * W / (H * K) * math.sin(K * (L - x)) * math.sin(W * t)


def orvid_file(name):
    f = h5py.File(name, "w")
    f.create_dataset("File Type", data=np.array([b"Orvid"], dtype="S6"))
    f.create_dataset("File Version", data=np.array([1.0], dtype="f4"))
    return f


def dataset(f, path, kind, values):
    g = f.create_group(path)
    g.attrs["Grouptype"] = np.bytes_(kind)
    g.attrs["TimeUnits"] = np.bytes_("Hours")
    v = np.asarray(values, dtype="f4")
    g.create_dataset("Times", data=np.asarray(times, dtype="f8"))
    g.create_dataset("Values", data=v, compression="gzip", shuffle=True)
    g.create_dataset("Mins", data=v.reshape(len(times), -1).min(axis=1))
    g.create_dataset("Maxs", data=v.reshape(len(times), -1).max(axis=1))


xc = [(i + 0.5) * PDX for i in range(PNI)]
with orvid_file("parent_grid.h5") as f:
    f.create_dataset("Grid/CellTypes", data=np.ones(PNI * PNJ, dtype="i4"))
    f.create_dataset("Grid/CoordsI", data=np.array([(i + 1) * PDX for i in range(PNI)], dtype="f4"))
    f.create_dataset("Grid/CoordsJ", data=np.array([(j + 1) * PDY for j in range(PNJ)], dtype="f4"))
with orvid_file("parent_sol.h5") as f:
    dataset(f, "Simulation/Water_Elevation", "DATASET SCALAR",
            [[eta(xc[c % PNI], t * 3600.0) for c in range(PNI * PNJ)] for t in times])
    dataset(f, "Simulation/Current_Velocity", "DATASET VECTOR",
            [[[vel(xc[c % PNI], t * 3600.0), 0.0] for c in range(PNI * PNJ)] for t in times])
with open("parent.zfcards", "w") as f:
    f.write("! The parent of examples/nested: its grid and solution files are made by make_nested.py.\n"
            "GRID_FILE                    \"parent_grid.h5\"\n"
            "GRID_CELL_TYPES              \"Grid/CellTypes\"\n"
            "STARTING_DATE_TIME           2016-03-01 00:00:00\n")


def e(v):
    return f"{v:13.4E}"


lines = ["GRID_TYPE                REGULAR", "GRID_VERSION              1.0", "GRID_MODIFICATION_NUMBER       0",
         "GRID_ANGLE           " + e(0.0) + " 'deg'", "GRID_ORIGIN_X        " + e(25000.0) + " 'm'",
         "GRID_ORIGIN_Y        " + e(0.0) + " 'm'", f"GRID_NUMBER_CELLS_X  {CNI:6d}", f"GRID_NUMBER_CELLS_Y  {CNJ:6d}",
         "GRID_RESOLUTION_X    " + e(CDX) + " m", "GRID_RESOLUTION_Y    " + e(CDX) + " m", "GRID_DEPTHS_BEGIN"]
lines += [e(H)] * (CNI * CNJ)
lines += ["GRID_DEPTHS_END", "GRID_ACTIVITY_BEGIN"] + [f"{1:5d}"] * (CNI * CNJ) + ["GRID_ACTIVITY_END"]
with open("child.cart", "w") as f:
    f.write("\n".join(lines) + "\n")
with open("child.bid", "w") as f:
    f.write("1\n" + f"{CNJ} !# of cells\n" + " ".join(str(1 + j * CNI) for j in range(CNJ)) + "\n")
