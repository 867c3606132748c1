#!/usr/bin/python3
"""Writes basin.cart: a closed rectangular basin of 64 by 40 cells of 25 m whose bed slopes from 1 m depth
at the west wall to 8 m at the east wall. The layout is the one the model writes for its "_grid.cart"
copies; the grid's edges are walls."""

NI, NJ, DX = 64, 40, 25.0
DEPTH_WEST, DEPTH_EAST = 1.0, 8.0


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
        lines.append(e(DEPTH_WEST + (DEPTH_EAST - DEPTH_WEST) * xc / length))
lines.append("GRID_DEPTHS_END")
lines.append("GRID_ACTIVITY_BEGIN")
lines += [f"{1:5d}"] * (NI * NJ)
lines.append("GRID_ACTIVITY_END")

with open("basin.cart", "w") as f:
    f.write("\n".join(lines) + "\n")
