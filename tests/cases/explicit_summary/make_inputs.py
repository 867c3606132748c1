#!/usr/bin/python3
"""Writes the inputs of the explicit summary case into the current folder: a closed basin of 10 by 3 cells
of 20 m, 2 m deep in its west half and a dry bank 1 m above the datum in its east half, still water at 0 m,
a culvert between cells 1 and 3, the three common cards the explicit solver does not follow, and the water
level written at 0 and at 60 s."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

NI, NJ, DX = 10, 3, 20.0


def main():
    caseinputs.write_cart("summary.cart", NI, NJ, DX, DX, lambda i, j: 2.0 if i <= NI // 2 else -1.0)
    with open("summary.zfcards", "w") as f:
        f.write("""GRID_FILE                    "summary.cart"
SOLUTION_SCHEME              EXPLICIT
HYDRO_TIMESTEP               1.0 sec
DURATION_RUN                 60 sec
RIEMANN_SOLVER               HLLC
EXPLICIT_ORDER               2
ADVECTION_SCHEME             HYBRID
STRUCT_CUL                   1 1 3
TIME_LIST_1                  1 0 60 60 sec
WSE_OUT_TIMES_LIST           1
END_PARAMETERS
""")


if __name__ == "__main__":
    main()
