#!/usr/bin/python3
"""Writes the avalanching case into the current folder: a closed basin of 20 by 3 cells of 2 m whose bed
rises from 4 m below the datum to 1 m below it on a sand bank of slope 1:1.2 (steeper than the repose slope
of 32 degrees, 1:1.6), under still water at the datum; and bank.zfcards with NUM_THREADS from the first
argument."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from caseinputs import write_cart  # noqa: E402

NI, NJ, DX = 20, 3, 2.0
threads = int(sys.argv[1]) if len(sys.argv) > 1 else 1


def depth(i, j):
    x = (i - 0.5) * DX
    return -min(max(-4.0 + (x - 16.0) / 1.2, -4.0), -1.0)


write_cart("bank.cart", NI, NJ, DX, DX, depth)
with open("bank.zfcards", "w") as f:
    f.write(f"""GRID_FILE                    "bank.cart"
HYDRO_TIMESTEP               36.0 sec
DURATION_RUN                 0.1 hrs
CALC_SEDIMENT_TRANSPORT      ON
SEDIMENT_GRAIN_SIZE          0.2 mm
USE_AVALANCHING              ON
TIME_LIST_1                  1 0 0.1 0.1 hrs
MORPH_OUT_TIMES_LIST         1
NUM_THREADS                  {threads}
END_PARAMETERS
""")
