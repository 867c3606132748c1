#!/usr/bin/python3
"""Writes the salt estuary example's inputs: salt_estuary.cart, a straight channel of 40 by 4 cells of
100 m whose bed falls from 3 m depth at its head (west) to 6 m at its mouth (east); salt_bid.h5, an ORVID
boundary-ID file with the two cell strings and their series beside their cells (group "River": the flow
and a river of 0 ppt at 15 deg C, 20 m^3/s into each of the string's four cells, 80 m^3/s in all; group "Sea": a 0.3 m semidiurnal tide with sea water of 30 ppt at
20 deg C); and fort.41, the weather over the water for the heat exchange (hourly air temperature, dew
point, cloud cover and net solar radiation of a spring day)."""
import math

import h5py
import numpy as np

NI, NJ, DX = 40, 4, 100.0
DEPTH_HEAD, DEPTH_MOUTH = 3.0, 6.0
HOURS = 48


def e(v):
    return f"{v:13.4E}"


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
with open("salt_estuary.cart", "w") as f:
    f.write("\n".join(lines) + "\n")


def f4(values):
    return np.array(values, dtype="f4")


# Grid-file cell ids run along x first: cell (i, j) is i + (j - 1) NI.
with h5py.File("salt_bid.h5", "w") as f:
    f.create_dataset("File Type", data=np.array([b"Orvid"], dtype="S6"))
    f.create_dataset("File Version", data=np.array([1.0], dtype="f4"))
    times = f4(range(HOURS + 1))
    river = f.create_group("River")
    river.create_dataset("Cells", data=np.array([1 + j * NI for j in range(NJ)], dtype="i4"))
    river.create_dataset("Times", data=times)
    river.create_dataset("Flow", data=f4([20.0] * (HOURS + 1)))
    river.create_dataset("Sal_Times", data=f4([0.0, HOURS]))
    river.create_dataset("Salinity", data=f4([0.0, 0.0]))
    river.create_dataset("Temp_Times", data=f4([0.0, HOURS]))
    river.create_dataset("Temperature", data=f4([15.0, 15.0]))
    sea = f.create_group("Sea")
    sea.create_dataset("Cells", data=np.array([NI + j * NI for j in range(NJ)], dtype="i4"))
    tide = f4([0.3 * math.sin(2.0 * math.pi * t / 12.42) for t in range(HOURS + 1)])
    sea.create_dataset("Times", data=times)
    sea.create_dataset("WaterLevel", data=tide)
    sea.create_dataset("Sal_Times", data=f4([0.0, HOURS]))
    sea.create_dataset("Salinity", data=f4([30.0, 30.0]))
    sea.create_dataset("Temp_Times", data=f4([0.0, HOURS]))
    sea.create_dataset("Temperature", data=f4([20.0, 20.0]))

# Weather: air temperature 12 to 22 deg C, dew point 9 deg C, a cloudy afternoon, sunshine by day.
with open("fort.41", "w") as f:
    f.write(f"{HOURS + 1}\n")
    for t in range(HOURS + 1):
        hour = t % 24
        day = max(0.0, math.sin(math.pi * (hour - 6) / 12.0)) if 6 <= hour <= 18 else 0.0
        air = 17.0 - 5.0 * math.cos(2.0 * math.pi * (hour - 3) / 24.0)
        cloud = 0.6 if 13 <= hour <= 17 else 0.2
        f.write(f"{t:.1f} {air:.2f} 9.00 {cloud:.2f} {600.0 * day * (1.0 - 0.65 * cloud):.1f}\n")
