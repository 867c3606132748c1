#!/usr/bin/python3
"""Writes the inputs of the explicit dam-break case into the current folder: a channel of 512 by 4 cells of
1.953125 m (1000 m long) on a flat frictionless bed 1 m below the zero level, walls all round, still water
1 m deep behind a dam at 500 m and 0.1 m deep before it, given as an ASCII initial-condition file; 50 s of
440 steps (Courant number (|u| + c) dt/dx = 0.25 with the middle state's 4.293 m/s), the water level
written at 50 s only. Arguments: the thread count, and the number of steps in place of 440 (another
Courant number)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

NI, NJ, DX = 512, 4, 1000.0 / 512
STEPS, END_S = 440, 50.0


def write_grid():
    caseinputs.write_cart("stoker.cart", NI, NJ, DX, DX, lambda i, j: 1.0)


def write_initial_condition():
    rows = [" 0.0" if (i + 0.5) * DX < 500.0 else " -0.9" for _ in range(NJ) for i in range(NI)]
    with open("stoker_ic.dat", "w") as f:
        f.write("DATASET\nOBJTYPE \"grid2d\"\nBEGSCL\n")
        f.write(f"ND {NI * NJ}\nNC {NI * NJ}\nNAME \"Water_Elevation\"\nTIMEUNITS hours\nTS 0 0.0\n")
        f.write("\n".join(rows) + "\nENDDS\n")


def write_cards(threads):
    with open("stoker.zfcards", "w") as f:
        f.write(f"""GRID_FILE                    "stoker.cart"
SOLUTION_SCHEME              EXPLICIT
HYDRO_TIMESTEP               {END_S / STEPS:.9f} sec
DURATION_RUN                 {END_S} sec
BOTTOM_FRICTION_COEF_CONSTANT 0
USE_MIXING_TERMS             OFF
NUM_THREADS                  {threads}
INITIAL_CONDITION_FILE       "stoker_ic.dat"
TIME_LIST_1                  1 {END_S} {END_S} 1 sec
WSE_OUT_TIMES_LIST           1
END_PARAMETERS
""")


if __name__ == "__main__":
    write_grid()
    write_initial_condition()
    if len(sys.argv) > 2:
        STEPS = int(sys.argv[2])
    write_cards(sys.argv[1])
