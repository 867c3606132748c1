#!/usr/bin/python3
"""Writes the inputs of the dredging case into the current folder (arguments: the thread count, then
"full", "first" or "rest"): a closed basin of 30 by 10 cells of 10 m at rest, two dredge operations with
ample room to place what they remove, and the control file of one run:
  full   0 .. 4 h, with a hot start written at 2 h;
  first  the same run stopped at 2 h;
  rest   the continuation from the hot-start file of "first" to 4 h, into the same solution files.
Operation 1 levels a channel (SHALLOW, 30 cells) into one UNIFORM area; operation 2 digs a pocket cell by
cell (CELL, 12 cells) into a CELL berm that fills and then a UNIFORM site (SEQUENTIAL). The channel
triggers where a bed is shallower than 2.2 m and, once started, goes on down to its dredge depth of 4 m:
by 2 h its beds lie below 2.2 m, so only the hot start's record of the running campaign keeps it going
after a restart."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "examples", "dredge"))
from make_dredge import area_dataset, orvid_file, write_grid  # noqa: E402

NI, NJ, DX = 30, 10, 10.0
AREA = DX * DX
HOT_H, END_H, DT_S, INTERVAL_MIN = 2, 4, 120, 10

CELLS = {
    "channel": [(i, j) for j in range(4, 7) for i in range(11, 21)],
    "site": [(i, j) for j in range(1, 4) for i in range(24, 30)],
    "pocket": [(i, j) for j in range(7, 10) for i in range(2, 6)],
    "berm": [(i, j) for j in range(1, 3) for i in range(2, 6)],
    "north": [(i, j) for j in range(8, 11) for i in range(8, 13)],
}


def depth(i, j):
    if (i, j) in CELLS["channel"]:
        return 2.0 + 0.05 * (i - 11)
    if (i, j) in CELLS["pocket"]:
        return 1.5
    if (i, j) in CELLS["berm"]:
        return 5.0
    return 6.0 if (i, j) in CELLS["site"] or (i, j) in CELLS["north"] else 3.0


def full_id(i, j):
    return (j - 1) * NI + i


def marks(name, value):
    return lambda i, j: value if (i, j) in CELLS[name] else None


def write_cards(threads, kind):
    end = HOT_H if kind == "first" else END_H
    start = 'INITIAL_CONDITION_FILE       "Hot_Start.h5" Datasets/\n' if kind == "rest" else ""
    with open("dredge.zfcards", "w") as f:
        f.write(f"""ZEFRIN_VERSION               5.0
GRID_FILE                    "basin.cart"
AVERAGE_LATITUDE             30.0
STARTING_DATE_TIME           2016-03-01 00:00:00
HYDRO_TIMESTEP               {DT_S}.0 sec
DURATION_RUN                 {end}.0 hrs
NUM_THREADS                  {threads}
{start}HOT_START_TIME               {HOT_H}.0 hrs
TIME_LIST_1                  1 0 {END_H} 0.5 hrs
WSE_OUT_TIMES_LIST           1
VEL_OUT_TIMES_LIST           1
DREDGE_UPDATE_INTERVAL       {INTERVAL_MIN}
DREDGE_OPERATION_BEGIN
  NAME "Channel"
  DREDGE_BEGIN
    DEPTH_DATASET "areas.h5" "Dredge/Channel"
    DREDGE_RATE 8640
    TRIGGER_METHOD DEPTH
    TRIGGER_DEPTH 2.2
  DREDGE_END
  PLACEMENT_BEGIN
    AREA "areas.h5" "Place/Site"
    DEPTH_LIMIT 3.0
  PLACEMENT_END
DREDGE_OPERATION_END
DREDGE_OPERATION_BEGIN
  NAME "Pocket"
  DREDGE_BEGIN
    DEPTH_DATASET "areas.h5" "Dredge/Pocket"
    START_METHOD CELL
    START_CELL {full_id(5, 8)}
    DREDGE_RATE 8640
    TRIGGER_METHOD DEPTH
    TRIGGER_DEPTH 4.0
    DISTRIBUTION SEQUENTIAL
  DREDGE_END
  PLACEMENT_BEGIN
    AREA "areas.h5" "Place/Berm"
    PLACEMENT_METHOD CELL
    START_CELL {full_id(2, 2)}
    THICKNESS_LIMIT 0.5
  PLACEMENT_END
  PLACEMENT_BEGIN
    AREA "areas.h5" "Place/North"
    DEPTH_LIMIT 3.0
  PLACEMENT_END
DREDGE_OPERATION_END
END_PARAMETERS
""")


if __name__ == "__main__":
    threads, kind = sys.argv[1], sys.argv[2]
    write_grid("basin.cart", NI, NJ, DX, depth)
    with orvid_file("areas.h5") as f:
        area_dataset(f, "Dredge/Channel", NI, NJ, marks("channel", 4.0))
        area_dataset(f, "Dredge/Pocket", NI, NJ, marks("pocket", 4.0))
        area_dataset(f, "Place/Site", NI, NJ, marks("site", 1.0))
        area_dataset(f, "Place/Berm", NI, NJ, marks("berm", 1.0))
        area_dataset(f, "Place/North", NI, NJ, marks("north", 1.0))
    write_cards(threads, kind)
