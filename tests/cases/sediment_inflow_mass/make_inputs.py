#!/usr/bin/python3
"""Writes the two-class river basin into the current folder: a closed basin of 20 x 20 cells of 50 m (1 km^2;
on a telescoping grid its east half in cells of 25 m), 2 m deep, fed at the middle of its west side by a river of 10 m^3/s (a flux string of two cells) that carries
5 kg/s of 0.125 mm sand and 5 kg/s of 0.25 mm sand from 1 h to 3 h, one inflow series per class in a
"SEDIMENT_FLUX_CELLSTRING" group of inflow.h5, and clear water before and after; Wu's capacity, five bed
layers of 0.2 m half of each class, the total-load correction factor 1, the sediment budget on; output every
hour. Arguments: the road (implicit, explicit, or telescoping: the explicit road on the telescoping grid)
and the thread count."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

N, DX, DEPTH, Q = 20, 50.0, 2.0, 10.0
RATE, START, END = 5.0, 1.0, 3.0  # kg/s of each class, from START to END hours
road = sys.argv[1]
threads = int(sys.argv[2]) if len(sys.argv) > 2 else 1
# The implicit road's step and the explicit road's sediment interval (of ten 3 s steps).
step = 60.0 if road == "implicit" else 30.0

if road == "telescoping":
    # The west half in cells of DX, the east half in cells of DX / 2, grid-file ids in this order.
    rects = [(i * DX, j * DX, DX) for j in range(N) for i in range(N // 2)]
    rects += [(N // 2 * DX + i * DX / 2, j * DX / 2, DX / 2) for j in range(2 * N) for i in range(N)]
    lines = caseinputs.tel_records(rects, DEPTH)
    with open("basin.tel", "w") as f:
        f.write("two-class river basin\n0.0 0.0 0.0 " + str(len(lines)) + "\n" + "\n".join(lines) + "\n")
    river = [n + 1 for n, (x0, y0, _) in enumerate(rects) if x0 == 0.0 and y0 in ((N // 2 - 1) * DX, N // 2 * DX)]
else:
    caseinputs.write_cart("basin.cart", N, N, DX, DX, lambda i, j: DEPTH)
    river = [1 + (j - 1) * N for j in (N // 2, N // 2 + 1)]
caseinputs.write_bid("basin.bid", [river])
with open("river.xys", "w") as f:
    f.write(f"XY 1 2 river\n0.00 {Q:.4f}\n100.00 {Q:.4f}\n")
# The load switches on and off a quarter of a step after whole hours, so that every step (or sediment
# interval) that ends inside the window takes the full rate and no other does: the mass the series gives
# is RATE (END - START) 3600 s of each class.
lag, eps = 0.25 * step / 3600.0, 1.0e-5
with h5py.File("inflow.h5", "w") as f:
    f.create_dataset("File Type", data=np.array([b"Orvid"], dtype="S6"))
    f.create_dataset("File Version", data=np.array([1.0], dtype="f4"))
    g = f.create_group("River/Sediment")
    g.create_dataset("Cells", data=np.array(river, dtype="i4"))
    times = [0.0, START + lag, START + lag + eps, END + lag, END + lag + eps, 100.0]
    g.create_dataset("Sed_Times", data=np.array(times, dtype="f4"))
    for k in (1, 2):
        g.create_dataset(f"Sediment_{k}", data=np.array([0.0, 0.0, RATE, RATE, 0.0, 0.0], dtype="f4"))
layers = "".join(f"""BED_LAYER_BEGIN
  LAYER_NUMBER               {j}
  THICKNESS                  0.2 m
  FRACTIONS                  2 0.5 0.5
BED_LAYER_END
""" for j in range(1, 6))
if road == "implicit":
    scheme = "HYDRO_TIMESTEP               60.0 sec\n"
else:
    # The explicit step inside its stable range: (|u| + sqrt(gh)) dt / dx of 0.27 on the 50 m cells at 3 s
    # and on the telescoping grid's 25 m cells at 1.5 s.
    dt = 1.5 if road == "telescoping" else 3.0
    scheme = ("SOLUTION_SCHEME              EXPLICIT\n"
              f"HYDRO_TIMESTEP               {dt} sec\nSED_TRAN_CALC_INTERVAL       30.0 sec\n")
with open("basin.zfcards", "w") as f:
    f.write(f"""GRID_FILE                    "{'basin.tel' if road == 'telescoping' else 'basin.cart'}"
{scheme}DURATION_RUN                 4.0 hrs
DURATION_RAMP                0.5 hrs
BOUNDARY_BEGIN
  CELLSTRING                 "basin.bid" 1
  FLUX_BEGIN
    FLUX_CURVE               "river.xys"
    FLUX_UNITS               m^3/s/boundary
  FLUX_END
BOUNDARY_END
CALC_SEDIMENT_TRANSPORT      ON
TRANSPORT_FORMULA            WU
MULTIPLE_GRAIN_SIZES         2 0.125 0.25
{layers}TOTAL_LOAD_CORRECTION_FACTOR_CONSTANT 1.0
SEDIMENT_FLUX_CELLSTRING     "inflow.h5" "River/Sediment"
GLOBAL_SEDIMENT_BUDGET       ON
TIME_LIST_1                  1 0 4 1 hrs
WSE_OUT_TIMES_LIST           1
SED_OUT_TIMES_LIST           1
BEDCOMP_OUT_TIMES_LIST       1
THICKNESS_OUTPUT             ON
BED_FRAC_OUTPUT              ON
CONC_FRAC_OUTPUT             ON
TOTAL_WATER_DEPTH_OUTPUT     ON
NUM_THREADS                  {threads}
END_PARAMETERS
""")
