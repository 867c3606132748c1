#!/usr/bin/python3
"""Writes the inflow-series case into the current folder: the uniform channel of sediment_clear_water (100
by 3 cells of 5 m, 1 m/s over 5 m, van Rijn, 0.2 mm, no diffusion, adaptation length 20 m), fed with a
steady sediment inflow series at its west column through a "SEDIMENT_FLUX_CELLSTRING" group of inflow.h5,
with the global sediment budget on. Arguments: the load of the series in kg/s and the thread count."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from sedchannel import DEPTH, SLOPE, flow_cards, write_channel  # noqa: E402

NI, NJ, DX = 100, 3, 5.0
LENGTH = NI * DX

load = float(sys.argv[1])
threads = int(sys.argv[2]) if len(sys.argv) > 2 else 1
write_channel(NI, NJ, DX, lambda x: SLOPE * (LENGTH - x) - DEPTH)
with h5py.File("inflow.h5", "w") as f:
    f.create_dataset("File Type", data=np.array([b"Orvid"], dtype="S6"))
    f.create_dataset("File Version", data=np.array([1.0], dtype="f4"))
    g = f.create_group("River/Sediment")
    g.create_dataset("Cells", data=np.array([1 + j * NI for j in range(NJ)], dtype="i4"))
    g.create_dataset("Sed_Times", data=np.array([0.0, 100.0], dtype="f4"))
    g.create_dataset("Sediment", data=np.array([load, load], dtype="f4"))
with open("channel.zfcards", "w") as f:
    f.write(flow_cards(30.0, 0.5, 0.25) + f"""ADVECTION_SCHEME             UPWIND
CALC_SEDIMENT_TRANSPORT      ON
TRANSPORT_FORMULA            VAN_RIJN
SEDIMENT_GRAIN_SIZE          0.2 mm
SCHMIDT_NUMBER               1e6
ADAPTATION_LENGTH_TOTAL      20.0 m
MORPH_START_TIME             0.4 hrs
SEDIMENT_FLUX_CELLSTRING     "inflow.h5" "River/Sediment"
GLOBAL_SEDIMENT_BUDGET       ON
TIME_LIST_1                  1 24 30 3 min
SED_OUT_TIMES_LIST           1
MORPH_OUT_TIMES_LIST         1
VEL_OUT_TIMES_LIST           1
NUM_THREADS                  {threads}
END_PARAMETERS
""")
