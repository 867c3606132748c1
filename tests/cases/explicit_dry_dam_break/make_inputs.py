#!/usr/bin/python3
"""Writes the inputs of the explicit dam break on a dry bed into the current folder: a closed channel of 500 by
4 cells of 2 m (1000 m long) on a flat frictionless bed 1 m below the zero level, still water 1 m deep behind
a dam at 500 m and a dry bed before it, given as an ASCII initial-condition file (the dry cells at the level
of their bed); 50 s of 625 steps of 0.08 s, the water level and the pressure (every cell, wet or dry)
written at 0, 25 and 50 s. Arguments: the thread count and the drying depth (m)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

NI, NJ, DX, X0 = 500, 4, 2.0, 500.0
STEPS, END_S = 625, 50.0


def main():
    threads, drydep = sys.argv[1], sys.argv[2]
    caseinputs.write_cart("dam.cart", NI, NJ, DX, DX, lambda i, j: 1.0)
    rows = [" 0.0" if (i + 0.5) * DX < X0 else " -1.0" for _ in range(NJ) for i in range(NI)]
    with open("dam_ic.dat", "w") as f:
        f.write("DATASET\nOBJTYPE \"grid2d\"\nBEGSCL\n")
        f.write(f"ND {NI * NJ}\nNC {NI * NJ}\nNAME \"Water_Elevation\"\nTIMEUNITS hours\nTS 0 0.0\n")
        f.write("\n".join(rows) + "\nENDDS\n")
    with open("dam.zfcards", "w") as f:
        f.write(f"""GRID_FILE                    "dam.cart"
SOLUTION_SCHEME              EXPLICIT
HYDRO_TIMESTEP               {END_S / STEPS:.9f} sec
DURATION_RUN                 {END_S} sec
BOTTOM_FRICTION_COEF_CONSTANT 0
DRYING_DEPTH                 {drydep} m
NUM_THREADS                  {threads}
INITIAL_CONDITION_FILE       "dam_ic.dat"
TIME_LIST_1                  1 0 {END_S} 25 sec
WSE_OUT_TIMES_LIST           1
PRESSURE_OUTPUT              ON
END_PARAMETERS
""")


if __name__ == "__main__":
    main()
