#!/usr/bin/python3
"""Writes the Exner-celerity case into the current folder: channel.cart, a channel of 300 by 3 cells of
10 m whose bed falls 6.116e-5 per metre towards the east (uniform flow of 1 m/s over 5 m with a drag
coefficient of 0.003), carrying a Gaussian hump 0.05 m high with sigma 50 m centred at 1000 m;
channel.bid (string 1 the river at the west end, string 2 the mouth at the east end); the steady river
flow and mouth level series; and channel.zfcards with NUM_THREADS from the first argument."""
import math
import sys

NI, NJ, DX = 300, 3, 10.0
SLOPE, DEPTH, SPEED = 6.116e-5, 5.0, 1.0
HUMP, SIGMA, X0 = 0.05, 50.0, 1000.0
LENGTH = NI * DX


def e(v):
    return f"{v:16.8E}"


def bed(x):
    """Bed elevation (m): the uniform-flow bed under a level of 0 at the east end, and the hump."""
    return SLOPE * (LENGTH - x) - DEPTH + HUMP * math.exp(-0.5 * ((x - X0) / SIGMA) ** 2)


threads = int(sys.argv[1]) if len(sys.argv) > 1 else 1
lines = ["GRID_TYPE                REGULAR", "GRID_VERSION              1.0", "GRID_MODIFICATION_NUMBER       0",
         "GRID_ANGLE           " + e(0.0) + " 'deg'", "GRID_ORIGIN_X        " + e(0.0) + " 'm'",
         "GRID_ORIGIN_Y        " + e(0.0) + " 'm'", f"GRID_NUMBER_CELLS_X  {NI:6d}", f"GRID_NUMBER_CELLS_Y  {NJ:6d}",
         "GRID_RESOLUTION_X    " + e(DX) + " m", "GRID_RESOLUTION_Y    " + e(DX) + " m", "GRID_DEPTHS_BEGIN"]
lines += [e(-bed((i + 0.5) * DX)) for j in range(NJ) for i in range(NI)]
lines += ["GRID_DEPTHS_END", "GRID_ACTIVITY_BEGIN"] + [f"{1:5d}"] * (NI * NJ) + ["GRID_ACTIVITY_END"]
with open("channel.cart", "w") as f:
    f.write("\n".join(lines) + "\n")
with open("channel.bid", "w") as f:
    f.write("2\n")
    for cells in ([1 + j * NI for j in range(NJ)], [NI + j * NI for j in range(NJ)]):
        f.write(f"{len(cells)} !# of cells\n" + " ".join(str(c) for c in cells) + "\n")
# The level at the east boundary face; the cells' centres lie half a cell inside it.
with open("river.xys", "w") as f:
    f.write(f"XY 1 2 river\n0.00 {SPEED * DEPTH * NJ * DX:.4f}\n100.00 {SPEED * DEPTH * NJ * DX:.4f}\n")
with open("mouth.xys", "w") as f:
    f.write("XY 2 2 mouth\n0.00 0.0\n100.00 0.0\n")
with open("channel.zfcards", "w") as f:
    f.write(f"""GRID_FILE                    "channel.cart"
HYDRO_TIMESTEP               300.0 sec
DURATION_RUN                 26.0 hrs
DURATION_RAMP                1.0 hrs
BOTTOM_FRICTION_COEF_CONSTANT 0.003
USE_WALL_FRICTION_TERMS      OFF
BOUNDARY_BEGIN
  CELLSTRING                 "channel.bid" 1
  FLUX_BEGIN
    FLUX_CURVE               "river.xys"
    FLUX_UNITS               m^3/s/boundary
  FLUX_END
BOUNDARY_END
BOUNDARY_BEGIN
  CELLSTRING                 "channel.bid" 2
  WSE_BEGIN
    WSE_CURVE                "mouth.xys"
  WSE_END
BOUNDARY_END
CALC_SEDIMENT_TRANSPORT      ON
TRANSPORT_FORMULA            WATANABE
SEDIMENT_SIZE_CLASS_BEGIN
  DIAMETER                   0.2 mm
  CRITICAL_SHEAR_STRESS      0.001
SEDIMENT_SIZE_CLASS_END
ADAPTATION_LENGTH_TOTAL      2.0 m
BEDSLOPE_DIFFUSION_COEFFICIENT 0.0
MORPH_ACCEL_FACTOR           10
MORPH_START_TIME             2.0 hrs
TIME_LIST_1                  1 2 26 24 hrs
MORPH_OUT_TIMES_LIST         1
VEL_OUT_TIMES_LIST           1
NUM_THREADS                  {threads}
END_PARAMETERS
""")
