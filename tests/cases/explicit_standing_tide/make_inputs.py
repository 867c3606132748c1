#!/usr/bin/python3
"""Writes the inputs of the standing-tide case into the current folder: a frictionless channel 50 km long of
100 by 3 cells of 500 m, 10 m deep, closed but for its west column, a harmonic string of M2 (28.9841042
deg/h, 0.1 m, phase 0); 96 h with a 24 h ramp (which the explicit solver does not apply to harmonic
strings), the water level written every 10 minutes over the last 48 h. Arguments: the thread count, then
"explicit" (20 s steps) or "implicit" (300 s steps)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

NI, NJ, DX, DEPTH = 100, 3, 500.0, 10.0


def main():
    threads, scheme = sys.argv[1], sys.argv[2]
    caseinputs.write_cart("tide.cart", NI, NJ, DX, DX, lambda i, j: DEPTH)
    caseinputs.write_bid("tide.bid", [[1 + (j - 1) * NI for j in range(1, NJ + 1)]])
    step = "20.0" if scheme == "explicit" else "300.0"
    with open("tide.zfcards", "w") as f:
        f.write(f"""GRID_FILE                    "tide.cart"
SOLUTION_SCHEME              {scheme.upper()}
HYDRO_TIMESTEP               {step} sec
DURATION_RUN                 96.0 hrs
DURATION_RAMP                24.0 hrs
STARTING_DATE_TIME           2016-03-01 00:00:00
BOTTOM_FRICTION_COEF_CONSTANT 0
USE_MIXING_TERMS             OFF
NUM_THREADS                  {threads}
BOUNDARY_BEGIN
  CELLSTRING                 "tide.bid" 1
  HARMONIC_CONSTITUENTS_BEGIN
    CONSTITUENT              28.9841042 0.1 0
  HARMONIC_CONSTITUENTS_END
BOUNDARY_END
TIME_LIST_1                  1 2880 5760 10 min
WSE_OUT_TIMES_LIST           1
END_PARAMETERS
""")


if __name__ == "__main__":
    main()
