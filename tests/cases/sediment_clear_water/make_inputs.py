#!/usr/bin/python3
"""Writes the clear-water case into the current folder: a channel of 100 by 3 cells of 5 m whose bed falls
6.116e-5 per metre towards the east (uniform flow of 1 m/s over 5 m with a drag coefficient of 0.003), with
its river and mouth strings and series, and channel.zfcards. Arguments: the inflow ("CLEAR" for clear
water, "RATE<kg/s>" for a specified inflow rate, "CAPCLEAR" and "CLEARCAP2" for both inflow words in either
order, or a loading factor), the thread count, and optionally the variant: "SOULSBY" (Soulsby's capacity on
the bed held fixed, the water's density and viscosity given, the level written as well) or "LIMIT" (a largest
bed change of 4.3e-4 m a step, which the deposition near the inlet passes, and output at every step of the
moving bed)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from sedchannel import DEPTH, SLOPE, flow_cards, write_channel  # noqa: E402

NI, NJ, DX = 100, 3, 5.0
LENGTH = NI * DX

inflow = sys.argv[1] if len(sys.argv) > 1 else "CLEAR"
threads = int(sys.argv[2]) if len(sys.argv) > 2 else 1
variant = sys.argv[3] if len(sys.argv) > 3 else ""
write_channel(NI, NJ, DX, lambda x: SLOPE * (LENGTH - x) - DEPTH)
if inflow == "CLEAR":
    inflow_cards = "SEDIMENT_INFLOW_BC           CLEAR_WATER\n"
elif inflow == "CAPCLEAR":
    # Both words: the later, clear water, holds.
    inflow_cards = "SEDIMENT_INFLOW_BC           CAPACITY\nSEDIMENT_INFLOW_BC           CLEAR_WATER\n"
elif inflow == "CLEARCAP2":
    # Both words: the later, the capacity with the loading factor given, holds.
    inflow_cards = ("SEDIMENT_INFLOW_LOADING_FACTOR 2\nSEDIMENT_INFLOW_BC           CLEAR_WATER\n"
                    "SEDIMENT_INFLOW_BC           CAPACITY\n")
elif inflow.startswith("RATE"):
    inflow_cards = f"SEDIMENT_INFLOW_BC           INFLOW_RATE\nSEDIMENT_INFLOW_TRANSPORT_RATE {inflow[4:]}\n"
else:
    inflow_cards = f"SEDIMENT_INFLOW_BC           CAPACITY\nSEDIMENT_INFLOW_LOADING_FACTOR {inflow}\n"
formula, morph, times, extra = "VAN_RIJN", 0.4, "24 30 3", ""
if variant == "SOULSBY":
    formula, morph = "SOULSBY", 1.0
    extra = "WATER_DENSITY                1025\nWATER_VISCOSITY_KINEMATIC    1e-6\nWSE_OUT_TIMES_LIST           1\n"
elif variant == "LIMIT":
    times, extra = "24 30 0.5", "BED_CHANGE_MAX               4.3e-4\n"
with open("channel.zfcards", "w") as f:
    f.write(flow_cards(30.0, 0.5, 0.25) + f"""ADVECTION_SCHEME             UPWIND
CALC_SEDIMENT_TRANSPORT      ON
TRANSPORT_FORMULA            {formula}
SEDIMENT_GRAIN_SIZE          0.2 mm
SCHMIDT_NUMBER               1e6
ADAPTATION_LENGTH_TOTAL      20.0 m
MORPH_START_TIME             {morph} hrs
{inflow_cards}TIME_LIST_1                  1 {times} min
SED_OUT_TIMES_LIST           1
MORPH_OUT_TIMES_LIST         1
VEL_OUT_TIMES_LIST           1
{extra}NUM_THREADS                  {threads}
END_PARAMETERS
""")
