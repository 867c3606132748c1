#!/usr/bin/env python3
"""Writes the coupled plane-beach case: a closed basin of 60 by 40 cells of 10 m whose bed rises linearly
from 5 m depth at the offshore (west) wall to 1 m of dry land at the east wall, and the wave model on the
same cells, fed every half hour by a JONSWAP spectrum (Hs 1 m, peak 0.1 Hz, gamma 3.3, cos^2 spreading about
20 degrees north of the shore normal). The waves break on the beach, raise the water there and drive a
current along it. Run it in this folder; then `zefrin beach.zfcards` (or scripts/run
examples/coupled/beach.zfcards); beach_roller.zfcards runs the same beach with the surface roller, and
beach_explicit.zfcards with the explicit solver. An optional argument sets the flow's thread count."""
import math
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
ni, nj, dx = 60, 40, 10.0
deep, land = 5.0, -1.0
g = 9.806
threads = int(sys.argv[1]) if len(sys.argv) > 1 else 0


def depth(i):
    """Depth (m, positive down) of column i (1..ni) at its centre."""
    return deep + (land - deep) * (i - 0.5) / ni


def write(name, text):
    with open(os.path.join(here, name), "w") as out:
        out.write(text)


def e(v):
    return f"{v:13.4E}"


# Flow grid: an ASCII Cartesian grid whose edges are walls.
lines = [
    "GRID_TYPE                REGULAR",
    "GRID_VERSION              1.0",
    "GRID_MODIFICATION_NUMBER       0",
    "GRID_ANGLE           " + e(0.0) + " 'deg'",
    "GRID_ORIGIN_X        " + e(0.0) + " 'm'",
    "GRID_ORIGIN_Y        " + e(0.0) + " 'm'",
    f"GRID_NUMBER_CELLS_X  {ni:6d}",
    f"GRID_NUMBER_CELLS_Y  {nj:6d}",
    "GRID_RESOLUTION_X    " + e(dx) + " m",
    "GRID_RESOLUTION_Y    " + e(dx) + " m",
    "GRID_DEPTHS_BEGIN",
]
for j in range(nj):
    for i in range(1, ni + 1):
        lines.append(e(depth(i)))
lines += ["GRID_DEPTHS_END", "GRID_ACTIVITY_BEGIN"] + [f"{1:5d}"] * (ni * nj) + ["GRID_ACTIVITY_END"]
write("beach.cart", "\n".join(lines) + "\n")

cards = """! Waves on a plane beach drive set-up and a longshore current (made by make_beach.py).
ZEFRIN_VERSION               5.0
GRID_FILE                    "beach.cart"
WAVE_SIM_FILE                "beach.sim"
STEERING_INTERVAL            0.5 hrs
AVERAGE_LATITUDE             30.0
STARTING_DATE_TIME           2016-03-01 00:00:00
HYDRO_TIMESTEP               10.0 sec
DURATION_RUN                 1.0 hrs
DURATION_RAMP                0.25 hrs
! Water level and velocity every 10 minutes, into beach_wse.h5 and beach_vel.h5.
TIME_LIST_1                  1 0 1 0.1666667 hrs
WSE_OUT_TIMES_LIST           1
VEL_OUT_TIMES_LIST           1
"""
# The same beach with the surface roller: breaking feeds a roller that carries the energy shoreward before
# giving it off, adds its stress to the forcing and its share to the wave mass flux.
roller = cards.replace("! Waves on a plane beach drive set-up and a longshore current (made by make_beach.py).",
                       "! The plane beach with the surface roller (made by make_beach.py).")
roller = roller.replace("into beach_wse.h5 and beach_vel.h5", "into beach_roller_wse.h5 and beach_roller_vel.h5")
roller += """WAVE_FLUX                    ON
ROLLER_MASS_FLUX             ON
CALC_ROLLER                  ON
ROLLER_DISSIPATION_COEF      0.1
ROLLER_SCHEME                UPWIND1
! The roller's energy, stress and dissipation on the flow grid, every 10 minutes into beach_roller_wave.h5;
! the wave model's file beach_wave_out.h5 gains the roller on the wave grid, a step per wave run.
WAVE_OUT_TIMES_LIST          1
ROLLER_ENERGY_OUTPUT         ON
ROLLER_STRESS_OUTPUT         ON
ROLLER_DISSIPATION_OUTPUT    ON
"""
# The same beach run by the explicit solver: a fixed step of 0.4 s (a Courant number of about 0.3 on the
# 5 m offshore depth), the wave model inline every half hour as in the implicit run.
explicit = cards.replace("! Waves on a plane beach drive set-up and a longshore current (made by make_beach.py).",
                         "! The plane beach run by the explicit solver (made by make_beach.py).")
explicit = explicit.replace("HYDRO_TIMESTEP               10.0 sec",
                            "SOLUTION_SCHEME              EXPLICIT\nHYDRO_TIMESTEP               0.4 sec")
explicit = explicit.replace("into beach_wse.h5 and beach_vel.h5", "into beach_explicit_wse.h5 and beach_explicit_vel.h5")
if threads > 0:
    cards += f"NUM_THREADS                  {threads}\n"
    roller += f"NUM_THREADS                  {threads}\n"
    explicit += f"NUM_THREADS                  {threads}\n"
write("beach.zfcards", cards + "END_PARAMETERS\n")
write("beach_roller.zfcards", roller + "END_PARAMETERS\n")
write("beach_explicit.zfcards", explicit + "END_PARAMETERS\n")

# Wave model: the same cells, land as negative depth; results into the ORVID file beach_wave_out.h5.
write("beach.sim", "ZEFRIN    0.0 0.0 0.0\n"
      "OPTS  beach.opt\nDEP   beach.dep\nSPEC  beach.spc\nWAVE  beach_wave.wav\n")
write("beach.opt", "1 !iprp\n2 !ibre\n1 !irs\n0 !iwet\n1 !iorvid\n")
rows = [" ".join(f"{depth(i):.3f}" for i in range(1, ni + 1)) for _ in range(nj)]
write("beach.dep", f"{ni} {nj} {dx} {dx}\n" + "\n".join(rows) + "\n")

fp, hs, mean = 0.1, 1.0, math.radians(20.0)
freqs = [0.04 + 0.01 * k for k in range(30)]
ndir = 35
dtheta = math.pi / 36
# Scaled so that m0 = Hs^2/16 through the JONSWAP integral 1.52 alpha g^2 / (5 (2 pi)^4 fp^4).
alpha = hs * hs / 16 * 5 * (2 * math.pi) ** 4 * fp ** 4 / (1.52 * g * g)


def jonswap(f):
    sigma = 0.07 if f <= fp else 0.09
    pm = alpha * g * g * (2 * math.pi) ** -4 * f ** -5 * math.exp(-1.25 * (fp / f) ** 4)
    return pm * 3.3 ** math.exp(-((f - fp) ** 2) / (2 * sigma * sigma * fp * fp))


# Bin k (1..35) points k*5 - 90 degrees from the shore normal; cos^2 spreading about the mean, normalised
# over the bins that carry energy.
angles = [k * dtheta - math.pi / 2 for k in range(1, ndir + 1)]
spread = [max(math.cos(a - mean), 0.0) ** 2 for a in angles]
norm = sum(spread) * dtheta
spread = [s / norm for s in spread]
lines = [f"{len(freqs)} {ndir}", " ".join(f"{f:.3f}" for f in freqs)]
for stamp in (1, 2, 3):
    lines.append(f"{stamp} 0.0 0.0 {fp} 0.0")
    for f in freqs:
        lines.append(" ".join(f"{jonswap(f) * s:.6e}" for s in spread))
write("beach.spc", "\n".join(lines) + "\n")
