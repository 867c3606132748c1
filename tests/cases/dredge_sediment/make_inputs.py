#!/usr/bin/python3
"""Writes the inputs of the dredging case with sediment transport into the current folder (argument: the
thread count): a closed basin of 30 by 10 cells of 10 m at rest whose bed is three size classes (0.1, 0.2
and 0.4 mm) in five layers, finer above than below, as examples/sediment/mixed.zfcards gives them; one
SHALLOW operation levels a channel of 30 cells (2.0 to 2.45 m deep, dredge depth 4 m) at 0.1 m^3/s and
places the material UNIFORM on a site of 18 cells 6 m deep (depth limit 3 m). Events every 10 minutes for
24 h, steps of 120 s: the channel is cut down to 4 m, deeper than its 1.21 m of layers, within 15 h. The
bed, its layer thicknesses and class fractions are written every hour."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "examples", "dredge"))
from make_dredge import area_dataset, orvid_file, write_grid  # noqa: E402

NI, NJ, DX = 30, 10, 10.0
AREA = DX * DX
END_H, DT_S, INTERVAL_MIN, OUT_H = 24, 120, 10, 1
NSED, NLAY = 3, 5

CELLS = {
    "channel": [(i, j) for j in range(4, 7) for i in range(11, 21)],
    "site": [(i, j) for j in range(1, 4) for i in range(24, 30)],
}

LAYERS = [(0.21, "0.5 0.3 0.2"), (0.2, "0.3 0.4 0.3"), (0.2, "0.2 0.4 0.4"), (0.2, "0.2 0.3 0.5"), (0.4, "0.1 0.3 0.6")]


def depth(i, j):
    if (i, j) in CELLS["channel"]:
        return 2.0 + 0.05 * (i - 11)
    return 6.0 if (i, j) in CELLS["site"] else 3.0


def marks(name, value):
    return lambda i, j: value if (i, j) in CELLS[name] else None


def write_cards(threads):
    layers = "".join(f"""BED_LAYER_BEGIN
  LAYER_NUMBER               {n}
  THICKNESS                  {t} m
  FRACTIONS                  {NSED} {p}
BED_LAYER_END
""" for n, (t, p) in enumerate(LAYERS, start=1))
    with open("dredge.zfcards", "w") as f:
        f.write(f"""ZEFRIN_VERSION               5.0
GRID_FILE                    "basin.cart"
AVERAGE_LATITUDE             30.0
STARTING_DATE_TIME           2016-03-01 00:00:00
HYDRO_TIMESTEP               {DT_S}.0 sec
DURATION_RUN                 {END_H}.0 hrs
NUM_THREADS                  {threads}
CALC_SEDIMENT_TRANSPORT      ON
TRANSPORT_FORMULA            WU
MULTIPLE_GRAIN_SIZES         {NSED} 0.1 0.2 0.4
MIXING_LAYER_CONSTANT_THICKNESS 0.01 m
BED_LAYERS_MIN_THICKNESS     0.05 m
BED_LAYERS_MAX_THICKNESS     0.5 m
{layers}TIME_LIST_1                  1 0 {END_H} {OUT_H} hrs
WSE_OUT_TIMES_LIST           1
MORPH_OUT_TIMES_LIST         1
BEDCOMP_OUT_TIMES_LIST       1
THICKNESS_OUTPUT             ON
BED_FRAC_OUTPUT              ON
DREDGE_UPDATE_INTERVAL       {INTERVAL_MIN}
DREDGE_OPERATION_BEGIN
  NAME "Channel"
  DREDGE_BEGIN
    DEPTH_DATASET "areas.h5" "Dredge/Channel"
    DREDGE_RATE 8640
    TRIGGER_METHOD DEPTH
    TRIGGER_DEPTH 4.0
  DREDGE_END
  PLACEMENT_BEGIN
    AREA "areas.h5" "Place/Site"
    DEPTH_LIMIT 3.0
  PLACEMENT_END
DREDGE_OPERATION_END
END_PARAMETERS
""")


if __name__ == "__main__":
    threads = sys.argv[1]
    write_grid("basin.cart", NI, NJ, DX, depth)
    with orvid_file("areas.h5") as f:
        area_dataset(f, "Dredge/Channel", NI, NJ, marks("channel", 4.0))
        area_dataset(f, "Place/Site", NI, NJ, marks("site", 1.0))
    write_cards(threads)
