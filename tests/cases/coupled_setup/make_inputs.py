#!/usr/bin/env python3
"""Inputs of the wave set-up case: a plane beach (1:100, 3 m deep at the wave grid's offshore edge) in a
closed square basin of 80 by 80 cells of 5 m turned 30 degrees to the wave grid, whose 60 by 60 cells of 10 m
cover it. Waves of 1 m and 8 s arrive along the wave grid's x axis, all their energy in one frequency and
one direction bin. Argument: the flow's thread count."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

threads = int(sys.argv[1]) if len(sys.argv) > 1 else 1
nw, dw = 60, 10.0            # wave grid
nf, df = 80, 5.0             # flow grid
turn = 30.0                  # flow grid against the wave grid, degrees
slope, deep = 1.0 / 100.0, 3.0
cx = cy = 0.5 * nw * dw      # both grids centred on the wave grid's centre


def depth(xw):
    """Still-water depth (m) at the distance xw from the wave grid's offshore edge."""
    return deep - slope * xw


# Flow grid: origin at its lower-left corner, turned by turn degrees about it (the file gives 360 - angle).
c, s = math.cos(math.radians(turn)), math.sin(math.radians(turn))
half = 0.5 * nf * df
ox, oy = cx - (half * c - half * s), cy - (half * s + half * c)
caseinputs.write_cart("setup.cart", nf, nf, df, df,
                      lambda i, j: depth(ox + (i - 0.5) * df * c - (j - 0.5) * df * s), angle=360.0 - turn,
                      origin=(ox, oy))

open("setup.zfcards", "w").write(f"""ZEFRIN_VERSION               5.0
GRID_FILE                    "setup.cart"
WAVE_SIM_FILE                "setup.sim"
STEERING_INTERVAL            0.5 hrs
STARTING_DATE_TIME           2016-03-01 00:00:00
HYDRO_TIMESTEP               20.0 sec
DURATION_RUN                 1.0 hrs
DURATION_RAMP                0.25 hrs
TIME_LIST_1                  1 1.0 1.0 1 hrs
WSE_OUT_TIMES_LIST           1
VEL_OUT_TIMES_LIST           1
NUM_THREADS                  {threads}
END_PARAMETERS
""")

open("setup.sim", "w").write("ZEFRIN    0.0 0.0 0.0\nOPTS  setup.opt\nDEP   setup.dep\nSPEC  setup.spc\n"
                             "WAVE  setup_wave.wav\n")
open("setup.opt", "w").write("1 !iprp\n1 !ibre\n1 !irs\n0 !iwet\n1 !iorvid\n")
rows = [" ".join(f"{depth((i + 0.5) * dw):.4f}" for i in range(nw)) for _ in range(nw)]
open("setup.dep", "w").write(f"{nw} {nw} {dw} {dw}\n" + "\n".join(rows) + "\n")

# One frequency (0.125 Hz of a 0.01 Hz bin) and the shore-normal bin (18 of 35, 5 degrees): m0 = Hs^2/16.
hs, fb, dth = 1.0, 0.01, math.pi / 36
out = ["3 35", "0.115 0.125 0.135"]
for stamp in (1, 2, 3):
    out.append(f"{stamp} 0.0 0.0 0.125 0.0")
    for k in range(3):
        dens = [0.0] * 35
        if k == 1:
            dens[17] = hs * hs / 16.0 / (fb * dth)
        out.append(" ".join(f"{v:.6e}" for v in dens))
open("setup.spc", "w").write("\n".join(out) + "\n")
