#!/usr/bin/python3
"""Writes the wetting-and-drying bowl into the current folder: bowl.cart, a paraboloid bowl of N x N
cells of DX m, depth H0 (1 - r^2 / A^2) below the datum, centred on the grid; ic.h5, the start of
Thacker's planar solution (level and velocity at t = 0); bowl.zfcards, PERIODS periods (to a whole number
of output intervals) of DT s steps with the time scheme of argument 2 (TWO-LEVEL or THREE-LEVEL), the water
balance, levels written every OUT_S s and the hot-start file at the end, at the thread count of argument 1.
Argument 3, when given: "first", the same run stopped at its hot start at RESTART_S (file "bowl_hot.h5"), or
"rest", its continuation from that file to the end, with the hot-start file at the end in "bowl_end.h5"."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

N, DX = 26, 250.0
H0, A = 10.0, 3000.0
SWING = 1.0                       # level swing at the rest shoreline, m
SIGMA = SWING * A / (2.0 * H0)    # radius of the circle the centre of the wet disc runs on, m
GRAV = 9.81
OMEGA = math.sqrt(2.0 * GRAV * H0) / A
PERIOD = 2.0 * math.pi / OMEGA
DT, PERIODS, OUT_S = 8.0, 2.5, 200.0
# The run: PERIODS periods, rounded up to a whole number of output intervals (and so of steps).
END_S = math.ceil(PERIODS * PERIOD / OUT_S) * OUT_S
DRAG = 1.0e-5
RESTART_S = 1200.0


def centre(i):
    """Coordinate of the centre of column (or row) i, 1-based, about the bowl's axis."""
    return (i - 0.5 - N / 2) * DX


def depth(i, j):
    r2 = centre(i) ** 2 + centre(j) ** 2
    return H0 * (1.0 - r2 / A ** 2)


def level(x, y, t):
    """Thacker's planar surface: sigma H0 / A^2 (2 x cos wt - 2 y sin wt - sigma)."""
    return SIGMA * H0 / A ** 2 * (2.0 * x * math.cos(OMEGA * t) - 2.0 * y * math.sin(OMEGA * t) - SIGMA)


def velocity(t):
    return -SIGMA * OMEGA * math.sin(OMEGA * t), -SIGMA * OMEGA * math.cos(OMEGA * t)


if __name__ == "__main__":
    threads, scheme = sys.argv[1], (sys.argv[2] if len(sys.argv) > 2 else "TWO-LEVEL")
    kind = sys.argv[3] if len(sys.argv) > 3 else "full"
    caseinputs.write_cart("bowl.cart", N, N, DX, DX, depth)
    u0, v0 = velocity(0.0)

    def wet(i, j):
        return level(centre(i), centre(j), 0.0) + depth(i, j) > 0.0

    caseinputs.write_start_datasets("ic.h5", N, N, {
        "Water_Elevation": lambda i, j: level(centre(i), centre(j), 0.0),
        "u": lambda i, j: u0 if wet(i, j) else 0.0,
        "v": lambda i, j: v0 if wet(i, j) else 0.0,
    })
    hours = END_S / 3600.0
    hot = RESTART_S / 3600.0 if kind == "first" else hours
    cards = [
        'GRID_FILE                    "bowl.cart"',
        f"HYDRO_TIMESTEP               {DT} sec",
        f"DURATION_RUN                 {hot if kind == 'first' else hours:.8f} hrs",
        "DURATION_RAMP                0.0 hrs",
        'INITIAL_CONDITION_FILE       ' + ('"bowl_hot.h5"' if kind == "rest" else '"ic.h5"') + ' Datasets/',
        f"TEMPORAL_SCHEME              {scheme}",
        "BOTTOM_ROUGHNESS_METHOD      COEFFICIENT",
        f"BOTTOM_FRICTION_COEF_CONSTANT {DRAG}",
        "WATER_BALANCE                ON",
        'HOT_START_FILE               ' + ('"bowl_end.h5"' if kind == "rest" else '"bowl_hot.h5"'),
        f"HOT_START_TIME               {hot:.8f} hrs",
        f"NUM_THREADS                  {threads}",
        f"TIME_LIST_1                  1 0 {hours:.8f} {OUT_S / 3600.0:.8f} hrs",
        "WSE_OUT_TIMES_LIST           1",
        "END_PARAMETERS",
    ]
    with open("bowl.zfcards", "w") as f:
        f.write("\n".join(cards) + "\n")
