#!/usr/bin/python3
"""Writes the estuary example's inputs: estuary.cart, a straight channel of 60 by 6 cells of 200 m whose bed
falls from 2 m depth at its head (west) to 8 m at its mouth (east); estuary.bid, the two cell strings (1 the
river at the head, 2 the sea at the mouth); river.xys, the river flow (m^3/s for the string) over two days;
and sea.xys, the sea level at the mouth, a semidiurnal tide of 0.5 m every 30 minutes for two days."""
import math

NI, NJ, DX = 60, 6, 200.0
DEPTH_HEAD, DEPTH_MOUTH = 2.0, 8.0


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
with open("estuary.cart", "w") as f:
    f.write("\n".join(lines) + "\n")

# Grid-file cell ids run along x first: cell (i, j) is i + (j - 1) NI.
head = [1 + j * NI for j in range(NJ)]
mouth = [NI + j * NI for j in range(NJ)]
with open("estuary.bid", "w") as f:
    f.write("2\n")
    for cells in (head, mouth):
        f.write(f"{len(cells)} !# of cells\n" + " ".join(str(c) for c in cells) + "\n")

# River: 40 m^3/s rising to a 120 m^3/s flood on the second day.
times = [0.0, 12.0, 24.0, 30.0, 36.0, 48.0]
flows = [40.0, 40.0, 40.0, 120.0, 80.0, 40.0]
with open("river.xys", "w") as f:
    f.write(f"XY 1 {len(times)} river\n")
    for t, q in zip(times, flows):
        f.write(f"{t:.2f} {q:.2f}\n")

n = 2 * 48 + 1
with open("sea.xys", "w") as f:
    f.write(f"XY 2 {n} sea\n")
    for k in range(n):
        t = 0.5 * k
        f.write(f"{t:.2f} {0.5 * math.cos(2.0 * math.pi * t / 12.42):.4f}\n")
