#!/usr/bin/python3
"""Writes the cross-shore channel case into the current folder: channel.cart, a straight coast of NI by NJ
cells of DX m, alongshore uniform, its depth falling from DEEP m in the offshore row (row 1, south) to SHALLOW
m in the row against the shore wall (row NJ, north); channel.bid, the offshore row (string 1) and the
cross-shore strings of the west and east ends (strings 2 and 3, rows 2 to NJ, so the offshore string keeps
the corner cells); speed.xys and dir.xys, a steady wind of W m/s from the west; and channel.zfcards, HOURS
of DT s steps after a ramp of RAMP, with a constant drag coefficient CD and no Coriolis force, the offshore
row held at level 0 without the wind set-up along it when argument 2 is "level" (without it, and over 6 h,
with "nolevel"; "inner" holds it but starts the cross-shore strings at row 3, over half an hour; "adjust"
holds it with the set-up along it, as by default, over half an hour), and the thread count of argument 1. Levels and velocities are written every hour."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

NI, NJ, DX = 30, 8, 100.0
DEEP, SHALLOW = 6.0, 3.0
W = 10.0            # m/s, from the west, at 10 m
CD = 0.0025         # bed drag coefficient
DT, HOURS, RAMP = 300.0, 12.0, 1.0


def depth(i, j):
    return DEEP + (SHALLOW - DEEP) * (j - 1) / (NJ - 1)


if __name__ == "__main__":
    threads, variant = sys.argv[1], sys.argv[2]
    if variant == "nolevel":
        HOURS = 6.0
    # "inner": the cross-shore strings start a row further inshore (rows 3 to NJ), so their first cells meet
    # no cell of the level string; a short run, for set-up's warning.
    first = 3 if variant == "inner" else 2
    if variant in ("inner", "adjust"):
        HOURS = 0.5
    caseinputs.write_cart("channel.cart", NI, NJ, DX, DX, depth)
    offshore = list(range(1, NI + 1))
    west = [1 + (j - 1) * NI for j in range(first, NJ + 1)]
    east = [NI + (j - 1) * NI for j in range(first, NJ + 1)]
    caseinputs.write_bid("channel.bid", [offshore, west, east])
    with open("speed.xys", "w") as f:
        f.write(f"XYS 1 1\n0.0 {W}\n")
    with open("dir.xys", "w") as f:
        f.write("XYS 2 1\n0.0 270.0\n")
    cards = [
        'GRID_FILE                    "channel.cart"',
        "AVERAGE_LATITUDE             0.0",
        f"HYDRO_TIMESTEP               {DT} sec",
        f"DURATION_RUN                 {HOURS} hrs",
        f"DURATION_RAMP                {RAMP} hrs",
        "WIND_SPEED_CURVE             speed.xys",
        "WIND_DIRECTION_CURVE         dir.xys",
        "ANEMOMETER_HEIGHT            10.0 m",
        f"BOTTOM_FRICTION_COEF_CONSTANT {CD}",
        'CROSS_SHORE_CELLSTRING       "channel.bid" 2',
        'CROSS_SHORE_CELLSTRING       "channel.bid" 3',
    ]
    if variant in ("level", "inner", "adjust"):
        # The coast runs on beyond the strings: along it the wind is borne by bed friction, so the offshore
        # level stays flat (the set-up along the string would hold a closed basin's slope).
        adjust = [] if variant == "adjust" else ["    WSE_ADJUSTMENT           OFF"]
        cards += ["BOUNDARY_BEGIN", '  CELLSTRING                 "channel.bid" 1', "  WSE_BEGIN",
                  "    WSE_VALUE                0.0"] + adjust + ["  WSE_END", "BOUNDARY_END"]
    cards += [
        f"NUM_THREADS                  {threads}",
        f"TIME_LIST_1                  1 0 {HOURS} 1 hrs",
        "WSE_OUT_TIMES_LIST           1",
        "VEL_OUT_TIMES_LIST           1",
        "END_PARAMETERS",
    ]
    with open("channel.zfcards", "w") as f:
        f.write("\n".join(cards) + "\n")
