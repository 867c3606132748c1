#!/usr/bin/python3
"""Writes the explicit inlet example's inputs: explicit_inlet.cart, a channel of 100 by 10 cells of 50 m whose
bed falls from 2 m depth at its head (west) to 6 m at its mouth (east), with a pond of 6 by 3 cells north of
it behind a bank (an inactive row); explicit_inlet.bid, the two cell strings (1 the river at the head, 2 the
sea at the mouth); river.xys, the river flow (m^3/s for the string) over the run."""

NI, NJ, DX = 100, 14, 50.0
CHANNEL = 10          # rows 1..10 are the channel, row 11 the bank, rows 12..14 the pond
POND = range(41, 47)  # the pond's columns
DEPTH_HEAD, DEPTH_MOUTH, DEPTH_POND = 2.0, 6.0, 1.5


def e(v):
    return f"{v:13.4E}"


def active(i, j):
    return j <= CHANNEL or (j > CHANNEL + 1 and i in POND)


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
for j in range(1, NJ + 1):
    for i in range(1, NI + 1):
        xc = (i - 0.5) * DX
        d = DEPTH_HEAD + (DEPTH_MOUTH - DEPTH_HEAD) * xc / length if j <= CHANNEL else DEPTH_POND
        lines.append(e(d))
lines.append("GRID_DEPTHS_END")
lines.append("GRID_ACTIVITY_BEGIN")
lines += [f"{1 if active(i, j) else 0:5d}" for j in range(1, NJ + 1) for i in range(1, NI + 1)]
lines.append("GRID_ACTIVITY_END")
with open("explicit_inlet.cart", "w") as f:
    f.write("\n".join(lines) + "\n")

# Grid-file cell ids run along x first: cell (i, j) is i + (j - 1) NI.
head = [1 + j * NI for j in range(CHANNEL)]
mouth = [NI + j * NI for j in range(CHANNEL)]
with open("explicit_inlet.bid", "w") as f:
    f.write("2\n")
    for cells in (head, mouth):
        f.write(f"{len(cells)} !# of cells\n" + " ".join(str(c) for c in cells) + "\n")

# River: 20 m^3/s rising to 60 m^3/s and back over the run.
times = [0.0, 4.0, 8.0, 12.0]
flows = [20.0, 20.0, 60.0, 20.0]
with open("river.xys", "w") as f:
    f.write(f"XY 1 {len(times)} river\n")
    for t, q in zip(times, flows):
        f.write(f"{t:.2f} {q:.2f}\n")
