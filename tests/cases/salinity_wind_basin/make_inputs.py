#!/usr/bin/python3
"""Writes the inputs of the wind-driven basin case into the current folder: basin.cart, a closed basin of
40 by 8 cells of 100 m whose rows deepen from 2 m at the two long walls to 8 m along its middle; speed.xys
and dir.xys, a steady 10 m/s wind from the west; and basin.zfcards, 12 h of 60 s steps from still water
with the water level and salinity listed every hour. Argument 1: "uniform" (30 ppt everywhere) or "front"
(30 ppt in the western half, 0 ppt in the eastern half, from front.h5); argument 2: the thread count."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

NI, NJ, DX = 40, 8, 100.0
ROW_DEPTH = (2.0, 4.0, 6.0, 8.0, 8.0, 6.0, 4.0, 2.0)  # m, south to north


def front(i, j):
    return 30.0 if i <= NI // 2 else 0.0


if __name__ == "__main__":
    kind, threads = sys.argv[1], int(sys.argv[2])
    caseinputs.write_cart("basin.cart", NI, NJ, DX, DX, lambda i, j: ROW_DEPTH[j - 1])
    with open("speed.xys", "w") as f:
        f.write("XYS 1 1\n0.0 10.0\n")
    with open("dir.xys", "w") as f:
        f.write("XYS 2 1\n0.0 270.0\n")
    if kind == "front":
        caseinputs.write_start_datasets("front.h5", NI, NJ, {"Salinity": front})
        ic = 'SALINITY_IC_DATASET          "front.h5" Datasets/Salinity'
    else:
        ic = "SALINITY_IC                  30.0"
    cards = [
        'GRID_FILE                    "basin.cart"',
        "HYDRO_TIMESTEP               60.0 sec",
        "DURATION_RUN                 12.0 hrs",
        "DURATION_RAMP                1.0 hrs",
        "WIND_SPEED_CURVE             speed.xys",
        "WIND_DIRECTION_CURVE         dir.xys",
        "ANEMOMETER_HEIGHT            10.0 m",
        "CALC_SALINITY                ON",
        ic,
        "TIME_LIST_1                  1 0 12 1 hrs",
        "WSE_OUT_TIMES_LIST           1",
        "VEL_OUT_TIMES_LIST           1",
        "SALT_OUT_TIMES_LIST          1",
        f"NUM_THREADS                  {threads}",
        "END_PARAMETERS",
    ]
    with open("basin.zfcards", "w") as f:
        f.write("\n".join(cards) + "\n")
