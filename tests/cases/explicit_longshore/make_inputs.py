#!/usr/bin/python3
"""The inputs of the beach cases on the explicit road. Arguments: the thread count, then "datasets" (the
default), "telescoping", "constant", "setup" or "three".

The beach of the longshore_datasets case (80 by 6 cells of 2 by 10 m on a 1:50 slope, 75 wet columns),
run by the explicit solver with 0.1 s steps (a Courant number of 0.27 on the 3 m offshore), ramp 0.1 h,
the current written at the end (0.5 h with the datasets, 1 h with constant waves, whose current on the
deepest cells takes longest to settle). The explicit road has no cross-shore strings: one water-level
string held at 0 runs round the three open sides, its cells in order, each the face neighbour of the one
before: the south row from the shore out to the offshore column, the offshore column north, the north row
back to the shore. Its along-string set-up is then one along the rows and the offshore column, and the
current passes along the shore through the rows.
- datasets: the wave datasets of that case, a saturated surf zone out to 2 m driving the current.
- telescoping: the same on a telescoping grid file of the same cells, numbered as the Cartesian grid's
  (no cell refined), so that the datasets and strings hold as they are.
- constant: no datasets; constant waves of 1 m and 8 s, and a steady wind of 10 m/s from the south (one-point
  speed and direction curves) driving the current against the waves' bed friction.
- setup: the datasets with the cross-shore forcing of the saturated surf zone as well,
  (3/8) g gamma^2 m h shoreward (Bowen et al. 1968, normal incidence), which sets the water up towards the
  shore, along the rows of the string too.
- three: as setup with the offshore column and the two rows as three strings, one step: the strings meet at
  the corners, which the set-up warns about.
- mixing: the datasets with the mixing-length eddy viscosity of the current's shear alone (no bottom, wave or
  breaking terms), a horizontal coefficient of 60 so that the distance to the dry shore bounds the mixing
  length, at most 5 m^2/s, and the eddy viscosity written with the current."""
import os
import pathlib
import subprocess
import sys

import h5py

here = os.path.dirname(os.path.abspath(__file__))
threads = sys.argv[1]
mode = sys.argv[2] if len(sys.argv) > 2 else "datasets"
subprocess.run([sys.executable, os.path.join(here, "..", "longshore_datasets", "make_inputs.py"), threads], check=True)

ni, nj, nwet = 80, 6, 75
offshore = [1 + (j - 1) * ni for j in range(1, nj + 1)]
rows = [[i + (j - 1) * ni for i in range(2, nwet + 1)] for j in (1, nj)]
strings = [offshore] + rows if mode == "three" else [rows[0][::-1] + offshore + rows[1]]
text = f"{len(strings)}\n"
for cells in strings:
    text += f"{len(cells)} !# of cells\n" + " ".join(str(c) for c in cells) + "\n"
pathlib.Path("beach.bid").write_text(text)

if mode in ("setup", "three"):
    # The cross-shore forcing of the saturated surf zone beside the datasets' alongshore one.
    slope, gamma, hb, g, dx = 0.02, 0.78, 2.0, 9.806, 2.0
    with h5py.File("waves.h5", "r+") as f:
        v = f["Waves/Forcing/Values"]
        forcing = v[()]
        for c in range(ni * nj):
            h = slope * dx * (nwet - (c % ni + 1) + 0.5)
            forcing[:, c, 0] = 3.0 / 8.0 * g * gamma ** 2 * slope * h if 0.0 < h <= hb else 0.0
        v[...] = forcing
        f["Waves/Forcing/Mins"][...] = forcing.reshape(forcing.shape[0], -1).min(axis=1)
        f["Waves/Forcing/Maxs"][...] = forcing.reshape(forcing.shape[0], -1).max(axis=1)

cards = pathlib.Path("beach.zfcards").read_text()
# The implicit case runs with momentum advection; these explicit runs keep the runs their tolerances were
# measured on, without it (with it the telescoping run departs from the Cartesian by 1.2e-3 m/s).
cards = cards.replace("USE_ADVECTION_TERMS ON", "USE_ADVECTION_TERMS OFF")
if mode == "telescoping":
    dx, dy, slope = 2.0, 10.0, 0.02
    lines = ["the longshore beach", f"0.0 0.0 0.0 {ni * nj}"]
    for j in range(1, nj + 1):
        for i in range(1, ni + 1):
            n = i + (j - 1) * ni
            north = n + ni if j < nj else 0
            east = n + 1 if i < ni else 0
            south = n - ni if j > 1 else 0
            west = n - 1 if i > 1 else 0
            depth = slope * dx * (nwet - i + 0.5)
            lines.append(f"{n:4d} {(i - 0.5) * dx:8.2f} {(j - 0.5) * dy:8.2f} {dx:6.2f} {dy:6.2f} "
                         f"{north:4d} 0 {east:4d} 0 {south:4d} 0 {west:4d} 0 {depth:8.3f}")
    pathlib.Path("beach.tel").write_text("\n".join(lines) + "\n")
    cards = cards.replace('GRID_FILE "beach.cart"', 'GRID_FILE "beach.tel"\nTELESCOPING "beach.tel"')
blocks = "".join(f"""BOUNDARY_BEGIN
CELLSTRING "beach.bid" {k}
WSE_BEGIN
WSE_VALUE 0.0
WSE_END
BOUNDARY_END
""" for k in range(1, len(strings) + 1))
cards = cards.replace('CROSS_SHORE_CELLSTRING "beach.bid" 1\nCROSS_SHORE_CELLSTRING "beach.bid" 2\n', "")
start = cards.index("BOUNDARY_BEGIN")
end = cards.index("BOUNDARY_END\n") + len("BOUNDARY_END\n")
cards = cards[:start] + blocks + cards[end:]
cards = cards.replace("HYDRO_TIMESTEP 10.0 sec", "SOLUTION_SCHEME EXPLICIT\nHYDRO_TIMESTEP 0.1 sec")
hours = "1.0" if mode == "constant" else "0.5"
if mode == "three":
    hours = f"{0.1 / 3600.0:.9f}"
cards = cards.replace("DURATION_RUN 2.0 hrs", f"DURATION_RUN {hours} hrs")
cards = cards.replace("DURATION_RAMP 1.0 hrs", "DURATION_RAMP 0.1 hrs")
cards = cards.replace("TIME_LIST_1 1 2.0 2.0 1 hrs", f"TIME_LIST_1 1 {hours} {hours} 1 hrs")
if mode == "constant":
    lines = [ln for ln in cards.splitlines(keepends=True) if not ln.startswith("WAVE_") or "FRICTION" in ln]
    cards = "".join(lines).replace("END_PARAMETERS", """CONSTANT_WAVE_HEIGHT 1.0 m
CONSTANT_WAVE_PERIOD 8.0 s
CONSTANT_WAVE_DIRECTION 0.0 deg
WIND_SPEED_CURVE "speed.xys"
WIND_DIRECTION_CURVE "dir.xys"
END_PARAMETERS""")
    os.remove("waves.h5")
    pathlib.Path("speed.xys").write_text("XYS 1 1\n0.0 10.0\n")
    pathlib.Path("dir.xys").write_text("XYS 2 1\n0.0 180.0\n")
if mode == "mixing":
    cards = cards.replace("USE_MIXING_TERMS OFF\n", """TURBULENCE_MODEL MIXING-LENGTH
EDDY_VISCOSITY_BOTTOM 0.0
EDDY_VISCOSITY_WAVE 0.0
EDDY_VISCOSITY_BREAKING 0.0
EDDY_VISCOSITY_HORIZONTAL 60.0
EDDY_VISCOSITY_MAX 5.0
EDDY_OUT_TIMES_LIST 1
""")
pathlib.Path("beach.zfcards").write_text(cards)
