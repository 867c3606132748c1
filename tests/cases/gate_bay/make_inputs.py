#!/usr/bin/python3
"""Writes the gate-bay case into the current folder: bay.cart, 10 columns of square cells of argument 2
m (100 or 10); rows 1 to 3 (south) a sea of bed -5 m whose row 1 follows a tide of 1 m amplitude (the
M2 speed, high water at 0 h) by a harmonic string (bay.bid); row 4 one active cell, a method-1 tide
gate 1 cell wide, bottom -3 m, opening 0.1 m, coefficient 0.6 both ways, sea side south, always open or
open on the ebb only (argument 3: "open" or "ebb"); rows 5 to 14 the bay, bed -3 m. Everything starts
at rest at +1 m. bay.zfcards: 13 h of 60 s steps, levels every step, with the thread count of argument 1."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

NI, NJ = 10, 14
GATE_I, GATE_J = 5, 4
CF, OPENING, BOTTOM = 0.6, 0.1, -3.0
DT, HOURS = 60.0, 13.0


def cell(i, j):
    return i + (j - 1) * NI


if __name__ == "__main__":
    threads, dx, schedule = sys.argv[1], float(sys.argv[2]), sys.argv[3]
    optype = {"open": 4, "ebb": 3}[schedule]
    caseinputs.write_cart("bay.cart", NI, NJ, dx, dx, lambda i, j: 5.0 if j < GATE_J else 3.0,
                          lambda i, j: j != GATE_J or i == GATE_I)
    caseinputs.write_bid("bay.bid", [[cell(i, 1) for i in range(1, NI + 1)]])
    caseinputs.write_start_datasets("ic.h5", NI, NJ, {"Water_Elevation": lambda i, j: 1.0})
    cards = [
        'GRID_FILE                    "bay.cart"',
        f"HYDRO_TIMESTEP               {DT} sec",
        f"DURATION_RUN                 {HOURS} hrs",
        "DURATION_RAMP                0.0 hrs",
        "STARTING_DATE_TIME           2016-03-01 00:00:00",
        'INITIAL_CONDITION_FILE       "ic.h5" Datasets/',
        "BOUNDARY_BEGIN", '  CELLSTRING                 "bay.bid" 1', "  HARMONIC_CONSTITUENTS_BEGIN",
        "    CONSTITUENT              28.9841042 1.0 0", "  HARMONIC_CONSTITUENTS_END", "BOUNDARY_END",
        # one gate of one cell: pointer, cell, distribution, ORIENTATION 3 (sea south), coefficients bay to
        # sea and sea to bay, opening, bottom, method 1
        f"TIDE_GATE 1 1 {cell(GATE_I, GATE_J)} 1.0 3 {CF} {CF} {OPENING} {BOTTOM} 1",
        f"TIDE_GATE_OPERATION_SCHEDULE {optype} 0",
        f"NUM_THREADS                  {threads}",
        f"TIME_LIST_1                  1 0 {round(HOURS * 60)} 1 min",
        "WSE_OUT_TIMES_LIST           1",
        "END_PARAMETERS",
    ]
    with open("bay.zfcards", "w") as f:
        f.write("\n".join(cards) + "\n")
