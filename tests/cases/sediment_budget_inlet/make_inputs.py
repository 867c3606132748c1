#!/usr/bin/python3
"""Writes the coupled inlet into the current folder (argument: the thread count).

inlet.tel: a telescoping grid of 40 m cells, 24 by 16 (960 by 640 m), whose middle (coarse columns 9 to 14,
rows 6 to 11) is split into cells of 20 m. The sea lies on the west (columns 1 to 10), shoaling from 6 m at
the open west edge to 1.5 m at a barrier (columns 11 and 12, land) before a lagoon 2 m deep (columns 13 to
22) that ends in a flat 0.3 m deep (columns 23 and 24), which falls dry at low water. The barrier has an
inlet 80 m wide and 3 m deep (rows 8 and 9) and two gaps closed by tide gates in their east cells: row 3
(method 1, its cell out of the flow) and rows 13 and 14 (method 2, its cells in the flow with a loss), both
always open, bottom -1.5 m. A rubble mound (porosity 0.4, base 1.6 m) in the four fine cells south of the
inlet mouth on the sea side, a jetty. The west edge holds a water level that swings 0.4 m about 0 with a
period of 3 h. Waves from the wave model every hour, on a grid of 20 m cells over the whole domain: a
JONSWAP spectrum, Hs 1 m, peak 0.125 Hz, 20 degrees from the shore normal. Two sand classes (0.15 and 0.3
mm) in five layers of 0.2 m, half of each; wave-induced transport; the sediment budget on; the total-load
correction factor held at 1, so that the water holds h C, which the output gives. 6 h of 60 s steps; the
state every hour."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402
import wavecase  # noqa: E402

threads = int(sys.argv[1]) if len(sys.argv) > 1 else 1
D, NI, NJ = 40.0, 24, 16
FINE_I, FINE_J = (9, 14), (6, 11)
HOURS, DT = 6.0, 60.0
GATE1_ROWS, GATE2_ROWS, GATE_BOTTOM = (3,), (13, 14), -1.5
GATE_ROWS = GATE1_ROWS + GATE2_ROWS
MOUND_BASE, MOUND_POROSITY = 1.6, 0.4


def depth(x, y):
    """Depth (m, positive down; -999 land) at a cell centre."""
    if 400.0 <= x < 480.0:
        if 280.0 <= y < 360.0:
            return 3.0
        if int(y // D) + 1 in GATE_ROWS:
            return 1.5
        return -999.0
    if x < 400.0:
        return 6.0 - 4.5 * x / 400.0
    if x >= 880.0:
        return 0.3
    return 2.0


rects = []
for j in range(1, NJ + 1):
    for i in range(1, NI + 1):
        if FINE_I[0] <= i <= FINE_I[1] and FINE_J[0] <= j <= FINE_J[1]:
            continue
        rects.append(((i - 1) * D, (j - 1) * D, D))
h = D / 2
for fj in range(2 * (FINE_J[0] - 1), 2 * FINE_J[1]):
    for fi in range(2 * (FINE_I[0] - 1), 2 * FINE_I[1]):
        rects.append((fi * h, fj * h, h))
centres = [(x0 + d / 2, y0 + d / 2) for x0, y0, d in rects]
active = [depth(x, y) > -900.0 for x, y in centres]
# tel_records writes one depth for all; the depth of each cell is set after it.
lines = caseinputs.tel_records(rects, 0.0)
out = []
for n, line in enumerate(lines):
    words = line.split()
    words[-1] = f"{depth(*centres[n]):.4f}"
    out.append(" ".join(words))
with open("inlet.tel", "w") as f:
    f.write("coupled inlet\n0.0 0.0 0.0 " + str(len(out)) + "\n" + "\n".join(out) + "\n")


def cell_at(x, y):
    for n, (x0, y0, d) in enumerate(rects):
        if x0 < x < x0 + d and y0 < y < y0 + d:
            return n + 1
    raise ValueError((x, y))


sea = [cell_at(20.0, (j - 0.5) * D) for j in range(1, NJ + 1)]
caseinputs.write_bid("inlet.bid", [sea])
gates = [[cell_at(460.0, (j - 0.5) * D) for j in rows] for rows in (GATE1_ROWS, GATE2_ROWS)]
mound = [cell_at(x, 270.0) for x in (330.0, 350.0, 370.0, 390.0)]
# The mound dataset: one "row" of every cell in grid-file order.
caseinputs.write_start_datasets("mound.h5", len(rects), 1, {"Mound": lambda n, _: 1.0 if n in mound else 0.0})

with open("sea.xys", "w") as f:
    pts = [(t / 12.0, 0.4 * math.sin(2 * math.pi * t / 12.0 / 3.0)) for t in range(0, int(12 * (HOURS + 2)))]
    f.write(f"XY 1 {len(pts)} sea\n" + "".join(f"{t:.4f} {v:.5f}\n" for t, v in pts))

# Wave model: 48 by 32 cells of 20 m over the flow grid, land negative.
WNI, WNJ, WD = 48, 32, 20.0
wavecase.write_sim("inlet")
wavecase.write_options("inlet.opt", iprp=1, ibre=2, irs=1, iwet=0, iorvid=1)
wavecase.write_depth("inlet.dep", WNI, WNJ, WD, lambda i, j: depth((i - 0.5) * WD, (j - 0.5) * WD), ".3f")
freqs = [0.05 + 0.01 * k for k in range(20)]
rows = wavecase.jonswap(freqs, 1.0, 0.125, 3.3, 2, 20.0)
with open("inlet.spc", "w") as f:
    f.write(f"{len(freqs)} {wavecase.NDIR}\n" + " ".join(f"{v:.3f}" for v in freqs) + "\n")
    for stamp in range(1, int(HOURS) + 3):
        f.write(f"{stamp} 0.0 0.0 0.125 0.0\n")
        for row in rows:
            f.write(" ".join(f"{v:.6e}" for v in row) + "\n")

layers = "".join(f"""BED_LAYER_BEGIN
  LAYER_NUMBER               {j}
  THICKNESS                  0.2 m
  FRACTIONS                  2 0.5 0.5
BED_LAYER_END
""" for j in range(1, 6))
cells = [c for g in gates for c in g]
gate_card = (f"TIDE_GATE 2 {len(gates[0])} {len(cells)} " + " ".join(map(str, cells)) + " " + " ".join("1.0" for _ in cells) +
             f" 4 1.0 1.0 5.0 {GATE_BOTTOM} 1 4 1.0 1.0 5.0 {GATE_BOTTOM} 2")
structs = gate_card + f"""
TIDE_GATE_OPERATION_SCHEDULE 4 4 0 0
RUBBLE_MOUND_BEGIN
  RUBBLE_MOUND_DATASET       "mound.h5" "Datasets/Mound"
  ROCK_DIAMETER_CONSTANT     0.5
  STRUCTURE_POROSITY_CONSTANT {MOUND_POROSITY}
  STRUCTURE_BASE_DEPTH_CONSTANT {MOUND_BASE}
  FORCHHEIMER_COEFF_METHOD   2
RUBBLE_MOUND_END
"""
with open("inlet.zfcards", "w") as f:
    f.write(f"""GRID_FILE                    "inlet.tel"
TELESCOPING                  "inlet.tel"
WAVE_SIM_FILE                "inlet.sim"
STEERING_INTERVAL            1.0 hrs
AVERAGE_LATITUDE             30.0
STARTING_DATE_TIME           2016-03-01 00:00:00
HYDRO_TIMESTEP               {DT} sec
DURATION_RUN                 {HOURS} hrs
DURATION_RAMP                0.5 hrs
BOUNDARY_BEGIN
  CELLSTRING                 "inlet.bid" 1
  WSE_BEGIN
    WSE_CURVE                "sea.xys"
  WSE_END
BOUNDARY_END
{structs}CALC_SEDIMENT_TRANSPORT      ON
MULTIPLE_GRAIN_SIZES         2 0.15 0.3
{layers}TOTAL_LOAD_CORRECTION_FACTOR_CONSTANT 1.0
WAVE_INDUCED_SED_TRANS       ON
GLOBAL_SEDIMENT_BUDGET       ON
TIME_LIST_1                  1 0 {HOURS} 1 hrs
WSE_OUT_TIMES_LIST           1
SED_OUT_TIMES_LIST           1
MORPH_OUT_TIMES_LIST         1
BEDCOMP_OUT_TIMES_LIST       1
THICKNESS_OUTPUT             ON
BED_FRAC_OUTPUT              ON
CONC_FRAC_OUTPUT             ON
TOTAL_WATER_DEPTH_OUTPUT     ON
NUM_THREADS                  {threads}
END_PARAMETERS
""")
