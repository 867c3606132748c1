#!/usr/bin/python3
"""Writes one row's inputs of the kept_or_named case into the current folder (argument: the row).

  cut    a sea (columns 1 to 7, 3 m deep) held at +0.5 m on its west edge after a half-hour ramp; a
         barrier of land (columns 8 to 10, inactive) with a cut one cell wide in row 5, whose middle cell
         is a method-1 tide gate, always open, sea side west; behind it a lagoon (columns 11 to 15, 2 m)
         and, beyond a column of land, a lake (columns 17 to 20, 2 m) that nothing joins. 20 by 9 cells of
         50 m, one hour of 30 s steps. Argument 2 "on": ONE_CELL_WIDE_CHANNELS ON.
  mesh   two closed basins of one mesh of 50 m squares: a channel of 6 by 4 squares held at +0.5 m on its
         west edge, and east of it, apart, a pond of 2 by 2 squares, both 2 m deep; a box culvert from the
         channel's first element to the pond's first. Three hours of 60 s steps."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

NI, NJ, DX = 20, 9, 50.0
J_CUT, GATE_I = 5, 9


def cell(i, j):
    return i + (j - 1) * NI


def cut(narrow):
    def active(i, j):
        if 8 <= i <= 10:
            return j == J_CUT
        return i != 16

    caseinputs.write_cart("case.cart", NI, NJ, DX, DX, lambda i, j: 3.0 if i <= 10 else 2.0, active)
    caseinputs.write_bid("case.bid", [[cell(1, j) for j in range(1, NJ + 1)]])
    cards = [
        'GRID_FILE                    "case.cart"',
        "HYDRO_TIMESTEP               30.0 sec",
        "DURATION_RUN                 1.0 hrs",
        "DURATION_RAMP                0.5 hrs",
        "STARTING_DATE_TIME           2016-03-01 00:00:00",
        "BOUNDARY_BEGIN", '  CELLSTRING                 "case.bid" 1', "  WSE_BEGIN",
        "    WSE_VALUE                0.5", "  WSE_END", "BOUNDARY_END",
        # one gate of one cell: pointer, cell, distribution, ORIENTATION 4 (sea west), coefficients,
        # opening, bottom, method 1
        f"TIDE_GATE                    1 1 {cell(GATE_I, J_CUT)} 1.0 4 0.6 0.6 2.0 -3.0 1",
        "TIDE_GATE_OPERATION_SCHEDULE 4 0",
    ]
    if narrow:
        cards.append("ONE_CELL_WIDE_CHANNELS       ON")
    cards.append("END_PARAMETERS")
    with open("case.zfcards", "w") as f:
        f.write("\n".join(cards) + "\n")


def mesh():
    d = 50.0
    nodes, elems = [], []

    def block(nx, ny, x0):
        first = len(nodes) + 1
        for j in range(ny + 1):
            for i in range(nx + 1):
                nodes.append((x0 + i * d, j * d))
        for j in range(ny):
            for i in range(nx):
                a = first + j * (nx + 1) + i
                elems.append((a, a + 1, a + nx + 2, a + nx + 1))
        return first

    west = block(6, 4, 0.0)
    pond_first_element = len(elems) + 1
    block(2, 2, 400.0)
    lines = ["MESH2D", 'MESHNAME "basins"', "NUM_MATERIALS_PER_ELEM 1"]
    lines += [f"E4Q {k} {a} {b} {c} {e} 1" for k, (a, b, c, e) in enumerate(elems, 1)]
    lines += [f"ND {k} {x:.3f} {y:.3f} 2.000" for k, (x, y) in enumerate(nodes, 1)]
    ids = [west + j * 7 for j in range(5)]
    lines.append("NS " + " ".join(str(v) for v in ids[:-1]) + f" {-ids[-1]} 1")
    with open("case.2dm", "w") as f:
        f.write("\n".join(lines) + "\n")
    cards = [
        "ZEFRIN_VERSION               5.0",
        'GRID_FILE                    "case.2dm"',
        "HYDRO_TIMESTEP               60.0 sec",
        "DURATION_RUN                 3.0 hrs",
        "DURATION_RAMP                0.5 hrs",
        "STARTING_DATE_TIME           2016-03-01 00:00:00",
        "BOUNDARY_BEGIN", '  NODESTRING                 "case.2dm" 1', "  WSE_BEGIN",
        "    WSE_VALUE                0.5", "  WSE_END", "BOUNDARY_END",
        # bay cell, sea cell, box, no flap, width, height, inverts, length, losses, Darcy, Manning, angles
        f"CULVERT                      1 1 {pond_first_element} 2 0 1.0 1.0 -2.0 -2.0 20.0 0.5 0.5 0.5 0.5 "
        "0.04 0.02 0.0 0.0",
        "TIME_LIST_1                  1 0 3 3 hrs",
        "WSE_OUT_TIMES_LIST           1",
        "END_PARAMETERS",
    ]
    with open("case.zfcards", "w") as f:
        f.write("\n".join(cards) + "\n")


if __name__ == "__main__":
    row = sys.argv[1]
    if row == "cut":
        cut(len(sys.argv) > 2 and sys.argv[2] == "on")
    elif row == "mesh":
        mesh()
    else:
        sys.exit(f"unknown row {row}")
