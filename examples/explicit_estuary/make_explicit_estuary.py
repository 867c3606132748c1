#!/usr/bin/python3
"""Writes the explicit estuary example's inputs: explicit_estuary.cart, a channel of 80 by 4 cells of 50 m
whose sandy bed falls from 2 m depth at its head (west) to 5 m at its mouth (east); estuary_bid.h5, an ORVID
boundary-ID file with the two cell strings and their series beside their cells (group "River": a river of
200 m^3/s a cell at 0 ppt; group "Sea": the sea at 30 ppt, its level given by constituents on the control file)."""
import h5py
import numpy as np

NI, NJ, DX = 80, 4, 50.0
DEPTH_HEAD, DEPTH_MOUTH = 2.0, 5.0
HOURS = 12


def e(v):
    return f"{v:13.4E}"


def f4(values):
    return np.array(values, dtype="f4")


lines = [
    "GRID_TYPE                REGULAR",
    "GRID_VERSION              1.0",
    "GRID_MODIFICATION_NUMBER       0",
    "GRID_ANGLE           " + e(0.0) + " 'deg'",
    "GRID_ORIGIN_X        " + e(0.0) + " 'm'",
    "GRID_ORIGIN_Y        " + e(0.0) + " 'm'",
    f"GRID_NUMBER_CELLS_X  {NI:6d}",
    f"GRID_NUMBER_CELLS_Y  {NJ:6d}",
    "GRID_RESOLUTION_X    " + e(DX) + " m",
    "GRID_RESOLUTION_Y    " + e(DX) + " m",
    "GRID_DEPTHS_BEGIN",
]
length = NI * DX
for j in range(NJ):
    for i in range(NI):
        xc = (i + 0.5) * DX
        lines.append(e(DEPTH_HEAD + (DEPTH_MOUTH - DEPTH_HEAD) * xc / length))
lines.append("GRID_DEPTHS_END")
lines.append("GRID_ACTIVITY_BEGIN")
lines += [f"{1:5d}"] * (NI * NJ)
lines.append("GRID_ACTIVITY_END")
with open("explicit_estuary.cart", "w") as f:
    f.write("\n".join(lines) + "\n")

# Grid-file cell ids run along x first: cell (i, j) is i + (j - 1) NI.
with h5py.File("estuary_bid.h5", "w") as f:
    f.create_dataset("File Type", data=np.array([b"Orvid"], dtype="S6"))
    f.create_dataset("File Version", data=np.array([1.0], dtype="f4"))
    river = f.create_group("River")
    river.create_dataset("Cells", data=np.array([1 + j * NI for j in range(NJ)], dtype="i4"))
    river.create_dataset("Times", data=f4([0.0, HOURS]))
    river.create_dataset("Flow", data=f4([200.0, 200.0]))
    river.create_dataset("Sal_Times", data=f4([0.0, HOURS]))
    river.create_dataset("Salinity", data=f4([0.0, 0.0]))
    sea = f.create_group("Sea")
    sea.create_dataset("Cells", data=np.array([NI + j * NI for j in range(NJ)], dtype="i4"))
    sea.create_dataset("Sal_Times", data=f4([0.0, HOURS]))
    sea.create_dataset("Salinity", data=f4([30.0, 30.0]))
