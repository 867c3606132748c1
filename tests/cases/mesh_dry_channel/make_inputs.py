#!/usr/bin/python3
"""Writes the dry mesh channel into the current folder: channel.2dm, a channel LENGTH m long (x) and
WIDTH m wide of right triangles (squares of D m, each split along a diagonal, the diagonals alternating),
its bed rising from 0 m at the mouth (east) to BED_HEAD m at the head (west); node string 1 along the head,
node string 2 along the mouth. channel.zfcards: no start level, so every cell starts dry (the level 0 m is
at or below the bed); a steady inflow of Q m^3/s through string 1 without a direction, the level LEVEL m
held at string 2; HOURS h of DT s steps after a ramp of RAMP_H h, levels and velocities every OUT_H h, with
the thread count of argument 1."""
import sys

LENGTH, WIDTH, D = 600.0, 100.0, 20.0
NX, NY = int(LENGTH / D), int(WIDTH / D)
BED_HEAD, LEVEL, Q = 0.5, 2.6, 50.0
DT, HOURS, OUT_H, RAMP_H = 10.0, 2.0, 0.25, 0.1


def node(i, j):
    """Node id of grid point (i, j), i = 0..NX, j = 0..NY, numbered row by row."""
    return j * (NX + 1) + i + 1


def bed(x):
    return BED_HEAD * (LENGTH - x) / LENGTH


def mesh_lines():
    lines = ["MESH2D", 'MESHNAME "dry_channel"', "NUM_MATERIALS_PER_ELEM 1"]
    elem = 0
    for j in range(NY):
        for i in range(NX):
            a, b, c, d = node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1)
            halves = [(a, b, d), (b, c, d)] if (i + j) % 2 == 0 else [(a, b, c), (a, c, d)]
            for t in halves:
                elem += 1
                lines.append(f"E3T {elem:5d} {t[0]:5d} {t[1]:5d} {t[2]:5d}     1")
    for j in range(NY + 1):
        for i in range(NX + 1):
            x, y = i * D, j * D
            lines.append(f"ND {node(i, j):5d} {x:12.3f} {y:12.3f} {-bed(x):8.3f}")

    def node_string(ids, sid):
        ids = ids[:-1] + [-ids[-1]]
        out = []
        for k in range(0, len(ids), 10):
            chunk = " ".join(f"{v:5d}" for v in ids[k:k + 10])
            out.append(f"NS {chunk}" + (f" {sid}" if k + 10 >= len(ids) else ""))
        return out

    lines += node_string([node(0, j) for j in range(NY + 1)], 1)
    lines += node_string([node(NX, j) for j in range(NY, -1, -1)], 2)
    return lines


if __name__ == "__main__":
    threads = sys.argv[1]
    with open("channel.2dm", "w") as f:
        f.write("\n".join(mesh_lines()) + "\n")
    cards = [
        'GRID_FILE                    "channel.2dm"',
        f"HYDRO_TIMESTEP               {DT} sec",
        f"DURATION_RUN                 {HOURS} hrs",
        f"DURATION_RAMP                {RAMP_H} hrs",
        "BOUNDARY_BEGIN", '  NODESTRING                 "channel.2dm" 1', "  FLUX_BEGIN",
        f"    FLUX_VALUE               {Q}", "    FLUX_UNITS               m^3/s/boundary", "  FLUX_END",
        "BOUNDARY_END",
        "BOUNDARY_BEGIN", '  NODESTRING                 "channel.2dm" 2', "  WSE_BEGIN",
        f"    WSE_VALUE                {LEVEL}", "  WSE_END", "BOUNDARY_END",
        f"NUM_THREADS                  {threads}",
        f"TIME_LIST_1                  1 0 {HOURS} {OUT_H} hrs",
        "WSE_OUT_TIMES_LIST           1",
        "VEL_OUT_TIMES_LIST           1",
        "END_PARAMETERS",
    ]
    with open("channel.zfcards", "w") as f:
        f.write("\n".join(cards) + "\n")
