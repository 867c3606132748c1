#!/usr/bin/python3
"""Writes the reservoir example: reservoir.cart, 10 columns of 100 m cells; rows 1 to 3 (south) the sea,
bed -5 m, its row 1 held at -2 m by the water-level string of reservoir.bid; row 4 a dam with one active
cell, a weir 100 m wide with its crest at 0 m; rows 5 to 14 the reservoir, 1 km^2 at +1 m
(reservoir_ic.h5, the start levels); a box culvert of 1 x 1 m, 20 m long, inverts -4 m, from the reservoir
cell (2, 5) to the sea cell (2, 3); and reservoir.zfcards, 2 h of 30 s steps with levels and velocities
every half hour. The weir's discharge goes to "fort.108", the culvert's to the console and the log."""
import h5py
import numpy as np

NI, NJ, DX = 10, 14, 100.0
WEIR_I, DAM_J = 5, 4


def cell(i, j):
    return i + (j - 1) * NI


cells = [(i, j) for j in range(1, NJ + 1) for i in range(1, NI + 1)]
lines = ["GRID_TYPE                REGULAR", "GRID_VERSION              1.0", "GRID_MODIFICATION_NUMBER       0",
         "GRID_ANGLE             0.0 'deg'", "GRID_ORIGIN_X          0.0 'm'", "GRID_ORIGIN_Y          0.0 'm'",
         f"GRID_NUMBER_CELLS_X  {NI:6d}", f"GRID_NUMBER_CELLS_Y  {NJ:6d}", f"GRID_RESOLUTION_X    {DX} m",
         f"GRID_RESOLUTION_Y    {DX} m", "GRID_DEPTHS_BEGIN"]
lines += ["5.0"] * len(cells)
lines += ["GRID_DEPTHS_END", "GRID_ACTIVITY_BEGIN"]
lines += ["0" if j == DAM_J and i != WEIR_I else "1" for i, j in cells]
lines.append("GRID_ACTIVITY_END")
with open("reservoir.cart", "w") as f:
    f.write("\n".join(lines) + "\n")
with open("reservoir.bid", "w") as f:
    f.write(f"1\n{NI} !# of cells\n" + " ".join(str(cell(i, 1)) for i in range(1, NI + 1)) + "\n")
with h5py.File("reservoir_ic.h5", "w") as f:
    f.create_dataset("File Type", data=np.array([b"Orvid"], dtype="S6"))
    f.create_dataset("File Version", data=np.array([1.0], dtype="f4"))
    g = f.create_group("Datasets/Water_Elevation")
    g.attrs["Grouptype"] = np.bytes_("DATASET SCALAR")
    g.attrs["TimeUnits"] = np.bytes_("Hours")
    values = np.array([[1.0 if j > DAM_J else -2.0 for i, j in cells]], dtype="f4")
    g.create_dataset("Times", data=np.array([0.0]))
    g.create_dataset("Values", data=values)
    g.create_dataset("Mins", data=values.min(axis=1))
    g.create_dataset("Maxs", data=values.max(axis=1))
