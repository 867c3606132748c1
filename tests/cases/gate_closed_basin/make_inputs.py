#!/usr/bin/python3
"""Writes the closed-basin gate case into the current folder: basin.cart, 10 columns of 100 m cells, no
open boundary; rows 1 to 3 (south) a sea of bed -5 m at -2 m; row 4 a dam whose cells 35 and 36 (columns
5 and 6) each hold a tide gate of one cell (bottom -3 m, opening 1 m, sea side south); rows 5 to 14 a
reservoir of 1 km^2, bed -5 m, at +1 m. Argument 2 chooses the gates:
  "designated": gate 1 method 1, open 0.1 h in every 0.2 h (regular); gate 2 method 2, open from 0.1 to
                0.3 h (designated);
  "regular":    both method 2, open 0.1 h in every 0.2 h.
basin.zfcards: 2 h of 30 s steps, levels every step, with the thread count of argument 1."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

NI, NJ, DX = 10, 14, 100.0
DAM_J, GATE_I = 4, (5, 6)
BED, BOTTOM, OPENING = -5.0, -3.0, 1.0
SEA, RESERVOIR = -2.0, 1.0
# Flow coefficients: of the method-1 gate's orifice law; of the method-2 gate's loss (a Manning-like n)
CF_ORIFICE, CF_LOSS = 0.6, 0.05
DT, HOURS = 30.0, 2.0
SETS = {  # per gate: method, operation type, schedule values
    "designated": [(1, "REG", [0.0, 0.2, 0.1]), (2, "DES", [0.1, 0.2])],
    "regular": [(2, "REG", [0.0, 0.2, 0.1]), (2, "REG", [0.0, 0.2, 0.1])],
}


def cell(i, j):
    return i + (j - 1) * NI


if __name__ == "__main__":
    threads, which = sys.argv[1], sys.argv[2]
    gates = SETS[which]
    caseinputs.write_cart("basin.cart", NI, NJ, DX, DX, lambda i, j: -BED,
                          lambda i, j: j != DAM_J or i in GATE_I)
    caseinputs.write_start_datasets("ic.h5", NI, NJ,
                                    {"Water_Elevation": lambda i, j: RESERVOIR if j > DAM_J else SEA})
    coef = lambda meth: CF_ORIFICE if meth == 1 else CF_LOSS  # noqa: E731
    schedule = [v for _, _, values in gates for v in values]
    # The designated gate comes last: its value lines fill every second slot up to the table's end.
    lines = []
    for _, optype, values in gates:
        if optype == "REG":
            lines += [f"    REG_START_TIME           {values[0]}", f"    REG_OPEN_FREQUENCY       {values[1]}",
                      f"    REG_OPEN_DURATION        {values[2]}"]
        else:
            lines += [f"    DES_START_TIME           {values[0]}", f"    DES_OPEN_DURATION        {values[1]}"]
    cards = [
        'GRID_FILE                    "basin.cart"',
        f"HYDRO_TIMESTEP               {DT} sec",
        f"DURATION_RUN                 {HOURS} hrs",
        "DURATION_RAMP                0.0 hrs",
        'INITIAL_CONDITION_FILE       "ic.h5" Datasets/',
        "TIDE_GATE_BEGIN",
        "  NUMBER_TIDE_GATE           2",
        "  NUM_CELL_TIDE_GATE         1 1",
        f"  CELLS                      {cell(GATE_I[0], DAM_J)} {cell(GATE_I[1], DAM_J)}",
        "  DISTRIBUTION_COEFFICIENT   1.0 1.0",
        "  ORIENTATION                3 3",
        "  FLOW_COEFFICIENT           " + " ".join(f"{coef(m)} {coef(m)}" for m, _, _ in gates),
        f"  OPEN_HEIGHT                {OPENING} {OPENING}",
        f"  BOTTOM_ELEVATION           {BOTTOM} {BOTTOM}",
        "  METH                       " + " ".join(str(m) for m, _, _ in gates),
        "  SCHEDULE_BEGIN",
        "    OPERATION_TYPE           " + " ".join(t for _, t, _ in gates),
        "    NUM_CONTROL_ELEMENT      " + " ".join(str(len(v)) for _, _, v in gates),
        *lines,
        "  SCHEDULE_END",
        "TIDE_GATE_END",
        f"NUM_THREADS                  {threads}",
        f"TIME_LIST_1                  1 0 {round(HOURS * 3600)} {DT} sec",
        "WSE_OUT_TIMES_LIST           1",
        "END_PARAMETERS",
    ]
    with open("basin.zfcards", "w") as f:
        f.write("\n".join(cards) + "\n")
