#!/usr/bin/python3
"""Writes the inputs of the salty beach case into the current folder: beach.cart, a channel of 30 by 3
cells of 20 m whose bed rises from -2 m at the sea (east) to +1 m at the land (west); beach_bid.h5, the
sea string at the east edge with a 0.6 m semidiurnal tide and sea water of 30 ppt; and beach.zfcards, 12 h
of 60 s steps from still water at level 0 and 30 ppt everywhere, salinity listed every half hour, at the
thread count given as argument 1."""
import math
import sys

import h5py
import numpy as np

NI, NJ, DX = 30, 3, 20.0
BED_SEA, BED_LAND = -2.0, 1.0
SAL = 30.0
HOURS = 12


def e(v):
    return f"{v:13.4E}"


def write_grid():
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
    for _ in range(NJ):
        for i in range(NI):
            bed = BED_LAND + (BED_SEA - BED_LAND) * (i + 0.5) / NI
            lines.append(e(-bed))
    lines += ["GRID_DEPTHS_END", "GRID_ACTIVITY_BEGIN"] + ["    1"] * (NI * NJ) + ["GRID_ACTIVITY_END"]
    with open("beach.cart", "w") as f:
        f.write("\n".join(lines) + "\n")


def write_bid():
    with h5py.File("beach_bid.h5", "w") as f:
        f.create_dataset("File Type", data=np.array([b"Orvid"], dtype="S6"))
        f.create_dataset("File Version", data=np.array([1.0], dtype="f4"))
        g = f.create_group("Sea")
        g.create_dataset("Cells", data=np.array([NI + j * NI for j in range(NJ)], dtype="i4"))
        times = np.arange(0.0, HOURS + 0.25, 0.25, dtype="f4")
        g.create_dataset("Times", data=times)
        g.create_dataset("WaterLevel", data=(0.6 * np.sin(2.0 * math.pi * times / 12.42)).astype("f4"))
        g.create_dataset("Sal_Times", data=np.array([0.0, HOURS], dtype="f4"))
        g.create_dataset("Salinity", data=np.array([SAL, SAL], dtype="f4"))


def write_cards(threads):
    with open("beach.zfcards", "w") as f:
        f.write(f"""GRID_FILE                    "beach.cart"
HYDRO_TIMESTEP               60.0 sec
DURATION_RUN                 {HOURS}.0 hrs
DURATION_RAMP                1.0 hrs
DRYING_DEPTH                 0.05 m
HDRIVER_CELLSTRING           "beach_bid.h5" "Sea"
CALC_SALINITY                ON
SALINITY_IC                  {SAL}
NUM_THREADS                  {threads}
TIME_LIST_1                  1 0 {HOURS} 0.5
WSE_OUT_TIMES_LIST           1
SALT_OUT_TIMES_LIST          1
END_PARAMETERS
""")


if __name__ == "__main__":
    write_grid()
    write_bid()
    write_cards(sys.argv[1])
