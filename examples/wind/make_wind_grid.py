#!/usr/bin/python3
"""Writes wind.cart, speed.xys and dir.xys: a closed basin of 100 by 5 cells of 100 m, 5 m deep
everywhere, under a steady 10 m/s wind from the west (270 degrees) given as one-point curves. The grid's
edges are walls."""

NI, NJ, DX, DEPTH = 100, 5, 100.0, 5.0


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
lines += [e(DEPTH)] * (NI * NJ)
lines.append("GRID_DEPTHS_END")
lines.append("GRID_ACTIVITY_BEGIN")
lines += [f"{1:5d}"] * (NI * NJ)
lines.append("GRID_ACTIVITY_END")

with open("wind.cart", "w") as f:
    f.write("\n".join(lines) + "\n")
# One point holds for the whole run: time 0 h, speed 10 m/s, from 270 degrees.
with open("speed.xys", "w") as f:
    f.write("XYS 1 1\n0.0 10.0\n")
with open("dir.xys", "w") as f:
    f.write("XYS 2 1\n0.0 270.0\n")
