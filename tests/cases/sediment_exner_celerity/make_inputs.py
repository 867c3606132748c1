#!/usr/bin/python3
"""Writes the Exner-celerity case into the current folder: a channel of 300 by 3 cells of 10 m whose bed
falls 6.116e-5 per metre towards the east (uniform flow of 1 m/s over 5 m with a drag coefficient of
0.003), carrying a Gaussian hump 0.05 m high with sigma 50 m centred at 1000 m, with its river and mouth
strings and series; and channel.zfcards with NUM_THREADS from the first argument. With the second argument
"two" the sand is two classes of the same diameter, half and half, sorted in a mixing layer."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from sedchannel import DEPTH, SLOPE, flow_cards, write_channel  # noqa: E402

NI, NJ, DX = 300, 3, 10.0
HUMP, SIGMA, X0 = 0.05, 50.0, 1000.0
LENGTH = NI * DX

threads = int(sys.argv[1]) if len(sys.argv) > 1 else 1
two = len(sys.argv) > 2 and sys.argv[2] == "two"
SAND = """SEDIMENT_SIZE_CLASS_BEGIN
  DIAMETER                   0.2 mm
  CRITICAL_SHEAR_STRESS      0.001
SEDIMENT_SIZE_CLASS_END
"""
sand = SAND * 2 + "SEDIMENT_SIZE_CLASS_FRACTIONS 2 0.5 0.5\n" if two else SAND
# The uniform-flow bed under a level of 0 at the east end, and the hump.
write_channel(NI, NJ, DX,
              lambda x: SLOPE * (LENGTH - x) - DEPTH + HUMP * math.exp(-0.5 * ((x - X0) / SIGMA) ** 2))
with open("channel.zfcards", "w") as f:
    f.write(flow_cards(300.0, 26.0, 1.0) + f"""CALC_SEDIMENT_TRANSPORT      ON
TRANSPORT_FORMULA            WATANABE
{sand}ADAPTATION_LENGTH_TOTAL      2.0 m
BEDSLOPE_DIFFUSION_COEFFICIENT 0.0
MORPH_ACCEL_FACTOR           10
MORPH_START_TIME             2.0 hrs
TIME_LIST_1                  1 2 26 24 hrs
MORPH_OUT_TIMES_LIST         1
NUM_THREADS                  {threads}
END_PARAMETERS
""")
