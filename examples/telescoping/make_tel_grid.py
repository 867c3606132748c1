#!/usr/bin/python3
"""Writes bay.tel: a bay of 8 by 5 cells of 40 m whose middle is refined into cells of 20 m (coarse columns 4
and 5, rows 2 to 4 become 4 by 6 fine cells). The north-west corner cell is land. The bed slopes from 1 m
depth at the west edge to 6 m at the east edge. Neighbours are found from the cells' geometry, two per side
where a side borders two finer cells, in the file's column order: north (west half, east half), east (north
half, south half), south (east half, west half), west (south half, north half)."""

NI, NJ, D = 8, 5, 40.0
FINE_I, FINE_J = (4, 5), (2, 4)  # coarse columns and rows (1-based, inclusive) that are refined
LAND = {(1, 5)}
DEPTH_WEST, DEPTH_EAST = 1.0, 6.0

cells = []  # (x, y, dx, dy)
for j in range(1, NJ + 1):
    for i in range(1, NI + 1):
        x0, y0 = (i - 1) * D, (j - 1) * D
        if FINE_I[0] <= i <= FINE_I[1] and FINE_J[0] <= j <= FINE_J[1]:
            continue
        cells.append((x0 + D / 2, y0 + D / 2, D, D, (i, j) in LAND))
h = D / 2
for fj in range(2 * (FINE_J[0] - 1), 2 * FINE_J[1]):
    for fi in range(2 * (FINE_I[0] - 1), 2 * FINE_I[1]):
        cells.append((fi * h + h / 2, fj * h + h / 2, h, h, False))


def cell_at(px, py):
    for n, (x, y, dx, dy, _) in enumerate(cells, start=1):
        if abs(px - x) < dx / 2 and abs(py - y) < dy / 2:
            return n
    return 0


def side(c, a, b):
    """Neighbour entries of a side from two points just outside it (first half, second half)."""
    na, nb = cell_at(*a), cell_at(*b)
    return (na, 0) if na == nb else (na, nb)


eps = 1e-3
lines = ["bay with a refined middle", f"0.0 0.0 0.0 {len(cells)}"]
length = NI * D
for n, (x, y, dx, dy, land) in enumerate(cells, start=1):
    qx, qy = dx / 4, dy / 4
    north = side(n, (x - qx, y + dy / 2 + eps), (x + qx, y + dy / 2 + eps))
    east = side(n, (x + dx / 2 + eps, y + qy), (x + dx / 2 + eps, y - qy))
    south = side(n, (x + qx, y - dy / 2 - eps), (x - qx, y - dy / 2 - eps))
    west = side(n, (x - dx / 2 - eps, y - qy), (x - dx / 2 - eps, y + qy))
    depth = -999.0 if land else DEPTH_WEST + (DEPTH_EAST - DEPTH_WEST) * x / length
    nbs = " ".join(f"{v:4d}" for pair in (north, east, south, west) for v in pair)
    lines.append(f"{n:4d} {x:8.2f} {y:8.2f} {dx:6.2f} {dy:6.2f} {nbs} {depth:8.3f}")

with open("bay.tel", "w") as f:
    f.write("\n".join(lines) + "\n")
