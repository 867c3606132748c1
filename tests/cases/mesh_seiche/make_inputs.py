#!/usr/bin/python3
"""Writes the inputs of the seiche case into the current folder (arguments: the thread count, then the
grid kind): a closed basin 10 km long, 1 km wide and 10 m deep, its first mode started from a level
A cos(pi x / L) of 1 cm, on a grid of 40 cells along it:
  cart  an ASCII Cartesian grid of 40 by 4 squares of 250 m;
  quad  a mesh of the same squares;
  tri   a mesh of triangles, each square cut along a diagonal that turns from one square to the next
        (so the centres of two triangles lie off their common face's normal: a skewed mesh).
The start level is an ASCII initial-condition file (cell values on the grid, node values on a mesh);
5 s steps for three periods, no bed friction to speak of, no mixing, levels every second step."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

LENGTH, WIDTH, DEPTH, AMP = 10000.0, 1000.0, 10.0, 0.01
NI, NJ = 40, 4
DX, DY = LENGTH / NI, WIDTH / NJ
DT = 5.0
PERIOD = 2.0 * LENGTH / math.sqrt(9.81 * DEPTH)
STEPS = int(3 * PERIOD / DT)


def level(x):
    return AMP * math.cos(math.pi * x / LENGTH)


def write_mesh(kind):
    """The mesh file of `kind`; returns the nodes' x."""
    node = {}
    xs = []
    lines = ['MESH2D', 'MESHNAME "seiche"']
    for j in range(NJ + 1):
        for i in range(NI + 1):
            node[(i, j)] = len(xs) + 1
            xs.append(i * DX)
    elements = []
    for j in range(NJ):
        for i in range(NI):
            a, b, c, d = node[(i, j)], node[(i + 1, j)], node[(i + 1, j + 1)], node[(i, j + 1)]
            if kind == "quad":
                elements.append(("E4Q", (a, b, c, d)))
            elif (i + j) % 2 == 0:
                elements += [("E3T", (a, b, c)), ("E3T", (a, c, d))]
            else:
                elements += [("E3T", (a, b, d)), ("E3T", (b, c, d))]
    for n, (t, corners) in enumerate(elements, 1):
        lines.append(f"{t} {n} " + " ".join(str(c) for c in corners) + " 1")
    for j in range(NJ + 1):
        for i in range(NI + 1):
            lines.append(f"ND {node[(i, j)]} {i * DX:.3f} {j * DY:.3f} {DEPTH:.3f}")
    with open("seiche.2dm", "w") as f:
        f.write("\n".join(lines) + "\n")
    return xs, len(elements)


def write_initial_condition(kind):
    if kind == "cart":
        caseinputs.write_cart("seiche.cart", NI, NJ, DX, DY, lambda i, j: DEPTH)
        values = [level((i - 0.5) * DX) for j in range(1, NJ + 1) for i in range(1, NI + 1)]
        nd = nc = NI * NJ
        objtype = "grid2d"
    else:
        xs, nc = write_mesh(kind)
        values = [level(x) for x in xs]
        nd = len(xs)
        objtype = "mesh2d"
    with open("seiche_ic.dat", "w") as f:
        f.write(f'DATASET\nOBJTYPE "{objtype}"\nBEGSCL\nND {nd}\nNC {nc}\nNAME "Water_Elevation"\n')
        f.write("TIMEUNITS hours\nTS 0 0.0\n" + "\n".join(f"{v:.9f}" for v in values) + "\nENDDS\n")


def write_cards(threads, kind):
    grid = "seiche.cart" if kind == "cart" else "seiche.2dm"
    end = STEPS * DT
    with open("seiche.zfcards", "w") as f:
        f.write(f"""ZEFRIN_VERSION               5.0
GRID_FILE                    "{grid}"
STARTING_DATE_TIME           2016-03-01 00:00:00
HYDRO_TIMESTEP               {DT} sec
DURATION_RUN                 {end} sec
DURATION_RAMP                0.0 hrs
NUM_THREADS                  {threads}
INITIAL_CONDITION_FILE       "seiche_ic.dat"
BED_FRICTION_COEF            1
BOTTOM_FRICTION_COEF_CONSTANT 1e-7
USE_MIXING_TERMS             OFF
TIME_LIST_1                  1 0 {end} {2 * DT} sec
WSE_OUT_TIMES_LIST           1
END_PARAMETERS
""")


if __name__ == "__main__":
    threads, kind = sys.argv[1], sys.argv[2]
    write_initial_condition(kind)
    write_cards(threads, kind)
