#!/usr/bin/python3
"""Writes the culvert-basins case into the current folder: basins.cart, 10 columns of 10 m cells, bed -2 m;
rows 1 to 10 (south) basin B at +0.500 m, row 11 a dam (inactive, but for column 5 with argument 2 "weir":
a method-1 weir, crest 0 m, coefficient 0.5443, sea side south), rows 12 to 21 basin A at +0.504 m; a
1 x 1 m box culvert, 20 m long, inverts -1.5 m, from A's cell (1, 12) to B's cell (1, 10). Closed
otherwise, at rest. basins.zfcards: 1 h of 30 s steps, levels every step, with the thread count of
argument 1."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

NI, NJ, DX = 10, 21, 10.0
DAM_J, WEIR_I = 11, 5
LEVEL_A, LEVEL_B = 0.504, 0.500
DT, HOURS = 30.0, 1.0


def cell(i, j):
    return i + (j - 1) * NI


if __name__ == "__main__":
    threads, kind = sys.argv[1], sys.argv[2]
    weir = kind == "weir"
    caseinputs.write_cart("basins.cart", NI, NJ, DX, DX, lambda i, j: 2.0,
                          lambda i, j: j != DAM_J or (weir and i == WEIR_I))
    caseinputs.write_start_datasets("ic.h5", NI, NJ,
                                    {"Water_Elevation": lambda i, j: LEVEL_A if j > DAM_J else LEVEL_B})
    cards = [
        'GRID_FILE                    "basins.cart"',
        f"HYDRO_TIMESTEP               {DT} sec",
        f"DURATION_RUN                 {HOURS} hrs",
        "DURATION_RAMP                0.0 hrs",
        'INITIAL_CONDITION_FILE       "ic.h5" Datasets/',
        # culvert: count, bay and sea cells, box, no flap, width, height, inverts, length, entry and exit
        # losses at both ends, Darcy and Manning, outflow angles (degrees)
        f"CULVERT 1 {cell(1, DAM_J + 1)} {cell(1, DAM_J - 1)} 2 0 1.0 1.0 -1.5 -1.5 20.0 0.5 0.5 0.5 0.5 0.04 0.02 "
        "270.0 90.0",
        f"NUM_THREADS                  {threads}",
        f"TIME_LIST_1                  1 0 {round(HOURS * 120)} 0.5 min",
        "WSE_OUT_TIMES_LIST           1",
        "END_PARAMETERS",
    ]
    if weir:
        cards.insert(5, f"WEIR 1 1 {cell(WEIR_I, DAM_J)} 1.0 3 1 0.5443 0.5443 0.0 1")
    with open("basins.zfcards", "w") as f:
        f.write("\n".join(cards) + "\n")
