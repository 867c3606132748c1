#!/usr/bin/python3
"""Writes the inputs of the ASCII restart case into the current folder (arguments: the grid, "rotated" or
"inactive", and the thread count): a closed basin of 60 by 20 cells of 100 m, 5 m deep, under a steady
10 m/s wind that veers from west to north over the two hours, and the control files of three runs:
  cont   0 .. 2 h straight through;
  first  0 .. 1 h, writing the ASCII super files (first_eta.dat, first_vel.dat);
  rest   1 .. 2 h from ic.dat, the two datasets of "first" in one file ("make_inputs.py ic GRID" makes it).
"rotated": every cell active, the grid turned by 30 degrees; ic.dat holds the grid file's cells with
status flags (every cell wet). "inactive": the grid turned by -20 degrees, a block of inactive cells in the
middle and a dry shoal in the south-west corner; ic.dat holds the active cells as the super files do."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

NI, NJ, DX, DEPTH = 60, 20, 100.0, 5.0
ANGLE = {"rotated": 30.0, "inactive": -20.0}
END_H, RESTART_H, DT_S = 2, 1, 60


def active(grid):
    if grid == "rotated":
        return None
    return lambda i, j: not (27 <= i <= 33 and 8 <= j <= 12)


def depth(grid):
    # The shoal stands 0.3 m above the datum: dry all through.
    return lambda i, j: -0.3 if grid == "inactive" and i <= 4 and j <= 3 else DEPTH


def write_cards(name, threads, end, extra=""):
    with open(name, "w") as f:
        f.write(f"""ZEFRIN_VERSION               5.0
GRID_FILE                    "basin.cart"
STARTING_DATE_TIME           2016-03-01 00:00:00
HYDRO_TIMESTEP               {DT_S}.0 sec
DURATION_RUN                 {end}.0 hrs
DURATION_RAMP                0.5 hrs
NUM_THREADS                  {threads}
WIND_SPEED_CURVE             speed.xys
WIND_DIRECTION_CURVE         dir.xys
ANEMOMETER_HEIGHT            10.0 m
TIME_LIST_1                  1 0 {END_H} 0.5 hrs
WSE_OUT_TIMES_LIST           1
VEL_OUT_TIMES_LIST           1
{extra}END_PARAMETERS
""")


def make_inputs(grid, threads):
    caseinputs.write_cart("basin.cart", NI, NJ, DX, DX, depth(grid), active(grid), ANGLE[grid])
    with open("speed.xys", "w") as f:
        f.write("XYS 1 3\n0.0 10.0\n1.0 10.0\n2.0 10.0\n")
    # The wind veers from west to north, so that the basin never settles into a steady set-up.
    with open("dir.xys", "w") as f:
        f.write("XYS 2 3\n0.0 270.0\n1.0 315.0\n2.0 360.0\n")
    write_cards("cont.zfcards", threads, END_H)
    write_cards("first.zfcards", threads, RESTART_H, "GLOBAL_SUPER_FILES           ON\n")
    write_cards("rest.zfcards", threads, END_H, 'INITIAL_CONDITION_FILE       "ic.dat"\n')


def make_ic(grid):
    """ic.dat: first_eta.dat and first_vel.dat in one file; for "rotated" every step with status flags."""
    text = ""
    for name in ("first_eta.dat", "first_vel.dat"):
        with open(name) as f:
            lines = f.read().splitlines()
        nd = next(int(x.split()[1]) for x in lines if x.startswith("ND "))
        for line in lines:
            if grid == "rotated" and line.startswith("TS 0 "):
                text += "TS 1 " + line[5:] + "\n" + "1\n" * nd
            else:
                text += line + "\n"
    with open("ic.dat", "w") as f:
        f.write(text)


if __name__ == "__main__":
    if sys.argv[1] == "ic":
        make_ic(sys.argv[2])
    else:
        make_inputs(sys.argv[1], sys.argv[2])
