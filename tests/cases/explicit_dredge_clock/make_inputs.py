#!/usr/bin/python3
"""Writes the explicit dredging-clock case into the current folder (argument: the thread count): a closed
basin of 20 by 6 cells of 1.5 km, 3 m deep, at rest, with a shoal of 1.5 m depth in columns 5 to 8 that one
SHALLOW operation dredges to 3 m into a UNIFORM area in the east (depth limit 2.5 m). The explicit step of
70 s does not divide the dredging interval of 10 min, 1 h of run; the cells are large enough for it to keep
the Courant number (|u| + sqrt(gh)) dt/dx at 0.25, inside the explicit scheme's clean range."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "examples", "dredge"))
from make_dredge import area_dataset, orvid_file, write_grid  # noqa: E402

NI, NJ, DX = 20, 6, 1500.0
DT_S, INTERVAL_MIN = 70, 10


def shoal(i, j):
    return 5 <= i <= 8


def site(i, j):
    return i >= 17


def write_cards(threads):
    with open("dredge.zfcards", "w") as f:
        f.write(f"""ZEFRIN_VERSION               5.0
GRID_FILE                    "basin.cart"
SOLUTION_SCHEME              EXPLICIT
AVERAGE_LATITUDE             30.0
STARTING_DATE_TIME           2016-03-01 00:00:00
HYDRO_TIMESTEP               {DT_S}.0 sec
DURATION_RUN                 1.0 hrs
NUM_THREADS                  {threads}
DREDGE_UPDATE_INTERVAL       {INTERVAL_MIN}
DREDGE_OPERATION_BEGIN
  NAME "Shoal"
  DREDGE_BEGIN
    DEPTH_DATASET "areas.h5" "Dredge/Shoal"
    DREDGE_RATE 1.0e7
    TRIGGER_METHOD DEPTH
    TRIGGER_DEPTH 3.0
  DREDGE_END
  PLACEMENT_BEGIN
    AREA "areas.h5" "Place/Site"
    DEPTH_LIMIT 2.5
  PLACEMENT_END
DREDGE_OPERATION_END
END_PARAMETERS
""")


if __name__ == "__main__":
    write_grid("basin.cart", NI, NJ, DX, lambda i, j: 1.5 if shoal(i, j) else 3.0)
    with orvid_file("areas.h5") as f:
        area_dataset(f, "Dredge/Shoal", NI, NJ, lambda i, j: 3.0 if shoal(i, j) else None)
        area_dataset(f, "Place/Site", NI, NJ, lambda i, j: 1.0 if site(i, j) else None)
    write_cards(sys.argv[1])
