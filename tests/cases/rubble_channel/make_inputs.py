#!/usr/bin/python3
"""Writes the rubble-mound channel into the current folder: channel.cart, 40 columns by 3 rows of 10 m
cells, bed -2 m; a steady inflow of 3 m^3/s through the west column (string 1 of channel.bid) and the
level held at 0 m in the east column (string 2); columns 19 to 23 a rubble mound across the channel (one
mound of 15 cells, rock 0.5 m, porosity 0.4, Kadlec's coefficients with the kinematic viscosity 1e-6 m^2/s
of the card before it). Argument 2 "card" gives the mound by the single-line card (one structure of 15
cells), "block" by a rubble-mound block whose marker dataset (mound.h5) makes each of the 15 cells its own
structure, base 2 m. channel.zfcards: 2 h of 30 s steps after a ramp of 0.25 h, levels and velocities
written every 15 minutes, with the thread count of argument 1."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

NI, NJ, DX, DEPTH = 40, 3, 10.0, 2.0
MOUND = range(19, 24)          # columns of the mound
DIAMETER, POROSITY = 0.5, 0.4
INFLOW = 3.0                   # m^3/s
DT, HOURS = 30.0, 4.0


def cell(i, j):
    return i + (j - 1) * NI


if __name__ == "__main__":
    threads = sys.argv[1]
    block = len(sys.argv) > 2 and sys.argv[2] == "block"
    caseinputs.write_cart("channel.cart", NI, NJ, DX, DX, lambda i, j: DEPTH)
    caseinputs.write_bid("channel.bid", [[cell(1, j) for j in range(1, NJ + 1)],
                                         [cell(NI, j) for j in range(1, NJ + 1)]])
    mound = [cell(i, j) for j in range(1, NJ + 1) for i in MOUND]
    cards = [
        'GRID_FILE                    "channel.cart"',
        f"HYDRO_TIMESTEP               {DT} sec",
        f"DURATION_RUN                 {HOURS} hrs",
        "DURATION_RAMP                0.25 hrs",
        "WATER_VISCOSITY_KINEMATIC    1.0e-6",
        "BOUNDARY_BEGIN", '  CELLSTRING                 "channel.bid" 1', "  FLUX_BEGIN",
        f"    FLUX_VALUE               {INFLOW}", "    FLUX_UNITS               m^3/s/boundary", "  FLUX_END",
        "BOUNDARY_END",
        "BOUNDARY_BEGIN", '  CELLSTRING                 "channel.bid" 2', "  WSE_BEGIN",
        "    WSE_VALUE                0.0", "  WSE_END", "BOUNDARY_END",
        "MOUND_CARDS",
        f"NUM_THREADS                  {threads}",
        f"TIME_LIST_1                  1 0 {HOURS} 0.25 hrs",
        "WSE_OUT_TIMES_LIST           1",
        "VEL_OUT_TIMES_LIST           1",
        "END_PARAMETERS",
    ]
    if block:
        caseinputs.write_start_datasets("mound.h5", NI, NJ, {"Mound": lambda i, j: 1.0 if i in MOUND else 0.0})
        mound_cards = ["RUBBLE_MOUND_BEGIN", '  RUBBLE_MOUND_DATASET       "mound.h5" "Datasets/Mound"',
                       f"  ROCK_DIAMETER_CONSTANT     {DIAMETER}", f"  STRUCTURE_POROSITY_CONSTANT {POROSITY}",
                       f"  STRUCTURE_BASE_DEPTH_CONSTANT {DEPTH}", "  FORCHHEIMER_COEFF_METHOD   2",
                       "RUBBLE_MOUND_END"]
    else:
        # one mound: its last list position, its cells, then rock diameter, porosity and method 2 (Kadlec)
        mound_cards = [f"RUBBLE_MOUND 1 {len(mound)} " + " ".join(str(c) for c in mound) +
                       f" {DIAMETER} {POROSITY} 2"]
    at = cards.index("MOUND_CARDS")
    cards[at:at + 1] = mound_cards
    with open("channel.zfcards", "w") as f:
        f.write("\n".join(cards) + "\n")
