#!/usr/bin/python3
"""Writes inlet.cart and inlet.bid: a lagoon behind a barrier island with one inlet, open to the sea on the
east. 40 by 24 cells of 50 m: the sea (columns 29-40) deepens from 6 m to 12 m eastward, the barrier
(columns 27-28) is land except the inlet (rows 11-14, 4 m deep), the lagoon (columns 1-26) is 2 m deep.
inlet.bid holds one string: the east edge, all 24 cells, south to north, by grid-file id."""

NI, NJ, DX = 40, 24, 50.0


def e(v):
    return f"{v:13.4E}"


def depth(i, j):  # 1-based column and row
    if i <= 26:
        return 2.0
    if i <= 28:
        return 4.0 if 11 <= j <= 14 else -999.0
    return 6.0 + 6.0 * (i - 29) / (NI - 29)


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
for j in range(1, NJ + 1):
    for i in range(1, NI + 1):
        lines.append(e(depth(i, j)))
lines.append("GRID_DEPTHS_END")
lines.append("GRID_ACTIVITY_BEGIN")
for j in range(1, NJ + 1):
    for i in range(1, NI + 1):
        lines.append(f"{0 if depth(i, j) < -900 else 1:5d}")
lines.append("GRID_ACTIVITY_END")
with open("inlet.cart", "w") as f:
    f.write("\n".join(lines) + "\n")

with open("inlet.bid", "w") as f:
    f.write(" 1    !# of cellstrings\n")
    f.write(f" {NJ:<5d}!# of cells in this cellstring\n")
    for j in range(1, NJ + 1):
        f.write(f" {NI + NI * (j - 1):<7d}\n")
