#!/usr/bin/python3
"""Writes explicit_basin.cart, speed.xys and dir.xys: a closed basin of 60 by 20 cells of 50 m whose bed
slopes from 0.3 m above the zero level at the west wall (a dry beach) to 6 m below it at the east wall,
under a wind that rises from calm to 12 m/s from the east-north-east over two hours and then holds."""

NI, NJ, DX = 60, 20, 50.0


def e(v):
    return f"{v:13.4E}"


def depth(i):
    """Depth (m below the zero level) of column i (1-based), linear from -0.3 m to 6 m."""
    return -0.3 + 6.3 * (i - 0.5) / NI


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
lines += [e(depth(i)) for _ in range(NJ) for i in range(1, NI + 1)]
lines.append("GRID_DEPTHS_END")
lines.append("GRID_ACTIVITY_BEGIN")
lines += [f"{1:5d}"] * (NI * NJ)
lines.append("GRID_ACTIVITY_END")

with open("explicit_basin.cart", "w") as f:
    f.write("\n".join(lines) + "\n")
# Speed rising over two hours, then steady; direction from the east-north-east throughout.
with open("speed.xys", "w") as f:
    f.write("XYS 1 3\n0.0 0.0\n2.0 12.0\n100.0 12.0\n")
with open("dir.xys", "w") as f:
    f.write("XYS 2 3\n0.0 70.0\n2.0 70.0\n100.0 70.0\n")
