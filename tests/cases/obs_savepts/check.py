#!/usr/bin/python3
"""Checks the observation-cell and save-point files of the case (in the current folder) with readers
written from their layouts, against the ORVID solution files of the same runs (read by h5py). Prints one
line per metric; exits 1 when any fails."""
import os
import re
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "restart_seiche"))
from make_inputs import DEPTH  # noqa: E402

# The text files hold 1PE11.4 values: half a unit of the fourth decimal of the mantissa.
REL = 5.001e-5


def solution(file, name):
    with h5py.File(file, "r") as f:
        g = f["Simulation/" + name]
        return g["Times"][:], g["Values"][:]


def close(a, b):
    a, b = np.asarray(a, float), np.asarray(b, float)
    return a.shape == b.shape and bool(np.all(np.abs(a - b) <= REL * np.abs(b) + 1e-9))


def read_obs(path):
    """Observation-cell file: list of (rows before it, header id list) and list of (time, values)."""
    headers, rows = [], []
    for line in open(path).read().splitlines():
        if line.startswith("% time(hrs)"):
            ids = line[len("% time(hrs)"):]
            headers.append((len(rows), [int(ids[k:k + 10]) for k in range(0, len(ids), 10)]))
        else:
            assert line[0] == " " and line[12] == " ", line
            rows.append((float(line[1:12]), [float(line[13 + 12 * k:24 + 12 * k]) for k in range((len(line) - 12) // 12)]))
    return headers, rows


def read_sp(path):
    """Save-point file: header lines, begin line, rows, closing lines after the rows."""
    lines = open(path).read().splitlines()
    k = next(i for i, l in enumerate(lines) if l.endswith("_TS_BEGIN") or "_TS_BEGIN " in l)
    head, rows, tail = lines[:k + 1], [], []
    for line in lines[k + 1:]:
        if line.endswith("_TS_END"):
            tail.append(line)
        else:
            assert not tail, "a row after a closing line"
            rows.append([float(line[1 + 12 * i:12 + 12 * i]) for i in range(len(line) // 12)])
    return head, rows, tail


et, ev = solution("seiche_wse.h5", "Water_Elevation")
vt, vv = solution("seiche_vel.h5", "Current_Velocity")
metric("solution times hold each output once", np.all(np.diff(et) > 0) and np.array_equal(et, vt))


def at(t_hours):
    k = int(np.argmin(np.abs(et - t_hours)))
    return k if abs(et[k] - t_hours) < 1e-4 else None


# ---- Observation cells (grid-file ids 2, 47, 90; flow rate at 5)
for var in ("u", "v", "eta", "Qx", "Qy"):
    ids = [5] if var in ("Qx", "Qy") else [2, 47, 90]
    headers, rows = read_obs(f"seiche_{var}.txt")
    # The hot start at 48 s follows the rows of 24 and 48 s.
    metric(f"obs {var}: the header at the start and again where the continuation began", headers == [(0, ids), (2, ids)],
           f"({headers})")
    times = [r[0] for r in rows]
    metric(f"obs {var}: rows every 24 s, none twice", np.allclose(np.array(times) * 3600.0, np.arange(24, 385, 24),
                                                                atol=0.2), f"({len(rows)} rows)")
    ok = True
    for t, vals in rows:
        k = at(t)
        if k is None:
            ok = False
            continue
        c = [i - 1 for i in ids]
        if var == "eta":
            ref = ev[k][c]
        elif var in ("u", "v"):
            ref = vv[k][c, 0 if var == "u" else 1]
        else:
            ref = vv[k][c, 0 if var == "Qx" else 1] * (ev[k][c] + DEPTH)
        ok = ok and close(vals, ref)
    metric(f"obs {var}: the solution files' values at the cells", ok)
metric("obs velpro: header only without quasi-3D", read_obs("seiche_velpro.txt")[1] == [])

# ---- Save points: P1 at (10, 10) is cell 1, "Mid channel" at (290, 30) is cell 45 (its card says 44)
console = open("console_first.txt").read()
metric("save point: a given cell that is not the nearest is reported",
       "Specific cell ID for Save Point may be incorrect" in console and " Specified Cell ID: 44" in console and
       " Calculated Cell ID: 45" in console)
cells = [0, 44]
for var, ncomp in (("eta", 1), ("uv", 2), ("flux", 2), ("totdep", 1)):
    head, rows, tail = read_sp(f"seiche_{var}.sp")
    metric(f"sp {var}: one closing line, last", tail == ["SCALAR_TS_END" if ncomp == 1 else "VECTOR_TS_END"])
    times = [r[0] for r in rows]
    metric(f"sp {var}: rows every 48 s, none twice", np.allclose(np.array(times) * 3600.0, np.arange(48, 385, 48),
                                                               atol=0.2), f"({len(rows)} rows)")
    ok = True
    for r in rows:
        k = at(r[0])
        if k is None:
            ok = False
            continue
        eta, u, v = ev[k][cells], vv[k][cells, 0], vv[k][cells, 1]
        # Local components turned to the projection's axes in 4-byte arithmetic, as the model does (the
        # grid angle 0 is kept as 360 degrees, whose 4-byte sine is not quite 0).
        a = np.float32(360.0) * np.float32(0.017453292)
        u, v = u * np.cos(a) - v * np.sin(a), u * np.sin(a) + v * np.cos(a)
        h = eta + DEPTH
        ref = {"eta": eta, "totdep": h, "uv": np.ravel(np.column_stack([u, v])),
               "flux": np.ravel(np.column_stack([u * h, v * h]))}[var]
        ok = ok and close(r[1:], ref)
    metric(f"sp {var}: the solution files' values at the points", ok)
metric("sp: no morphology files without sediment or bathymetry update",
       not os.path.exists("seiche_depth.sp") and not os.path.exists("seiche_morph.sp"))

# The header, byte for byte (the creation date is the clock's).
head = open("seiche_uv.sp").read().split("VECTOR_TS_BEGIN")[0]
expected = """SAVE_POINT_OUTPUT   uv
REFERENCE_TIME      2016-03-01 00:00:00 UTC
SAVE_POINT_LABEL    "Seiche"
CREATION_DATE       XXXX-XX-XX XX:XX
ZEFRIN_VERSION      5.00.02
HORIZ_PROJECTION    LOCAL METERS
VERT_DATUM          LOCAL METERS
TIME_UNITS          hrs
OUTPUT_UNITS        m/sec     
NUMBER_POINTS       2
 
NAME_BEGIN
  "P1"
  "Mid channel"
NAME_END
 
XY_BEGIN
       10.0000      10.0000
      290.0000      30.0000
XY_END
 
"""
masked = re.sub(r"CREATION_DATE       \d{4}-\d\d-\d\d \d\d:\d\d", "CREATION_DATE       XXXX-XX-XX XX:XX", head)
metric("sp header byte for byte", masked == expected)
spx = open("seiche.spx").read().splitlines()
metric("spx index", spx == ["ZEFRIN_FLOW_SAVE_PTS_FILENAMES", 'SAVE_POINT_LABEL    "Seiche"'] +
       [f"seiche_{v}.sp".ljust(200) for v in ("eta", "uv", "flux", "totdep")])

summary = """Observation Cells:              ON
  Time series increment:        24.00 sec
  Flow rate increment:          24.00 sec

Save Points:                    ON
  Group:                        HYDRO
  Number of variables:           4
    Variable,   File,                                   Units
      eta       seiche_eta.sp                           'm'
      uv        seiche_uv.sp                            'm/sec'
      flux      seiche_flux.sp                          'm^2/sec'
      totdep    seiche_totdep.sp                        'm'
  Number of Points:               2
  Point ID, Point Name,          Cell ID,   X-Coordinate (m),  Y-Coordinate (m)
       1     "P1"                     1      10.000             10.000
       2     "Mid channel"           45     290.000             30.000
"""
metric("summary block byte for byte", summary in console)

casecheck.finish()
