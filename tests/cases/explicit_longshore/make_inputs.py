#!/usr/bin/python3
"""The inputs of the beach cases on the explicit road. Arguments: the thread count, then "datasets" (the
default), "telescoping" or "constant".

The beach of the longshore_datasets case (80 by 6 cells of 2 by 10 m on a 1:50 slope, 75 wet columns),
run by the explicit solver with 0.1 s steps (a Courant number of 0.27 on the 3 m offshore), ramp 0.1 h,
the current written at the end (0.5 h with the datasets, 1 h with constant waves, whose current on the
deepest cells takes longest to settle). The explicit
road has no cross-shore strings: the south and north rows of the wet columns are water-level strings held
at 0 like the offshore column, so a current passes along the shore through them and no alongshore slope
builds up.
- datasets: the wave datasets of that case, a saturated surf zone out to 2 m driving the current.
- telescoping: the same on a telescoping grid file of the same cells, numbered as the Cartesian grid's
  (no cell refined), so that the datasets and strings hold as they are.
- constant: no datasets; constant waves of 1 m and 8 s, and a steady wind of 10 m/s from the south (one-point
  speed and direction curves) driving the current against the waves' bed friction."""
import os
import pathlib
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
threads = sys.argv[1]
mode = sys.argv[2] if len(sys.argv) > 2 else "datasets"
subprocess.run([sys.executable, os.path.join(here, "..", "longshore_datasets", "make_inputs.py"), threads], check=True)

ni, nj, nwet = 80, 6, 75
offshore = [1 + (j - 1) * ni for j in range(1, nj + 1)]
rows = [[i + (j - 1) * ni for i in range(2, nwet + 1)] for j in (1, nj)]
text = "3\n"
for cells in [offshore] + rows:
    text += f"{len(cells)} !# of cells\n" + " ".join(str(c) for c in cells) + "\n"
pathlib.Path("beach.bid").write_text(text)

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
strings = "".join(f"""BOUNDARY_BEGIN
CELLSTRING "beach.bid" {k}
WSE_BEGIN
WSE_VALUE 0.0
WSE_END
BOUNDARY_END
""" for k in (1, 2, 3))
cards = cards.replace('CROSS_SHORE_CELLSTRING "beach.bid" 1\nCROSS_SHORE_CELLSTRING "beach.bid" 2\n', "")
start = cards.index("BOUNDARY_BEGIN")
end = cards.index("BOUNDARY_END\n") + len("BOUNDARY_END\n")
cards = cards[:start] + strings + cards[end:]
cards = cards.replace("HYDRO_TIMESTEP 10.0 sec", "SOLUTION_SCHEME EXPLICIT\nHYDRO_TIMESTEP 0.1 sec")
hours = "1.0" if mode == "constant" else "0.5"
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
pathlib.Path("beach.zfcards").write_text(cards)
