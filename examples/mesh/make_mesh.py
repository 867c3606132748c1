#!/usr/bin/python3
"""Writes channel.2dm: a channel 300 m long (x) and 200 m wide (y) on a mesh of 50 m squares in its western
half and triangles (each square split along a diagonal, the diagonals alternating) in its eastern half.
The bed deepens from 2 m in the west to 5 m in the east. Two node strings: the west end (1) and the east
end (2) of the channel, for open boundaries."""

NX, NY, D = 6, 4, 50.0  # squares along x and y
QUAD_COLUMNS = 3
DEPTH_WEST, DEPTH_EAST = 2.0, 5.0


def node(i, j):  # node id of grid point (i, j), i = 0..NX, j = 0..NY, numbered row by row
    return j * (NX + 1) + i + 1


lines = ["MESH2D", 'MESHNAME "channel"', "NUM_MATERIALS_PER_ELEM 1"]
elem = 0
for j in range(NY):
    for i in range(NX):
        a, b, c, d = node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1)
        if i < QUAD_COLUMNS:
            elem += 1
            lines.append(f"E4Q {elem:5d} {a:5d} {b:5d} {c:5d} {d:5d}     1")
        elif (i + j) % 2 == 0:
            elem += 1
            lines.append(f"E3T {elem:5d} {a:5d} {b:5d} {c:5d}     1")
            elem += 1
            lines.append(f"E3T {elem:5d} {a:5d} {c:5d} {d:5d}     1")
        else:
            elem += 1
            lines.append(f"E3T {elem:5d} {a:5d} {b:5d} {d:5d}     1")
            elem += 1
            lines.append(f"E3T {elem:5d} {b:5d} {c:5d} {d:5d}     1")
length = NX * D
for j in range(NY + 1):
    for i in range(NX + 1):
        x, y = i * D, j * D
        depth = DEPTH_WEST + (DEPTH_EAST - DEPTH_WEST) * x / length
        lines.append(f"ND {node(i, j):5d} {x:12.3f} {y:12.3f} {depth:8.3f}")


def node_string(ids, sid):
    out = []
    ids = ids[:-1] + [-ids[-1]]
    for k in range(0, len(ids), 10):
        chunk = " ".join(f"{v:5d}" for v in ids[k:k + 10])
        out.append(f"NS {chunk}" + (f" {sid}" if k + 10 >= len(ids) else ""))
    return out


lines += node_string([node(0, j) for j in range(NY + 1)], 1)
lines += node_string([node(NX, j) for j in range(NY, -1, -1)], 2)
lines.append('BEGPARAMDEF')
lines.append('ENDPARAMDEF')

with open("channel.2dm", "w") as f:
    f.write("\n".join(lines) + "\n")
