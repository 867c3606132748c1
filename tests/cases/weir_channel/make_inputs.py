#!/usr/bin/python3
"""Writes the weir-channel case into the current folder: channel.cart, 30 columns by 3 rows of 10 m cells,
bed -2 m; a steady river of 15 m^3/s enters through the west column (string 1 of channel.bid) and the east
column is held at 0 m (string 2); column 15 is one method-1 weir of three cells (a row of weir cells one
cell thick across the channel), crest -1 m, coefficient 0.5443, sea side east. channel.zfcards: 2 h of 30 s
steps after a ramp of 0.25 h, levels and velocities every 15 minutes, with the thread count of argument
1."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

NI, NJ, DX, DEPTH = 30, 3, 10.0, 2.0
WEIR_I, CREST, CF = 15, -1.0, 0.5443
INFLOW = 15.0
DT, HOURS = 30.0, 2.0


def cell(i, j):
    return i + (j - 1) * NI


if __name__ == "__main__":
    threads = sys.argv[1]
    caseinputs.write_cart("channel.cart", NI, NJ, DX, DX, lambda i, j: DEPTH)
    caseinputs.write_bid("channel.bid", [[cell(1, j) for j in range(1, NJ + 1)],
                                         [cell(NI, j) for j in range(1, NJ + 1)]])
    weir = [cell(WEIR_I, j) for j in range(1, NJ + 1)]
    cards = [
        'GRID_FILE                    "channel.cart"',
        f"HYDRO_TIMESTEP               {DT} sec",
        f"DURATION_RUN                 {HOURS} hrs",
        "DURATION_RAMP                0.25 hrs",
        "BOUNDARY_BEGIN", '  CELLSTRING                 "channel.bid" 1', "  FLUX_BEGIN",
        f"    FLUX_VALUE               {INFLOW}", "    FLUX_UNITS               m^3/s/boundary", "  FLUX_END",
        "BOUNDARY_END",
        "BOUNDARY_BEGIN", '  CELLSTRING                 "channel.bid" 2', "  WSE_BEGIN",
        "    WSE_VALUE                0.0", "  WSE_END", "BOUNDARY_END",
        # one weir of three cells: pointer, cells, distributions, ORIENTATION 2 (sea east), type,
        # coefficients, crest, method 1
        f"WEIR 1 {NJ} " + " ".join(str(c) for c in weir) + " 1.0" * NJ + f" 2 1 {CF} {CF} {CREST} 1",
        f"NUM_THREADS                  {threads}",
        f"TIME_LIST_1                  1 0 {HOURS} 0.25 hrs",
        "WSE_OUT_TIMES_LIST           1",
        "VEL_OUT_TIMES_LIST           1",
        "END_PARAMETERS",
    ]
    with open("channel.zfcards", "w") as f:
        f.write("\n".join(cards) + "\n")
