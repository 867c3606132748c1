#!/usr/bin/python3
"""Writes the inputs of the telescoping culvert case into the current folder: two closed basins 100 m long
and 40 m wide, 2 m deep, 10 m apart, joined by a culvert (diameter 0.5 m, invert 1.5 m below the datum),
the west basin starting 0.5 m above the east one, with 5 cm of rain in the first hour; 2 hours of 0.5 s
steps, the level written every 10 minutes. Argument: "tel" for a telescoping grid (cells of 20 m far from
the culvert, of 10 m within 40 m of it) or "cart" for the Cartesian grid of 10 m cells, and the thread
count."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

FINE, DEPTH, GAP = 10.0, 2.0, 10.0
WEST_LEVEL, EAST_LEVEL = 0.5, 0.0


def in_west(x):
    return x < 100.0


def tel_rects():
    """The cells (x0, y0, size) of both basins: 20 m cells within 60 m of the outer ends, 10 m cells near
    the gap; rows from the south, west basin first."""
    rects = []
    for base in (0.0, 100.0 + GAP):
        coarse_x = [base + 20.0 * k for k in range(3)] if base == 0.0 else [base + 40.0 + 20.0 * k for k in range(3)]
        fine_x0 = base + 60.0 if base == 0.0 else base
        for j in range(2):
            for x0 in coarse_x:
                rects.append((x0, 20.0 * j, 20.0))
        for j in range(4):
            for i in range(4):
                rects.append((fine_x0 + FINE * i, FINE * j, FINE))
    return rects


def write_ic(name, levels):
    with open(name, "w") as f:
        f.write("DATASET\nOBJTYPE \"grid2d\"\nBEGSCL\n")
        f.write(f"ND {len(levels)}\nNC {len(levels)}\nNAME \"Water_Elevation\"\nTIMEUNITS hours\nTS 0 0.0\n")
        f.write("\n".join(f" {v}" for v in levels) + "\nENDDS\n")


def main():
    kind, threads = sys.argv[1], sys.argv[2]
    if kind == "tel":
        rects = tel_rects()
        lines = caseinputs.tel_records(rects, DEPTH)
        with open("channel.tel", "w") as f:
            f.write("telescoping culvert channel\n0.0 0.0 0.0 " + str(len(lines)) + "\n" + "\n".join(lines) + "\n")
        centre = lambda n: (rects[n][0] + 0.5 * rects[n][2], rects[n][1] + 0.5 * rects[n][2])  # noqa: E731
        ids = range(len(rects))
        grid = "channel.tel"
    else:
        ni, nj = 21, 4
        caseinputs.write_cart("channel.cart", ni, nj, FINE, FINE, lambda i, j: DEPTH, active=lambda i, j: i != 11)
        cells = [(i, j) for j in range(1, nj + 1) for i in range(1, ni + 1) if i != 11]
        centre = lambda n: ((cells[n][0] - 0.5) * FINE, (cells[n][1] - 0.5) * FINE)  # noqa: E731
        ids = range(len(cells))
        grid = "channel.cart"

    def cell_id(x, y):
        n = next(n for n in ids if abs(centre(n)[0] - x) < 1e-6 and abs(centre(n)[1] - y) < 1e-6)
        return n + 1 if kind == "tel" else cells[n][0] + (cells[n][1] - 1) * 21

    # The Cartesian dataset holds every cell of the grid, the wall's too.
    xs = [centre(n)[0] for n in ids] if kind == "tel" else [(i - 0.5) * FINE for j in range(4) for i in range(1, 22)]
    write_ic("channel_ic.dat", [WEST_LEVEL if in_west(x) else EAST_LEVEL for x in xs])
    with open("rain.txt", "w") as f:
        f.write("0.05 0.0\n0.0 0.0\n0.0 0.0\n")
    west, east = cell_id(95.0, 15.0), cell_id(115.0, 15.0)
    with open("channel.zfcards", "w") as f:
        f.write(f"""GRID_FILE                    "{grid}"
SOLUTION_SCHEME              EXPLICIT
HYDRO_TIMESTEP               0.5 sec
DURATION_RUN                 2.0 hrs
MANNINGS_N_CONSTANT          0.025
NUM_THREADS                  {threads}
INITIAL_CONDITION_FILE       "channel_ic.dat"
STRUCT_CUL                   1 {west} {east}
STRUCT_CUL_INVERT            -1.5
STRUCT_CUL_DIA               0.5
RF_FILENAME                  rain.txt
TIME_LIST_1                  1 0 2 0.16666667 hrs
WSE_OUT_TIMES_LIST           1
END_PARAMETERS
""")


if __name__ == "__main__":
    main()
