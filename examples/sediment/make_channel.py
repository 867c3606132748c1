#!/usr/bin/python3
"""Writes the sediment example's inputs: channel.cart, a straight channel of 100 by 4 cells of 20 m (2 km by
80 m) whose bed falls from 2 m depth at its head (west) to 3 m at its mouth (east); channel.bid, the two cell
strings (1 the river at the head, 2 the sea at the mouth); river.xys, a steady river flow of 100 m^3/s;
sea.xys, a still sea level at the mouth; hard.h5, a hard bottom at the bed under columns 41 to 50 (a
rock sill 200 m long across the channel), none elsewhere; and inflow.h5, the sediment load of the river as an
inflow series at the head cells."""
import h5py
import numpy as np

NI, NJ, DX = 100, 4, 20.0
DEPTH_HEAD, DEPTH_MOUTH = 2.0, 3.0


def e(v):
    return f"{v:13.4E}"


lines = ["GRID_TYPE                REGULAR", "GRID_VERSION              1.0", "GRID_MODIFICATION_NUMBER       0",
         "GRID_ANGLE           " + e(0.0) + " 'deg'", "GRID_ORIGIN_X        " + e(0.0) + " 'm'",
         "GRID_ORIGIN_Y        " + e(0.0) + " 'm'", f"GRID_NUMBER_CELLS_X  {NI:6d}", f"GRID_NUMBER_CELLS_Y  {NJ:6d}",
         "GRID_RESOLUTION_X    " + e(DX) + " m", "GRID_RESOLUTION_Y    " + e(DX) + " m", "GRID_DEPTHS_BEGIN"]
length = NI * DX
lines += [e(DEPTH_HEAD + (DEPTH_MOUTH - DEPTH_HEAD) * (i + 0.5) * DX / length) for j in range(NJ) for i in range(NI)]
lines += ["GRID_DEPTHS_END", "GRID_ACTIVITY_BEGIN"] + [f"{1:5d}"] * (NI * NJ) + ["GRID_ACTIVITY_END"]
with open("channel.cart", "w") as f:
    f.write("\n".join(lines) + "\n")
# Grid-file cell ids run along x first: cell (i, j) is i + (j - 1) NI.
head = [1 + j * NI for j in range(NJ)]
mouth = [NI + j * NI for j in range(NJ)]
with open("channel.bid", "w") as f:
    f.write("2\n")
    for cells in (head, mouth):
        f.write(f"{len(cells)} !# of cells\n" + " ".join(str(c) for c in cells) + "\n")
with open("river.xys", "w") as f:
    f.write("XY 1 2 river\n0.00 100.00\n100.00 100.00\n")
with open("sea.xys", "w") as f:
    f.write("XY 2 2 sea\n0.00 0.0000\n100.00 0.0000\n")

# The hard bottom as depths below the datum by grid-file cell, -999 where there is none.
depths = [DEPTH_HEAD + (DEPTH_MOUTH - DEPTH_HEAD) * (i + 0.5) * DX / length for j in range(NJ) for i in range(NI)]
hard = np.array([d if 40 <= c % NI < 50 else -999.0 for c, d in enumerate(depths)], dtype="f4")
with h5py.File("hard.h5", "w") as f:
    f.create_dataset("File Type", data=np.array([b"Orvid"], dtype="S6"))
    f.create_dataset("File Version", data=np.array([1.0], dtype="f4"))
    g = f.create_group("Channel/Hard_Bottom")
    g.attrs["Grouptype"] = np.bytes_("DATASET SCALAR")
    g.attrs["TimeUnits"] = np.bytes_("Hours")
    g.create_dataset("Times", data=np.array([0.0], dtype="f8"))
    g.create_dataset("Values", data=hard.reshape(1, -1))
    g.create_dataset("Mins", data=np.array([hard.min()], dtype="f4"))
    g.create_dataset("Maxs", data=np.array([hard.max()], dtype="f4"))

# The river's sediment load as an inflow series beside the head cells: 19.2 kg/s, the load the river
# carries at the capacity of the head cells (measured with channel.zfcards at 6 h), steady.
RIVER_LOAD = 19.2
with h5py.File("inflow.h5", "w") as f:
    f.create_dataset("File Type", data=np.array([b"Orvid"], dtype="S6"))
    f.create_dataset("File Version", data=np.array([1.0], dtype="f4"))
    g = f.create_group("River/Sediment")
    g.create_dataset("Cells", data=np.array(head, dtype="i4"))
    g.create_dataset("Sed_Times", data=np.array([0.0, 100.0], dtype="f4"))
    g.create_dataset("Sediment", data=np.array([RIVER_LOAD, RIVER_LOAD], dtype="f4"))
