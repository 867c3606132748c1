#!/usr/bin/env python3
"""Inputs of the coupled restart case: a plane beach in a closed basin (30 by 6 cells of 20 m, 4 m deep
offshore to 1 m of land), the wave model on the same cells every 3 h, fed by five narrow spectra whose
heights (0.5, 0.6, 0.7, 0.8 and 0.9 m) tell them apart; the wave fields on the flow grid listed every
hour. Argument: "full" (0 to 12 h, a hot-start file at
6 h) or "rest" (from that file to 12 h); a second argument sets the thread count (default 2). A number alone
(as scripts/fuzz gives it) is the thread count of the full run."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

args = sys.argv[1:]
if args and args[0].isdigit():
    args = ["full"] + args
kind = args[0]
threads = int(args[1]) if len(args) > 1 else 2
ni, nj, dx = 30, 6, 20.0


def depth(i):
    return 4.0 + (-1.0 - 4.0) * (i - 0.5) / ni


caseinputs.write_cart("beach.cart", ni, nj, dx, dx, lambda i, j: depth(i))

cards = """ZEFRIN_VERSION               5.0
GRID_FILE                    "beach.cart"
WAVE_SIM_FILE                "beach.sim"
STEERING_INTERVAL            3.0 hrs
STARTING_DATE_TIME           2016-03-01 00:00:00
HYDRO_TIMESTEP               600.0 sec
DURATION_RUN                 12.0 hrs
DURATION_RAMP                1.0 hrs
TIME_LIST_1                  1 0 12 1 hrs
WAVE_OUT_TIMES_LIST          1
"""
cards += f"NUM_THREADS                  {threads}\n"
if kind == "full":
    cards += "HOT_START_TIME               6.0 hrs\n"
else:
    cards += 'INITIAL_CONDITION_FILE       "Hot_Start.h5" Datasets/\n'
open("beach.zfcards", "w").write(cards + "END_PARAMETERS\n")

open("beach.sim", "w").write("ZEFRIN    0.0 0.0 0.0\nOPTS  beach.opt\nDEP   beach.dep\nSPEC  beach.spc\n"
                             "WAVE  beach_wave.wav\n")
open("beach.opt", "w").write("1 !iprp\n0 !ibre\n1 !irs\n0 !iwet\n1 !iorvid\n")
rows = [" ".join(f"{depth(i):.3f}" for i in range(1, ni + 1)) for _ in range(nj)]
open("beach.dep", "w").write(f"{ni} {nj} {dx} {dx}\n" + "\n".join(rows) + "\n")

caseinputs.write_narrow_spectra("beach.spc", (0.5, 0.6, 0.7, 0.8, 0.9))
