#!/usr/bin/python3
"""Writes the ebb-gate case into the current folder: basin.cart, 8 columns of 50 m cells, bed -5 m; rows 1
to 3 (south) a sea whose row 1 follows a tide of 1 m amplitude at the M2 speed, low water at 0 h (a
harmonic string, basin.bid string 1); row 4 a dam whose one active cell holds a method-1 tide gate open on
the ebb only (distribution 0.4 of the cell's 50 m, so 20 m wide; opening 1 m, bottom -3 m, coefficient 0.6
both ways, sea side south); rows 5 to 12 the basin, 16 ha, into whose northern row a river brings 2 m^3/s
(a flux string, basin.bid string 2). Everything starts at rest, the sea at -1 m and the basin at -1.05 m.
basin.zfcards: 30 s steps, levels every step, with the thread count of argument 1, for argument 2 steps
(STEPS when not given: three tides, to past the third closing)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

NI, NJ, DX = 8, 12, 50.0
GATE_I, GATE_J = 4, 4
CF, OPENING, BOTTOM, DIST = 0.6, 1.0, -3.0, 0.4
M2 = 28.9841042                      # degrees per hour
RIVER = 2.0                          # m^3/s
SEA0, BASIN0 = -1.0, -1.05           # m: low water, and the basin below it so the gate stays shut at first
DT, STEPS = 30.0, 4620               # 38.5 h: three M2 periods (37.26 h) and the third closing after them


def cell(i, j):
    return i + (j - 1) * NI


if __name__ == "__main__":
    threads = sys.argv[1]
    steps = int(sys.argv[2]) if len(sys.argv) > 2 else STEPS
    caseinputs.write_cart("basin.cart", NI, NJ, DX, DX, lambda i, j: 5.0, lambda i, j: j != GATE_J or i == GATE_I)
    caseinputs.write_bid("basin.bid", [[cell(i, 1) for i in range(1, NI + 1)], [cell(i, NJ) for i in range(1, NI + 1)]])
    caseinputs.write_start_datasets("ic.h5", NI, NJ, {"Water_Elevation": lambda i, j: BASIN0 if j > GATE_J else SEA0})
    cards = [
        'GRID_FILE                    "basin.cart"',
        f"HYDRO_TIMESTEP               {DT} sec",
        f"DURATION_RUN                 {steps * DT / 3600.0:.6f} hrs",
        "DURATION_RAMP                0.0 hrs",
        "STARTING_DATE_TIME           2016-03-01 00:00:00",
        'INITIAL_CONDITION_FILE       "ic.h5" Datasets/',
        # the tide: speed, amplitude, phase 180 (low water at 0 h)
        "BOUNDARY_BEGIN", '  CELLSTRING                 "basin.bid" 1', "  HARMONIC_CONSTITUENTS_BEGIN",
        f"    CONSTITUENT              {M2} 1.0 180", "  HARMONIC_CONSTITUENTS_END", "BOUNDARY_END",
        "BOUNDARY_BEGIN", '  CELLSTRING                 "basin.bid" 2', "  FLUX_BEGIN",
        f"    FLUX_VALUE               {RIVER} m^3/s/boundary", "    INFLOW_DIRECTION         180.0",
        "  FLUX_END", "BOUNDARY_END",
        # one gate of one cell: pointer, cell, distribution, ORIENTATION 3 (sea south), coefficients bay to
        # sea and sea to bay, opening, bottom, method 1; open on the ebb (type 3, no schedule values)
        f"TIDE_GATE 1 1 {cell(GATE_I, GATE_J)} {DIST} 3 {CF} {CF} {OPENING} {BOTTOM} 1",
        "TIDE_GATE_OPERATION_SCHEDULE 3 0",
        f"NUM_THREADS                  {threads}",
        f"TIME_LIST_1                  1 0 {round(steps * DT)} {DT} sec",
        "WSE_OUT_TIMES_LIST           1",
        "END_PARAMETERS",
    ]
    with open("basin.zfcards", "w") as f:
        f.write("\n".join(cards) + "\n")
