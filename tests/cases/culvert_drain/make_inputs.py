#!/usr/bin/python3
"""Writes the culvert-drain case into the current folder: drain.cart, 10 columns of 10 m cells, bed -5 m;
rows 1 to 5 (south) the sea at -2 m, its row 1 held there by a water-level string (drain.bid); row 6 a dam
of inactive cells; rows 7 to 16 the reservoir, 1 ha at +1 m (ic.h5, the start levels); one box culvert of
1 x 1 m, 20 m long, inverts -4 m, Darcy 0.04, entry and exit losses 0.5, from the reservoir cell (5, 7) to
the sea cell (5, 5); drain.zfcards, 2 h of 30 s steps, levels written every half hour, with the thread
count of argument 1."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

NI, NJ, DX = 10, 16, 10.0
DAM_J = 6
SEA, LEVEL0, BED = -2.0, 1.0, -5.0
BAY_END, SEA_END = (5, 7), (5, 5)
DT, HOURS = 30.0, 2.0


def cell(i, j):
    return i + (j - 1) * NI


if __name__ == "__main__":
    threads = sys.argv[1]
    caseinputs.write_cart("drain.cart", NI, NJ, DX, DX, lambda i, j: -BED, lambda i, j: j != DAM_J)
    caseinputs.write_bid("drain.bid", [[cell(i, 1) for i in range(1, NI + 1)]])
    caseinputs.write_start_datasets("ic.h5", NI, NJ, {"Water_Elevation": lambda i, j: LEVEL0 if j > DAM_J else SEA})
    cards = [
        'GRID_FILE                    "drain.cart"',
        f"HYDRO_TIMESTEP               {DT} sec",
        f"DURATION_RUN                 {HOURS} hrs",
        "DURATION_RAMP                0.0 hrs",
        'INITIAL_CONDITION_FILE       "ic.h5" Datasets/',
        "BOUNDARY_BEGIN", '  CELLSTRING                 "drain.bid" 1', "  WSE_BEGIN",
        f"    WSE_VALUE                {SEA}", "  WSE_END", "BOUNDARY_END",
        # count; bay and sea cells, box, no flap gate, width, height, inverts, length, entry and exit losses
        # at both ends, Darcy and Manning coefficients, outflow angles (north into the reservoir, south
        # into the sea)
        f"CULVERT 1 {cell(*BAY_END)} {cell(*SEA_END)} 2 0 1.0 1.0 -4.0 -4.0 20.0 0.5 0.5 0.5 0.5 0.04 0.02 90.0 270.0",
        f"NUM_THREADS                  {threads}",
        f"TIME_LIST_1                  1 0 {HOURS} 0.5 hrs",
        "WSE_OUT_TIMES_LIST           1",
        "END_PARAMETERS",
    ]
    with open("drain.zfcards", "w") as f:
        f.write("\n".join(cards) + "\n")
