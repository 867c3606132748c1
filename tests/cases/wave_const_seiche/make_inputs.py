#!/usr/bin/python3
"""Writes a run of the constant-wave seiche case into the current folder: a closed basin 10 km long and
10 m deep (100 by 3 cells of 100 m) oscillating in its first mode from a 5 cm tilt at rest (an ASCII
initial-condition file), 20 s steps for 4600 s, the water level written every step. Arguments: the thread
count, then the kind of run:
  waves       drag coefficient 0.0025 under the QUAD wave-current law, constant waves of 1 m and 8 s running
              across the basin (from 90 degrees);
  still       no friction, no waves: the reference;
  rest        the waves run on a basin at rest, with a wave simulation file named beside the constant-wave
              cards (it does not exist: the constant waves must win without running the wave model)."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

NI, NJ, DX, DEPTH, AMP = 100, 3, 100.0, 10.0, 0.05
LENGTH = NI * DX
DT_S, END_S = 20, 4600
CD, WAVFRIC, H_WAVE, T_WAVE = 0.0025, 0.65, 1.0, 8.0


def level(i, amp):
    """Start level of column i (1-based): the first mode, high at the west wall."""
    return amp * math.cos(math.pi * (i - 0.5) * DX / LENGTH)


def write(threads, kind):
    caseinputs.write_cart("seiche.cart", NI, NJ, DX, DX, lambda i, j: DEPTH)
    amp = 0.0 if kind == "rest" else AMP
    rows = [f"{level(i, amp):14.7f}" for _ in range(1, NJ + 1) for i in range(1, NI + 1)]
    with open("seiche_ic.dat", "w") as f:
        f.write("DATASET\nOBJTYPE \"grid2d\"\nBEGSCL\n")
        f.write(f"ND {NI * NJ}\nNC {NI * NJ}\nNAME \"Water_Elevation\"\nTIMEUNITS hours\nTS 0 0.0\n")
        f.write("\n".join(rows) + "\nENDDS\n")
    cd = 0.0 if kind == "still" else CD
    cards = f"""ZEFRIN_VERSION               5.0
GRID_FILE                    "seiche.cart"
STARTING_DATE_TIME           2016-03-01 00:00:00
HYDRO_TIMESTEP               {DT_S}.0 sec
DURATION_RUN                 {END_S}.0 sec
DURATION_RAMP                0.0 hrs
NUM_THREADS                  {threads}
INITIAL_CONDITION_FILE       "seiche_ic.dat"
AVERAGE_LATITUDE             0.0
BOTTOM_ROUGHNESS_METHOD      COEFFICIENT
BOTTOM_FRICTION_COEF_CONSTANT {cd}
WAVE-CURRENT_MEAN_STRESS     QUAD
USE_WALL_FRICTION_TERMS      OFF
USE_MIXING_TERMS             OFF
TIME_LIST_1                  1 0 {END_S} {DT_S} sec
WSE_OUT_TIMES_LIST           1
VEL_OUT_TIMES_LIST           1
"""
    if kind != "still":
        cards += f"""CONSTANT_WAVE_HEIGHT         {H_WAVE} m
CONSTANT_WAVE_PERIOD         {T_WAVE} s
CONSTANT_WAVE_DIRECTION      90.0 deg
WAVE_OUT_TIMES_LIST          1
WAVE_BOT_ORB_VEL_OUTPUT      ON
WAVE_LENGTH_OUTPUT           ON
"""
    if kind == "rest":
        cards += 'WAVE_SIM_FILE                "absent.sim"\n'
    with open("seiche.zfcards", "w") as f:
        f.write(cards + "END_PARAMETERS\n")


if __name__ == "__main__":
    write(sys.argv[1], sys.argv[2])
