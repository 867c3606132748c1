#!/usr/bin/python3
"""Writes the inputs of the telescoping A-D channel into the current folder: a flat channel 400 m long and
40 m wide, 1.5 m below the datum, Manning's n 0.02; a river of 60 m^3/s at the west end (1.5 m^2/s across
the 40 m) and a level string at 0 m at the east end; the explicit solver's own suspended-sand model
("SED_TRAN_FORMULATION A-D", 0.2 mm sand, transport every 10 s, the bed moved every 60 s ten times
accelerated) and 5 cm of rain in the hour after the first; 2 hours of 0.5 s steps, the level, velocity,
sediment and bed written every 10 minutes and 9 s and 18 s after the rain record (read in
the step that ends at 3601 s). Arguments: "tel" for a telescoping grid (cells of 20 m in the
120 m at either end, of 10 m between) or "cart" for the Cartesian grid of 10 m cells, and the thread
count."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

FINE, COARSE, LENGTH, WIDTH, DEPTH = 10.0, 20.0, 400.0, 40.0, 1.5
FINE_X0, FINE_X1 = 120.0, 280.0
RIVER = 60.0  # m^3/s


def tel_rects():
    """The cells (x0, y0, size) from the south row up, the coarse ones first: west, then east, then the fine
    band."""
    rects = []
    for xs in ([COARSE * k for k in range(6)], [FINE_X1 + COARSE * k for k in range(6)]):
        for j in range(2):
            for x0 in xs:
                rects.append((x0, COARSE * j, COARSE))
    for j in range(4):
        for i in range(int((FINE_X1 - FINE_X0) / FINE)):
            rects.append((FINE_X0 + FINE * i, FINE * j, FINE))
    return rects


def cells_at_x(kind, x):
    """The grid-file ids of the column of cells whose centre lies at x, from the south."""
    if kind == "tel":
        return [n + 1 for n, (x0, _, d) in enumerate(tel_rects()) if abs(x0 + 0.5 * d - x) < 1e-6]
    i = int(round(x / FINE + 0.5))
    return [i + j * int(LENGTH / FINE) for j in range(4)]


def main():
    kind, threads = sys.argv[1], sys.argv[2]
    if kind == "tel":
        lines = caseinputs.tel_records(tel_rects(), DEPTH)
        with open("channel.tel", "w") as f:
            f.write("telescoping A-D channel\n0.0 0.0 0.0 " + str(len(lines)) + "\n" + "\n".join(lines) + "\n")
        grid, end = "channel.tel", 0.5 * COARSE
    else:
        caseinputs.write_cart("channel.cart", int(LENGTH / FINE), 4, FINE, FINE, lambda i, j: DEPTH)
        grid, end = "channel.cart", 0.5 * FINE
    caseinputs.write_bid("channel.bid", [cells_at_x(kind, end), cells_at_x(kind, LENGTH - end)])
    with open("rain.txt", "w") as f:
        f.write("0.05 0.0\n0.0 0.0\n0.0 0.0\n")
    with open("channel.zfcards", "w") as f:
        f.write(f"""GRID_FILE                    "{grid}"
SOLUTION_SCHEME              EXPLICIT
HYDRO_TIMESTEP               0.5 sec
DURATION_RUN                 2.0 hrs
DURATION_RAMP                0.1 hrs
MANNINGS_N_CONSTANT          0.02
NUM_THREADS                  {threads}
BOUNDARY_BEGIN
  CELLSTRING                 "channel.bid" 1
  FLUX_BEGIN
    FLUX_VALUE               {RIVER}
    FLUX_UNITS               m^3/s/boundary
  FLUX_END
BOUNDARY_END
BOUNDARY_BEGIN
  CELLSTRING                 "channel.bid" 2
  WSE_BEGIN
    WSE_VALUE                0.0
  WSE_END
BOUNDARY_END
CALC_SEDIMENT_TRANSPORT      ON
SEDIMENT_GRAIN_SIZE          0.2 mm
SED_TRAN_FORMULATION         A-D
SED_TRAN_CALC_INTERVAL       10.0
MORPH_UPDATE_INTERVAL        60.0
MORPH_ACCEL_FACTOR           10.0
RF_FILENAME                  rain.txt
TIME_LIST_1                  2 0 2 0.16666667 1.0025 1.005 0.0025 hrs
WSE_OUT_TIMES_LIST           1
VEL_OUT_TIMES_LIST           1
SED_OUT_TIMES_LIST           1
MORPH_OUT_TIMES_LIST         1
END_PARAMETERS
""")


if __name__ == "__main__":
    main()
