#!/usr/bin/python3
"""Writes the weir-drain case into the current folder: drain.cart, 10 columns of 100 m cells; rows 1 to 3
(south) the sea, bed -5 m, its row 1 held at -2 m by a water-level string (drain.bid); row 4 one active
cell, a method-1 weir 100 m wide with its crest at 0 m, coefficient 0.5443, sea side south; rows 5 to 14
the reservoir, 1 km^2 of bed -5 m at +1 m (ic.h5, the start levels); drain.zfcards, 2 h of 30 s steps,
levels written every half hour, with the thread count of argument 1 (argument 2, the weir's method, 1 when
not given)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

NI, NJ, DX = 10, 14, 100.0
WEIR_I, WEIR_J = 5, 4
CF, CREST, SEA, LEVEL0 = 0.5443, 0.0, -2.0, 1.0
DT, HOURS = 30.0, 2.0


def cell(i, j):
    return i + (j - 1) * NI


def active(i, j):
    return j != WEIR_J or i == WEIR_I


def start_level(i, j):
    return LEVEL0 if j > WEIR_J else SEA


if __name__ == "__main__":
    threads = sys.argv[1]
    method = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    caseinputs.write_cart("drain.cart", NI, NJ, DX, DX, lambda i, j: 5.0, active)
    caseinputs.write_bid("drain.bid", [[cell(i, 1) for i in range(1, NI + 1)]])
    caseinputs.write_start_datasets("ic.h5", NI, NJ, {"Water_Elevation": start_level})
    cards = [
        'GRID_FILE                    "drain.cart"',
        f"HYDRO_TIMESTEP               {DT} sec",
        f"DURATION_RUN                 {HOURS} hrs",
        "DURATION_RAMP                0.0 hrs",
        'INITIAL_CONDITION_FILE       "ic.h5" Datasets/',
        "BOUNDARY_BEGIN", '  CELLSTRING                 "drain.bid" 1', "  WSE_BEGIN",
        f"    WSE_VALUE                {SEA}", "  WSE_END", "BOUNDARY_END",
        # one weir of one cell: pointer, cell, distribution; ORIENTATION 3 (sea south), type, coefficients,
        # crest, method 1
        f"WEIR 1 1 {cell(WEIR_I, WEIR_J)} 1.0 3 1 {CF} {CF} {CREST} {method}",
        f"NUM_THREADS                  {threads}",
        f"TIME_LIST_1                  1 0 {HOURS} 0.5 hrs",
        "WSE_OUT_TIMES_LIST           1",
        "VEL_OUT_TIMES_LIST           1",
        "END_PARAMETERS",
    ]
    with open("drain.zfcards", "w") as f:
        f.write("\n".join(cards) + "\n")
