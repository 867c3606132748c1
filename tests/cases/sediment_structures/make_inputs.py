#!/usr/bin/python3
"""Writes the sediment-through-structures case into the current folder: res.cart, 10 columns of 10 m
cells, bed -2 m; rows 1 to 20 (south) a closed basin; row 21 a dam with one active cell, a method-1 weir
10 m wide with its crest at +3 m, coefficient 0.5443, sea side south; rows 22 to 24 a reservoir; a box
culvert of 1 x 1 m, 20 m long, inverts -2.5 m, from the reservoir cell (2, 22) to the basin cell (2, 20).
Everything starts at rest at 0 m. A river (string 1 of res.bid, the reservoir's northern row) brings
15 m^3/s and 50 kg/s of fine sand (0.06 mm, one class) for the first half hour and nothing after it, so
that from then on the reservoir drains into the basin through the two structures alone. res.zfcards: 1 h
of 30 s steps, levels, concentrations and the bed written every 6 minutes, with the thread count of
argument 1."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

NI, NJ, DX, BED = 10, 24, 10.0, -2.0
CREST = 3.0
DAM_J, WEIR_I = 21, 5
RIVER, LOAD, FILL_HOURS = 15.0, 50.0, 0.5  # m^3/s, kg/s, h
GRAIN_MM = 0.06
DT, HOURS, EVERY = 30.0, 1.0, 0.1


def cell(i, j):
    return i + (j - 1) * NI


if __name__ == "__main__":
    threads = sys.argv[1]
    caseinputs.write_cart("res.cart", NI, NJ, DX, DX, lambda i, j: -BED, lambda i, j: j != DAM_J or i == WEIR_I)
    caseinputs.write_bid("res.bid", [[cell(i, NJ) for i in range(1, NI + 1)]])
    # The river stops within a second after the end of the filling: the next step sees no inflow.
    with open("river.xys", "w") as f:
        f.write(f"XY 1 4 river\n0.0 {RIVER}\n{FILL_HOURS} {RIVER}\n{FILL_HOURS + 1e-4} 0.0\n100.0 0.0\n")
    cards = [
        'GRID_FILE                    "res.cart"',
        f"HYDRO_TIMESTEP               {DT} sec",
        f"DURATION_RUN                 {HOURS} hrs",
        "DURATION_RAMP                0.0 hrs",
        "BOUNDARY_BEGIN", '  CELLSTRING                 "res.bid" 1', "  FLUX_BEGIN",
        '    FLUX_CURVE               "river.xys"', "    FLUX_UNITS               m^3/s/boundary",
        "  FLUX_END", "BOUNDARY_END",
        # one weir of one cell: pointer, cell, distribution; ORIENTATION 3 (sea south), type, coefficients,
        # crest, method 1
        f"WEIR 1 1 {cell(WEIR_I, DAM_J)} 1.0 3 1 0.5443 0.5443 {CREST} 1",
        f"CULVERT 1 {cell(2, DAM_J + 1)} {cell(2, DAM_J - 1)} 2 0 1.0 1.0 -2.5 -2.5 20.0 0.5 0.5 0.5 0.5 0.04 0.02 90.0 270.0",
        "CALC_SEDIMENT_TRANSPORT      ON",
        f"SEDIMENT_GRAIN_SIZE          {GRAIN_MM} mm",
        # The water column then holds h C (the correction factor divides the stored load)
        "TOTAL_LOAD_CORRECTION_FACTOR_CONSTANT 1.0",
        "SEDIMENT_INFLOW_BC           INFLOW_RATE",
        f"SEDIMENT_INFLOW_TRANSPORT_RATE {LOAD}",
        f"NUM_THREADS                  {threads}",
        f"TIME_LIST_1                  1 0 {HOURS} {EVERY} hrs",
        "WSE_OUT_TIMES_LIST           1",
        "SED_OUT_TIMES_LIST           1",
        "MORPH_OUT_TIMES_LIST         1",
        "END_PARAMETERS",
    ]
    with open("res.zfcards", "w") as f:
        f.write("\n".join(cards) + "\n")
