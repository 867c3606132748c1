#!/usr/bin/env python3
"""Writes the plane beach driven by waves read from datasets: beach_datasets.zfcards and the ORVID file
beach_datasets.h5 with the five wave datasets on the cells of beach.cart (made by make_beach.py), one step
at 0, 1 and 2 hours. The waves are those of a saturated surf zone on the 1:100 beach: 1 m waves of 10 s
arrive from 20 degrees off the shore normal (north of east), break where the depth is 1 m / 0.78, and
inside keep 0.78 times the depth; their direction follows Snell's law. At 2 hours they come from 20 degrees
south of the normal instead, so the longshore current turns round in the run's second hour.

Each dataset holds one value per grid-file cell and step, in the units and axes the flow expects:
  Waves/Height       wave height, m
  Waves/Period       wave period, s
  Waves/Direction    direction the waves travel toward, degrees of the projection counterclockwise from east
  Waves/Dissipation  breaking dissipation per unit water density, m^3/s^3, negative where waves break
  Waves/Forcing      wave forcing (force per unit area over the water density), m^2/s^2, a vector in the
                     flow grid's axes
Run it in this folder; then `zefrin beach_datasets.zfcards` (or scripts/run
examples/coupled/beach_datasets.zfcards). An optional argument sets the flow's thread count."""
import math
import os
import sys

import h5py
import numpy as np

here = os.path.dirname(os.path.abspath(__file__))
ni, nj, dx = 60, 40, 10.0
deep, land = 5.0, -1.0
g = 9.806
gamma, height, period = 0.78, 1.0, 10.0
slope = (deep - land) / (ni * dx)
hb = height / gamma  # breaking depth
threads = int(sys.argv[1]) if len(sys.argv) > 1 else 0


def depth(i):
    """Depth (m, positive down) of column i (1..ni) at its centre, as in beach.cart."""
    return deep + (land - deep) * (i - 0.5) / ni


def waves(i, angle_b):
    """Height, period, direction, dissipation and forcing (x, y) at column i for waves that break at the
    angle angle_b (radians, positive toward north) in the depth hb."""
    h = depth(i)
    if h <= 0.0:
        return 0.0, period, math.degrees(angle_b), 0.0, 0.0, 0.0
    s = max(min(math.sin(angle_b) * math.sqrt(h / hb), 1.0), -1.0)
    theta = math.asin(s)
    if h > hb:
        return height, period, math.degrees(theta), 0.0, 0.0, 0.0
    # Inside the surf zone: the energy flux E cg cos(theta) of H = gamma h in shallow water lost over the
    # slope; the forcing is that loss turned by the direction (sin(theta)/c is Snell's constant) and the
    # cross-shore gradient of Sxx = 3/2 E.
    diss = 5.0 / 16.0 * g ** 1.5 * gamma ** 2 * slope * h ** 1.5 * math.cos(theta)
    fy = diss * math.sin(angle_b) / math.sqrt(g * hb)
    fx = 3.0 / 8.0 * g * gamma ** 2 * h * slope
    return gamma * h, period, math.degrees(theta), -diss, fx, fy


times = [0.0, 1.0, 2.0]
angles = [math.radians(20.0), math.radians(20.0), math.radians(-20.0)]
columns = [[waves(i, a) for i in range(1, ni + 1)] for a in angles]


def field(q):
    """Quantity q of every step and grid-file cell (cells run along x first)."""
    return np.array([[col[(c % ni)][q] for c in range(ni * nj)] for col in columns], dtype="f4")


with h5py.File(os.path.join(here, "beach_datasets.h5"), "w") as f:
    f.create_dataset("File Type", data=np.array([b"Orvid"], dtype="S6"))
    f.create_dataset("File Version", data=np.array([1.0], dtype="f4"))
    forcing = np.stack([field(4), field(5)], axis=-1)
    for name, kind, v in [("Height", "DATASET SCALAR", field(0)), ("Period", "DATASET SCALAR", field(1)),
                          ("Direction", "DATASET SCALAR", field(2)), ("Dissipation", "DATASET SCALAR", field(3)),
                          ("Forcing", "DATASET VECTOR", forcing)]:
        grp = f.create_group("Waves/" + name)
        grp.attrs["Grouptype"] = np.bytes_(kind)
        grp.attrs["TimeUnits"] = np.bytes_("Hours")
        grp.create_dataset("Times", data=np.array(times, dtype="f8"))
        grp.create_dataset("Values", data=v)
        grp.create_dataset("Mins", data=v.reshape(len(times), -1).min(axis=1))
        grp.create_dataset("Maxs", data=v.reshape(len(times), -1).max(axis=1))

cards = """! The plane beach of beach.zfcards driven by waves read from datasets (made by beach_datasets.py).
ZEFRIN_VERSION               5.0
GRID_FILE                    "beach.cart"
WAVE_HEIGHT_DATASET          "beach_datasets.h5" "Waves/Height"
WAVE_PERIOD_DATASET          "beach_datasets.h5" "Waves/Period"
WAVE_DIRECTION_DATASET       "beach_datasets.h5" "Waves/Direction"
WAVE_DISS_DATASET            "beach_datasets.h5" "Waves/Dissipation"
WAVE_RSTRESS_DATASET         "beach_datasets.h5" "Waves/Forcing"
AVERAGE_LATITUDE             30.0
STARTING_DATE_TIME           2016-03-01 00:00:00
HYDRO_TIMESTEP               10.0 sec
DURATION_RUN                 2.0 hrs
DURATION_RAMP                0.25 hrs
! Water level, velocity and the waves every 10 minutes, into beach_datasets_wse.h5, _vel.h5 and _wave.h5.
TIME_LIST_1                  1 0 2 0.1666667 hrs
WSE_OUT_TIMES_LIST           1
VEL_OUT_TIMES_LIST           1
WAVE_OUT_TIMES_LIST          1
"""
if threads > 0:
    cards += f"NUM_THREADS                  {threads}\n"
with open(os.path.join(here, "beach_datasets.zfcards"), "w") as out:
    out.write(cards + "END_PARAMETERS\n")
