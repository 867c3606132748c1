#!/usr/bin/python3
"""Writes the clear-water case into the current folder: channel.cart, a channel of 100 by 3 cells of 5 m
whose bed falls 6.116e-5 per metre towards the east (uniform flow of 1 m/s over 5 m with a drag
coefficient of 0.003); channel.bid (string 1 the river at the west end, string 2 the mouth at the east
end); the steady river flow and mouth level series; and channel.zfcards. Arguments: the inflow ("CLEAR" for
clear water, or a loading factor) and the thread count."""
import sys

NI, NJ, DX = 100, 3, 5.0
SLOPE, DEPTH, SPEED = 6.116e-5, 5.0, 1.0
LENGTH = NI * DX


def e(v):
    return f"{v:16.8E}"


inflow = sys.argv[1] if len(sys.argv) > 1 else "CLEAR"
threads = int(sys.argv[2]) if len(sys.argv) > 2 else 1
lines = ["GRID_TYPE                REGULAR", "GRID_VERSION              1.0", "GRID_MODIFICATION_NUMBER       0",
         "GRID_ANGLE           " + e(0.0) + " 'deg'", "GRID_ORIGIN_X        " + e(0.0) + " 'm'",
         "GRID_ORIGIN_Y        " + e(0.0) + " 'm'", f"GRID_NUMBER_CELLS_X  {NI:6d}", f"GRID_NUMBER_CELLS_Y  {NJ:6d}",
         "GRID_RESOLUTION_X    " + e(DX) + " m", "GRID_RESOLUTION_Y    " + e(DX) + " m", "GRID_DEPTHS_BEGIN"]
lines += [e(DEPTH - SLOPE * (LENGTH - (i + 0.5) * DX)) for j in range(NJ) for i in range(NI)]
lines += ["GRID_DEPTHS_END", "GRID_ACTIVITY_BEGIN"] + [f"{1:5d}"] * (NI * NJ) + ["GRID_ACTIVITY_END"]
with open("channel.cart", "w") as f:
    f.write("\n".join(lines) + "\n")
with open("channel.bid", "w") as f:
    f.write("2\n")
    for cells in ([1 + j * NI for j in range(NJ)], [NI + j * NI for j in range(NJ)]):
        f.write(f"{len(cells)} !# of cells\n" + " ".join(str(c) for c in cells) + "\n")
q = SPEED * DEPTH * NJ * DX
with open("river.xys", "w") as f:
    f.write(f"XY 1 2 river\n0.00 {q:.4f}\n100.00 {q:.4f}\n")
with open("mouth.xys", "w") as f:
    f.write("XY 2 2 mouth\n0.00 0.0\n100.00 0.0\n")
inflow_cards = ("SEDIMENT_INFLOW_BC           CLEAR_WATER\n" if inflow == "CLEAR" else
                f"SEDIMENT_INFLOW_BC           CAPACITY\nSEDIMENT_INFLOW_LOADING_FACTOR {inflow}\n")
with open("channel.zfcards", "w") as f:
    f.write(f"""GRID_FILE                    "channel.cart"
HYDRO_TIMESTEP               30.0 sec
DURATION_RUN                 0.5 hrs
DURATION_RAMP                0.25 hrs
BOTTOM_FRICTION_COEF_CONSTANT 0.003
USE_WALL_FRICTION_TERMS      OFF
ADVECTION_SCHEME             UPWIND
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
TRANSPORT_FORMULA            VAN_RIJN
SEDIMENT_GRAIN_SIZE          0.2 mm
SCHMIDT_NUMBER               1e6
ADAPTATION_LENGTH_TOTAL      20.0 m
MORPH_START_TIME             0.4 hrs
{inflow_cards}TIME_LIST_1                  1 24 30 3 min
SED_OUT_TIMES_LIST           1
MORPH_OUT_TIMES_LIST         1
VEL_OUT_TIMES_LIST           1
NUM_THREADS                  {threads}
END_PARAMETERS
""")
