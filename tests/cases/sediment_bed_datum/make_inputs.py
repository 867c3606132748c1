#!/usr/bin/python3
"""Writes the settling-basin case into the current folder: basin.cart, a closed basin of 8 x 8 cells of
50 m with a flat bed BED metres below the datum (argument 2: 0.5, 10 or 100) under 10 m of water (ic.h5:
the level 10 - BED, and 0.02 kg/m^3 of fine sand, 0.06 mm, in the water at rest); basin.zfcards: 3 h of
60 s steps, an adaptation time of 1 h, the global sediment budget, morphology from the start, the bed and the concentration written
at 0, 1.5 and 3 h, with the thread count of argument 1."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

N, DX, DEPTH = 8, 50.0, 10.0
C0, GRAIN_MM, ADAPT_S = 0.02, 0.06, 3600.0
DT, HOURS, EVERY = 60.0, 3.0, 1.5

if __name__ == "__main__":
    threads, bed = sys.argv[1], float(sys.argv[2])
    caseinputs.write_cart("basin.cart", N, N, DX, DX, lambda i, j: bed)
    caseinputs.write_start_datasets("ic.h5", N, N, {"Water_Elevation": lambda i, j: DEPTH - bed,
                                                    "Concentration": lambda i, j: C0})
    cards = [
        'GRID_FILE                    "basin.cart"',
        f"HYDRO_TIMESTEP               {DT} sec",
        f"DURATION_RUN                 {HOURS} hrs",
        "DURATION_RAMP                0.0 hrs",
        'INITIAL_CONDITION_FILE       "ic.h5" Datasets/',
        "CALC_SEDIMENT_TRANSPORT      ON",
        f"SEDIMENT_GRAIN_SIZE          {GRAIN_MM} mm",
        # Water at rest: the exchange relaxes the column towards its capacity (none) over an hour.
        f"ADAPTATION_TIME_TOTAL        {ADAPT_S} s",
        # The water column then holds h C (the correction factor divides the stored load).
        "TOTAL_LOAD_CORRECTION_FACTOR_CONSTANT 1.0",
        "GLOBAL_SEDIMENT_BUDGET       ON",
        f"NUM_THREADS                  {threads}",
        f"TIME_LIST_1                  1 0 {HOURS} {EVERY} hrs",
        "WSE_OUT_TIMES_LIST           1",
        "SED_OUT_TIMES_LIST           1",
        "MORPH_OUT_TIMES_LIST         1",
        "END_PARAMETERS",
    ]
    with open("basin.zfcards", "w") as f:
        f.write("\n".join(cards) + "\n")
