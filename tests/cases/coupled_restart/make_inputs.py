#!/usr/bin/python3
"""Inputs of the coupled restart: a plane beach of 30 by 6 cells of 20 m (4 m deep offshore, west, to 1 m of
land), the wave model inline on the same cells every 2 h (one spectrum a run, heights 0.5 to 1.1 m), a tide
of sea water at the offshore string (0.4 m, 30 ppt) over a beach of brackish water (20 ppt), and a bed of
two sand classes (0.15 and 0.3 mm) in two layers, with the sediment budget of every step. Arguments: the
kind, "full" (0 to 12 h, a hot-start file at 5 h), "first" (the same stopped at 5 h) or "rest" (from the
hot-start file of "first" to 12 h, into the same solution files), and the thread count. Every output group
every hour."""
import math
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

NI, NJ, DX = 30, 6, 20.0
HOT_H, END_H, STEER_H = 5, 12, 2
HEIGHTS = (0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1)  # one spectrum for each wave run, 0 to 12 h


def depth(i):
    return 4.0 + (-1.0 - 4.0) * (i - 0.5) / NI


def write_bid():
    with h5py.File("beach_bid.h5", "w") as f:
        f.create_dataset("File Type", data=np.array([b"Orvid"], dtype="S6"))
        f.create_dataset("File Version", data=np.array([1.0], dtype="f4"))
        g = f.create_group("Sea")
        g.create_dataset("Cells", data=np.array([1 + j * NI for j in range(NJ)], dtype="i4"))
        times = np.arange(0.0, END_H + 0.25, 0.25, dtype="f4")
        g.create_dataset("Times", data=times)
        g.create_dataset("WaterLevel", data=(0.4 * np.sin(2.0 * math.pi * times / 12.42)).astype("f4"))
        g.create_dataset("Sal_Times", data=np.array([0.0, END_H], dtype="f4"))
        g.create_dataset("Salinity", data=np.array([30.0, 30.0], dtype="f4"))


def write_waves():
    open("beach.sim", "w").write("ZEFRIN    0.0 0.0 0.0\nOPTS  beach.opt\nDEP   beach.dep\nSPEC  beach.spc\n"
                                 "WAVE  beach_wave.wav\n")
    open("beach.opt", "w").write("1 !iprp\n1 !ibre\n1 !irs\n1 !iwet\n1 !iorvid\n")
    rows = [" ".join(f"{depth(i):.3f}" for i in range(1, NI + 1)) for _ in range(NJ)]
    open("beach.dep", "w").write(f"{NI} {NJ} {DX} {DX}\n" + "\n".join(rows) + "\n")
    caseinputs.write_narrow_spectra("beach.spc", HEIGHTS)


def write_cards(kind, threads):
    end = HOT_H if kind == "first" else END_H
    cards = f"""ZEFRIN_VERSION               5.0
GRID_FILE                    "beach.cart"
WAVE_SIM_FILE                "beach.sim"
STEERING_INTERVAL            {STEER_H}.0 hrs
STARTING_DATE_TIME           2016-03-01 00:00:00
HYDRO_TIMESTEP               300.0 sec
DURATION_RUN                 {end}.0 hrs
DURATION_RAMP                1.0 hrs
HDRIVER_CELLSTRING           "beach_bid.h5" "Sea"
CALC_SALINITY                ON
SALINITY_IC                  20.0
CALC_SEDIMENT_TRANSPORT      ON
MULTIPLE_GRAIN_SIZES         2 0.15 0.3
MIXING_LAYER_CONSTANT_THICKNESS 0.01 m
BED_LAYERS_MIN_THICKNESS     0.05 m
BED_LAYERS_MAX_THICKNESS     0.5 m
BED_LAYER_BEGIN
  LAYER_NUMBER               1
  THICKNESS                  0.2 m
  FRACTIONS                  2 0.6 0.4
BED_LAYER_END
BED_LAYER_BEGIN
  LAYER_NUMBER               2
  THICKNESS                  0.5 m
  FRACTIONS                  2 0.3 0.7
BED_LAYER_END
MORPH_START_TIME             1.0 hrs
GLOBAL_SEDIMENT_BUDGET       ON
NUM_THREADS                  {threads}
HOT_START_TIME               {HOT_H}.0 hrs
TIME_LIST_1                  1 0 {END_H} 1 hrs
WSE_OUT_TIMES_LIST           1
VEL_OUT_TIMES_LIST           1
SALT_OUT_TIMES_LIST          1
SED_OUT_TIMES_LIST           1
MORPH_OUT_TIMES_LIST         1
WAVE_OUT_TIMES_LIST          1
"""
    if kind == "rest":
        cards += 'INITIAL_CONDITION_FILE       "Hot_Start.h5" Datasets/\n'
    open("beach.zfcards", "w").write(cards + "END_PARAMETERS\n")


if __name__ == "__main__":
    kind, threads = sys.argv[1], int(sys.argv[2])
    caseinputs.write_cart("beach.cart", NI, NJ, DX, DX, lambda i, j: depth(i))
    write_bid()
    write_waves()
    write_cards(kind, threads)
