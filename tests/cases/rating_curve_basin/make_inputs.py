#!/usr/bin/python3
"""The inputs of the rating-curve case: a flat basin of 10 by 3 cells of 20 m, its bed 1.5 m below the
datum, at rest at level 0; a constant inflow of Q0 = 4 m^3/s through its west column, and through its east
column the flow of a stage-flux curve ("RATING_CURVE", an xy-series: 0 m^3/s at a mean total depth of 1 m,
-20 m^3/s, an outflow, at 2 m); 2 h of 10 s steps, the levels every 10 minutes. Argument: the thread count."""
import os
import pathlib
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

NI, NJ, DX, DEPTH, Q0 = 10, 3, 20.0, 1.5, 4.0
CURVE = [(1.0, 0.0), (2.0, -20.0)]

if __name__ == "__main__":
    caseinputs.write_cart("basin.cart", NI, NJ, DX, DX, lambda i, j: DEPTH)
    caseinputs.write_bid("basin.bid", [[1 + NI * j for j in range(NJ)], [NI + NI * j for j in range(NJ)]])
    pathlib.Path("rating.xys").write_text(f"XYS 1 {len(CURVE)}\n" + "".join(f"{h} {q}\n" for h, q in CURVE))
    pathlib.Path("case.zfcards").write_text(f"""ZEFRIN_VERSION               5.0
GRID_FILE                    "basin.cart"
STARTING_DATE_TIME           2016-03-01 00:00:00
HYDRO_TIMESTEP               10.0 sec
DURATION_RUN                 2.0 hrs
DURATION_RAMP                0.1 hrs
NUM_THREADS                  {sys.argv[1]}
BOTTOM_FRICTION_COEF_CONSTANT 0.002
BOUNDARY_BEGIN
  CELLSTRING                 "basin.bid" 1
  FLUX_BEGIN
    FLUX_VALUE               {Q0}
    FLUX_UNITS               m^3/s/boundary
  FLUX_END
BOUNDARY_END
BOUNDARY_BEGIN
  CELLSTRING                 "basin.bid" 2
  FLUX_BEGIN
    RATING_CURVE             "rating.xys"
  FLUX_END
BOUNDARY_END
TIME_LIST_1                  1 0 2.0 0.1666667 hrs
WSE_OUT_TIMES_LIST           1
END_PARAMETERS
""")
