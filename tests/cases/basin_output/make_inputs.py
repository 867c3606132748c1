#!/usr/bin/python3
"""Writes the inputs of the output case into the current folder: a 12 by 8 grid of 25 m cells turned by
30 degrees, with inactive cells in one corner and a dry shoal, still water at level 0, and the control file
(argument: the thread count) that lists the output times 0, 1, 2 and 3 h for every output kind."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

NI, NJ, DX = 12, 8, 25.0
ANGLE, X0, Y0 = 30.0, 1000.0, 2000.0


def depth(i, j):
    """Water depth at column i, row j (1-based); negative is a bed above the water (dry)."""
    if 4 <= i <= 5 and 3 <= j <= 4:
        return -0.5
    return 1.0 + 0.25 * i + 0.1 * j


def active(i, j):
    return not (i >= 11 and j >= 7)


if __name__ == "__main__":
    caseinputs.write_cart("case.cart", NI, NJ, DX, DX, depth, active, ANGLE, (X0, Y0))
    with open("case.zfcards", "w") as f:
        f.write(f"""ZEFRIN_VERSION               5.0
GRID_FILE                    "case.cart"
STARTING_DATE_TIME           2016-03-01 06:30:00
HYDRO_TIMESTEP               600.0 sec
DURATION_RUN                 3.0 hrs
NUM_THREADS                  {sys.argv[1]}
TIME_LIST_1                  1 0 3 1
WSE_OUT_TIMES_LIST           1
VEL_OUT_TIMES_LIST           1
TOTAL_DEPTH_OUTPUT           ON
GLOBAL_SUPER_FILES           ON
GLOBAL_TECPLOT_FILES         ON
END_PARAMETERS
""")
