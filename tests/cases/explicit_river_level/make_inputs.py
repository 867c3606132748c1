#!/usr/bin/python3
"""Writes the inputs of the river-to-a-level case into the current folder: a flat channel 10 km long of 100
by 3 cells of 100 m, 5 m below the zero level, Manning's n 0.025; the west column a river string of 300 m^3/s
(1 m^2/s across the 300 m), the east column a level string at 0 m; 12 h with a 1 h ramp, the water level
and velocity written at the end. Arguments: the thread count, then "explicit" (5 s steps) or "implicit"
(300 s steps)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

NI, NJ, DX, DEPTH = 100, 3, 100.0, 5.0


def main():
    threads, scheme = sys.argv[1], sys.argv[2]
    caseinputs.write_cart("river.cart", NI, NJ, DX, DX, lambda i, j: DEPTH)
    caseinputs.write_bid("river.bid", [[1 + (j - 1) * NI for j in range(1, NJ + 1)],
                                       [NI + (j - 1) * NI for j in range(1, NJ + 1)]])
    step = "5.0" if scheme == "explicit" else "300.0"
    with open("river.zfcards", "w") as f:
        f.write(f"""GRID_FILE                    "river.cart"
SOLUTION_SCHEME              {scheme.upper()}
HYDRO_TIMESTEP               {step} sec
DURATION_RUN                 12.0 hrs
DURATION_RAMP                1.0 hrs
MANNINGS_N_CONSTANT          0.025
NUM_THREADS                  {threads}
BOUNDARY_BEGIN
  CELLSTRING                 "river.bid" 1
  FLUX_BEGIN
    FLUX_VALUE               300.0
    FLUX_UNITS               m^3/s/boundary
  FLUX_END
BOUNDARY_END
BOUNDARY_BEGIN
  CELLSTRING                 "river.bid" 2
  WSE_BEGIN
    WSE_VALUE                0.0
  WSE_END
BOUNDARY_END
TIME_LIST_1                  1 12 12 1 hrs
WSE_OUT_TIMES_LIST           1
VEL_OUT_TIMES_LIST           1
END_PARAMETERS
""")


if __name__ == "__main__":
    main()
