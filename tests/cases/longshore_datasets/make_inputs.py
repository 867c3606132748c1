#!/usr/bin/python3
"""The inputs of the longshore-current case driven by waves read from datasets, at the thread count of the
first argument: the beach of the in-process longshore test (tests/unit/steering/test_longshore_fixture.h),
80 by 6 cells of 2 by 10 m on a 1:50 slope, 75 wet columns and 5 of land; the south and north rows from the
column beside the offshore one (columns 2 to 75) as cross-shore strings, the offshore column held at level
0, momentum advection on; the same waves as
the stand-in of that test, written into waves.h5 as the five wave datasets, the same step at 0 and 2 h.

The waves: H = 0.78 h in the surf zone out to the breaker depth of 2 m, Green's law outside; T 14 s;
directions by Snell's law from 10 degrees at the breaker line; dissipation (the loss of the shoreward
energy flux) and the forcing (5/16) g gamma^2 m h^1.5 sin(theta_b) cos(theta_b) / sqrt(h_b) alongshore,
both in the surf zone only."""
import math
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

threads = int(sys.argv[1])
slope, gamma, hb, thetab, period, g = 0.02, 0.78, 2.0, math.radians(10.0), 14.0, 9.806
dx, dy, nwet, nout, nland, nj = 2.0, 10.0, 75, 25, 5, 6
ni = nwet + nland


def depth(i):
    """Still-water depth at the centre of column i (1..ni), m; negative on land."""
    return slope * dx * (nwet - i + 0.5)


def waves(h):
    """Height, period, direction (degrees counterclockwise from east, toward which the waves travel),
    dissipation per unit density (negative where they break) and forcing (x, y) at still-water depth h."""
    surf = 0.0 < h <= hb
    theta = math.asin(math.sin(thetab) * math.sqrt(max(h, 0.0) / hb))
    if h <= 0.0:
        height = 0.0
    else:
        height = gamma * h if surf else gamma * hb * (hb / h) ** 0.25
    diss = 5.0 / 16.0 * g ** 1.5 * gamma ** 2 * slope * h ** 1.5 * math.cos(theta) if surf else 0.0
    fy = (5.0 / 16.0 * g * gamma ** 2 * slope * h ** 1.5 * math.sin(thetab) * math.cos(thetab) / math.sqrt(hb)
          if surf else 0.0)
    return height, period, math.degrees(theta), -diss, 0.0, fy


caseinputs.write_cart("beach.cart", ni, nj, dx, dy, lambda i, j: depth(i))
offshore = [1 + (j - 1) * ni for j in range(1, nj + 1)]
rows = [[i + (j - 1) * ni for i in range(2, nwet + 1)] for j in (1, nj)]
caseinputs.write_bid("beach.bid", rows + [offshore])

cells = [waves(depth(c % ni + 1)) for c in range(ni * nj)]
times = [0.0, 2.0]
with h5py.File("waves.h5", "w") as f:
    f.create_dataset("File Type", data=np.array([b"Orvid"], dtype="S6"))
    f.create_dataset("File Version", data=np.array([1.0], dtype="f4"))
    scalar = [("Height", 0), ("Period", 1), ("Direction", 2), ("Dissipation", 3)]
    sets = [(name, "DATASET SCALAR", np.array([[c[q] for c in cells]] * len(times), dtype="f4"))
            for name, q in scalar]
    sets.append(("Forcing", "DATASET VECTOR", np.array([[[c[4], c[5]] for c in cells]] * len(times), dtype="f4")))
    for name, kind, v in sets:
        grp = f.create_group("Waves/" + name)
        grp.attrs["Grouptype"] = np.bytes_(kind)
        grp.attrs["TimeUnits"] = np.bytes_("Hours")
        grp.create_dataset("Times", data=np.array(times, dtype="f8"))
        grp.create_dataset("Values", data=v)
        grp.create_dataset("Mins", data=v.reshape(len(times), -1).min(axis=1))
        grp.create_dataset("Maxs", data=v.reshape(len(times), -1).max(axis=1))

with open("beach.zfcards", "w") as out:
    out.write(f"""GRID_FILE "beach.cart"
CROSS_SHORE_CELLSTRING "beach.bid" 1
CROSS_SHORE_CELLSTRING "beach.bid" 2
BOUNDARY_BEGIN
CELLSTRING "beach.bid" 3
WSE_BEGIN
WSE_VALUE 0.0
WSE_END
BOUNDARY_END
AVERAGE_LATITUDE 0.0
USE_ADVECTION_TERMS ON
USE_MIXING_TERMS OFF
USE_WALL_FRICTION_TERMS OFF
BOTTOM_ROUGHNESS_METHOD COEFFICIENT
BOTTOM_FRICTION_COEF_CONSTANT 6.366e-4
WAVE-CURRENT_MEAN_STRESS QUAD
WAVE_BOTTOM_FRICTION_COEFFICIENT 100.0
WAVE_HEIGHT_DATASET "waves.h5" "Waves/Height"
WAVE_PERIOD_DATASET "waves.h5" "Waves/Period"
WAVE_DIRECTION_DATASET "waves.h5" "Waves/Direction"
WAVE_DISS_DATASET "waves.h5" "Waves/Dissipation"
WAVE_RSTRESS_DATASET "waves.h5" "Waves/Forcing"
WAVE_BREAKING_SMOOTHING_ITERATIONS 0
WAVE_DISSIPATION_SMOOTHING_ITERATIONS 0
WAVE_STRESSES_SMOOTHING_ITERATIONS 0
WAVE_PERIOD_SMOOTHING_ITERATIONS 0
HYDRO_TIMESTEP 10.0 sec
DURATION_RUN 2.0 hrs
DURATION_RAMP 1.0 hrs
TIME_LIST_1 1 2.0 2.0 1 hrs
VEL_OUT_TIMES_LIST 1
WSE_OUT_TIMES_LIST 1
NUM_THREADS {threads}
END_PARAMETERS
""")
