#!/usr/bin/python3
"""Writes the inputs of the restart case into the current folder: a closed channel of 30 by 3 cells of
20 m on a flat bed 4 m deep, its first-mode seiche started from a tilted level (an ASCII initial-condition
file), and the control files of the three runs (arguments: the thread count, then "full", "first" or
"rest", then optionally the amplitude in m, 0 for still water):
  full   the whole run, 0 .. 384 s, with the hot start written at 48 s (a quarter period: peak currents);
  first  the same run stopped at 48 s;
  rest   the continuation from the hot-start file of "first" to 384 s, into the same solution files."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

NI, NJ, DX, DEPTH, AMP = 30, 3, 20.0, 4.0, 0.05
LENGTH = NI * DX
G = 9.81
PERIOD = 2.0 * LENGTH / math.sqrt(G * DEPTH)
PEAK_U = AMP * math.sqrt(G / DEPTH)
HOT_S, END_S, DT_S, OUT_S = 48, 384, 4, 24


def level(i):
    """Start level of column i (1-based): the first mode, high at the west wall."""
    return AMP * math.cos(math.pi * (i - 0.5) * DX / LENGTH)


def write_grid():
    caseinputs.write_cart("seiche.cart", NI, NJ, DX, DX, lambda i, j: DEPTH)


def write_initial_condition():
    rows = [f"{level(i):14.7f}" for _ in range(1, NJ + 1) for i in range(1, NI + 1)]
    with open("seiche_ic.dat", "w") as f:
        f.write("DATASET\nOBJTYPE \"grid2d\"\nBEGSCL\n")
        f.write(f"ND {NI * NJ}\nNC {NI * NJ}\nNAME \"Water_Elevation\"\nTIMEUNITS hours\nTS 0 0.0\n")
        f.write("\n".join(rows) + "\nENDDS\n")


def write_cards(threads, kind):
    end = HOT_S if kind == "first" else END_S
    start = '"Hot_Start.h5" Datasets/' if kind == "rest" else '"seiche_ic.dat"'
    with open("seiche.zfcards", "w") as f:
        f.write(f"""ZEFRIN_VERSION               5.0
GRID_FILE                    "seiche.cart"
STARTING_DATE_TIME           2016-03-01 00:00:00
HYDRO_TIMESTEP               {DT_S}.0 sec
DURATION_RUN                 {end}.0 sec
NUM_THREADS                  {threads}
INITIAL_CONDITION_FILE       {start}
HOT_START_TIME               {HOT_S}.0 sec
TIME_LIST_1                  1 0 {END_S} {OUT_S} sec
WSE_OUT_TIMES_LIST           1
VEL_OUT_TIMES_LIST           1
PRESSURE_OUTPUT              ON
END_PARAMETERS
""")


if __name__ == "__main__":
    threads, kind = sys.argv[1], sys.argv[2]
    if len(sys.argv) > 3:
        AMP = float(sys.argv[3])
    write_grid()
    write_initial_condition()
    write_cards(threads, kind)
