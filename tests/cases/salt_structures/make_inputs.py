#!/usr/bin/python3
"""Writes the salt-through-structures case into the current folder: salt.cart, 10 columns of 100 m cells,
bed -5 m; rows 1 to 10 (south) a closed basin at -2 m, fresh; row 11 a dam with one active cell, a
method-1 weir 100 m wide with its crest at 0 m, coefficient 0.5443, sea side south; rows 12 to 21 a
reservoir at +1 m with 30 ppt (ic.h5); a box culvert of 1 x 1 m, 20 m long, inverts -4 m, from the
reservoir cell (2, 12) to the basin cell (2, 10). salt.zfcards: 2 h of 60 s steps with salinity transport,
levels and salinities written every 15 minutes, with the thread count of argument 1."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

NI, NJ, DX, DEPTH = 10, 21, 100.0, 5.0
DAM_J, WEIR_I = 11, 5
RESERVOIR_LEVEL, BASIN_LEVEL, SALT = 1.0, -2.0, 30.0
DT, HOURS = 60.0, 2.0


def cell(i, j):
    return i + (j - 1) * NI


if __name__ == "__main__":
    threads = sys.argv[1]
    caseinputs.write_cart("salt.cart", NI, NJ, DX, DX, lambda i, j: DEPTH, lambda i, j: j != DAM_J or i == WEIR_I)
    caseinputs.write_start_datasets("ic.h5", NI, NJ, {
        "Water_Elevation": lambda i, j: RESERVOIR_LEVEL if j > DAM_J else BASIN_LEVEL,
        "Salinity": lambda i, j: SALT if j > DAM_J else 0.0,
    })
    cards = [
        'GRID_FILE                    "salt.cart"',
        f"HYDRO_TIMESTEP               {DT} sec",
        f"DURATION_RUN                 {HOURS} hrs",
        "DURATION_RAMP                0.0 hrs",
        'INITIAL_CONDITION_FILE       "ic.h5" Datasets/',
        "CALC_SALINITY                ON",
        'SALINITY_IC_DATASET          "ic.h5" Datasets/Salinity',
        # one weir of one cell: pointer, cell, distribution; ORIENTATION 3 (sea south), type, coefficients,
        # crest, method 1
        f"WEIR 1 1 {cell(WEIR_I, DAM_J)} 1.0 3 1 0.5443 0.5443 0.0 1",
        f"CULVERT 1 {cell(2, DAM_J + 1)} {cell(2, DAM_J - 1)} 2 0 1.0 1.0 -4.0 -4.0 20.0 0.5 0.5 0.5 0.5 0.04 0.02 90.0 270.0",
        f"NUM_THREADS                  {threads}",
        f"TIME_LIST_1                  1 0 {HOURS} 0.25 hrs",
        "WSE_OUT_TIMES_LIST           1",
        "SALT_OUT_TIMES_LIST          1",
        "END_PARAMETERS",
    ]
    with open("salt.zfcards", "w") as f:
        f.write("\n".join(cards) + "\n")
