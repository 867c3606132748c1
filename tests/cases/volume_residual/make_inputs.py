#!/usr/bin/python3
"""Writes the inputs of the volume-residual case into the current folder: basin.cart, a closed basin of
30 by 4 cells of 100 m whose bed falls from 2 m to 6 m below the datum along x; the wind curves speed.xys
and dir.xys (15 m/s from the west); and three control files of a 2 h run in 360 s steps with a 0.5 h ramp
that list the water level, the total depth and "Vol_Per_Err" at every step: rest.zfcards (no forcing),
rain.zfcards (rain only) and windrain.zfcards (wind and rain). The argument is the thread count."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

NI, NJ, DX = 30, 4, 100.0
DT, RAMP, HOURS = 360.0, 0.5, 2.0  # s, h, h: the list's 0.1 h is one step
RAIN = 0.02                         # m/h
WIND = 15.0                         # m/s


def depth(i, j):
    return 2.0 + 4.0 * (i - 1) / (NI - 1)


def cards(name, threads, forcing):
    with open(name, "w") as f:
        f.write(f"""GRID_FILE                    "basin.cart"
HYDRO_TIMESTEP               {DT} sec
DURATION_RUN                 {HOURS} hrs
DURATION_RAMP                {RAMP} hrs
{forcing}NUM_THREADS                  {threads}
TIME_LIST_1                  1 0 {HOURS} 0.1
WSE_OUT_TIMES_LIST           1
TOTAL_DEPTH_OUTPUT           ON
VOL_RES_OUTPUT               ON
END_PARAMETERS
""")


if __name__ == "__main__":
    threads = sys.argv[1]
    caseinputs.write_cart("basin.cart", NI, NJ, DX, DX, depth)
    with open("speed.xys", "w") as f:
        f.write(f"XYS 1 1\n0.0 {WIND}\n")
    with open("dir.xys", "w") as f:
        f.write("XYS 2 1\n0.0 270.0\n")
    wind = "WIND_SPEED_CURVE             speed.xys\nWIND_DIRECTION_CURVE         dir.xys\n"
    rain = f"RAIN_VALUE                   {RAIN}\n"
    cards("rest.zfcards", threads, "")
    cards("rain.zfcards", threads, rain)
    cards("windrain.zfcards", threads, wind + rain)
