#!/usr/bin/python3
"""Writes the dredging example into the current folder: a closed basin of 60 by 24 cells of 20 m whose bed
deepens from 1 m in the west to 7 m in the east, with a shoaled navigation channel along rows 11 to 14 and
a berth pocket in the north-west; the ORVID file dredge.h5 holding the dredge depths of both sources and
the cells of the three placement areas; and the grid file channel.cart.

The functions write_grid, orvid_file and area_dataset are used by tests/cases/dredge_channel as well."""
import h5py
import numpy as np

NI, NJ, DX = 60, 24, 20.0
NV = -999.0


def e(v):
    return f"{v:13.4E}"


def write_grid(name, ni, nj, dx, depth):
    """An ASCII Cartesian grid of ni x nj square cells of side dx; depth(i, j) in m, 1-based, all active."""
    lines = ["GRID_TYPE                REGULAR", "GRID_VERSION              1.0", "GRID_MODIFICATION_NUMBER       0",
             "GRID_ANGLE           " + e(0.0) + " 'deg'", "GRID_ORIGIN_X        " + e(0.0) + " 'm'",
             "GRID_ORIGIN_Y        " + e(0.0) + " 'm'", f"GRID_NUMBER_CELLS_X  {ni:6d}", f"GRID_NUMBER_CELLS_Y  {nj:6d}",
             "GRID_RESOLUTION_X    " + e(dx) + " m", "GRID_RESOLUTION_Y    " + e(dx) + " m", "GRID_DEPTHS_BEGIN"]
    lines += [e(depth(i, j)) for j in range(1, nj + 1) for i in range(1, ni + 1)]
    lines += ["GRID_DEPTHS_END", "GRID_ACTIVITY_BEGIN"] + ["    1"] * (ni * nj) + ["GRID_ACTIVITY_END"]
    with open(name, "w") as f:
        f.write("\n".join(lines) + "\n")


def orvid_file(name):
    """A new ORVID file, open for writing."""
    f = h5py.File(name, "w")
    f.create_dataset("File Type", data=np.array([b"Orvid"], dtype="S6"))
    f.create_dataset("File Version", data=np.array([1.0], dtype="f4"))
    return f


def area_dataset(f, path, ni, nj, value):
    """A scalar dataset of one step: value(i, j) per grid-file cell, -999 (outside) where it gives None."""
    v = np.array([[NV if value(i, j) is None else value(i, j)
                   for j in range(1, nj + 1) for i in range(1, ni + 1)]], dtype="f4")
    g = f.create_group(path)
    g.attrs["Grouptype"] = np.bytes_("DATASET SCALAR")
    g.attrs["TimeUnits"] = np.bytes_("Hours")
    g.create_dataset("Times", data=np.array([0.0], dtype="f8"))
    g.create_dataset("Values", data=v)
    g.create_dataset("Mins", data=v.min(axis=1))
    g.create_dataset("Maxs", data=v.max(axis=1))


def depth(i, j):
    """The bed: 1 m in the west to 7 m in the east; the channel (rows 11 to 14) 1 m deeper, a shoal of
    2.5 m across it at columns 30 to 36."""
    d = 1.0 + 6.0 * (i - 0.5) / NI
    if 11 <= j <= 14:
        d = 2.5 if 30 <= i <= 36 else d + 1.0
    return d


def main():
    write_grid("channel.cart", NI, NJ, DX, depth)
    with orvid_file("dredge.h5") as f:
        # The channel is kept at 5 m from column 20 east; the berth pocket (columns 4 to 9, rows 19 to 22)
        # is dug to 4 m.
        area_dataset(f, "Dredge/Channel", NI, NJ, lambda i, j: 5.0 if 11 <= j <= 14 and i >= 20 else None)
        area_dataset(f, "Dredge/Berth", NI, NJ, lambda i, j: 4.0 if 4 <= i <= 9 and 19 <= j <= 22 else None)
        # Placement: an offshore site in the south-east, a nearshore berm beside the berth, and a site
        # north-east of it for what the berm cannot take.
        area_dataset(f, "Place/Offshore", NI, NJ, lambda i, j: 1.0 if 48 <= i <= 57 and 2 <= j <= 7 else None)
        area_dataset(f, "Place/Berm", NI, NJ, lambda i, j: 1.0 if 12 <= i <= 14 and 19 <= j <= 22 else None)
        area_dataset(f, "Place/North", NI, NJ, lambda i, j: 1.0 if 40 <= i <= 49 and 19 <= j <= 22 else None)


if __name__ == "__main__":
    main()
