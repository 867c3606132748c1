#!/usr/bin/python3
"""Writes the layered bank into the current folder: the sand bank of sediment_avalanche_bank (a closed basin of
20 by 3 cells of 2 m, the bed rising at 1:1.2 from 4 m to 1 m below the datum under still water) built of
three size classes in five bed layers, each layer mostly one class (0.1 m fine on top, 0.05 m medium below
it, coarse beneath); and bank.zfcards with NUM_THREADS from the first argument."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from caseinputs import write_cart  # noqa: E402

NI, NJ, DX = 20, 3, 2.0
threads = int(sys.argv[1]) if len(sys.argv) > 1 else 1


def depth(i, j):
    x = (i - 0.5) * DX
    return -min(max(-4.0 + (x - 16.0) / 1.2, -4.0), -1.0)


def layer(n, thick, fractions):
    return f"""BED_LAYER_BEGIN
  LAYER_NUMBER               {n}
  THICKNESS                  {thick} m
  FRACTIONS                  3 {fractions}
BED_LAYER_END
"""


write_cart("bank.cart", NI, NJ, DX, DX, depth)
with open("bank.zfcards", "w") as f:
    f.write(f"""GRID_FILE                    "bank.cart"
HYDRO_TIMESTEP               36.0 sec
DURATION_RUN                 0.1 hrs
CALC_SEDIMENT_TRANSPORT      ON
TRANSPORT_FORMULA            WU
MULTIPLE_GRAIN_SIZES         3 0.1 0.2 0.4
MIXING_LAYER_CONSTANT_THICKNESS 0.05 m
BED_LAYERS_MIN_THICKNESS     0.05 m
BED_LAYERS_MAX_THICKNESS     2.0 m
""" + layer(1, 0.1, "0.9 0.05 0.05") + layer(2, 0.05, "0.05 0.9 0.05") + layer(3, 0.5, "0.05 0.05 0.9")
            + layer(4, 1.0, "0.05 0.05 0.9") + layer(5, 2.0, "0.05 0.05 0.9") + f"""USE_AVALANCHING              ON
TIME_LIST_1                  1 0 0.1 0.1 hrs
MORPH_OUT_TIMES_LIST         1
BEDCOMP_OUT_TIMES_LIST       1
THICKNESS_OUTPUT             ON
BED_FRAC_OUTPUT              ON
NUM_THREADS                  {threads}
END_PARAMETERS
""")
