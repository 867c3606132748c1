#!/usr/bin/python3
"""Checks the nested child channel against its parent, the analytic standing tide (see make_inputs.py and
README.md). Arguments: the run folders as VARIANT-tTHREADS. Prints one line per metric; exits 1 on a
failure."""
import math
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

G, H, L, A0 = 9.81, 10.0, 50000.0, 0.1
W = 2.0 * math.pi / (12.4206012 * 3600.0)
K = W / math.sqrt(G * H)
AMP = A0 / math.cos(K * L)
NI, DX, X0 = 50, 500.0, 25000.0
# The amplitude ratios to the mouth's 0.1 m at 25 km and at the wall.
RATIO_25 = math.cos(K * L / 2.0) / math.cos(K * L)  # 1.2359
RATIO_WALL = 1.0 / math.cos(K * L)                  # 1.3179
# Tolerances: see README.md.
TOL_LEVEL = 0.01
TOL_VEL = 0.02
TOL_TURN = 1e-4


def solution(folder, name):
    for f in ("child_wse.h5", "child_vel.h5", "child_sol.h5"):
        p = os.path.join(folder, f)
        if os.path.exists(p):
            with h5py.File(p, "r") as h:
                if name in h:
                    return h[name]["Times"][:].astype(np.float64), h[name]["Values"][:].astype(np.float64)
    raise SystemExit(f"{folder}: no dataset {name}")


def fit(t_hours, y):
    """Amplitude of the M2 constituent fitted by least squares with a mean."""
    t = t_hours * 3600.0
    a = np.column_stack([np.ones_like(t), np.cos(W * t), np.sin(W * t)])
    c = np.linalg.lstsq(a, y, rcond=None)[0]
    return math.hypot(c[1], c[2])


def levels(folder):
    t, v = solution(folder, "Simulation/Water_Elevation")
    # Middle row: grid-file cells 51..100; the boundary cell first, the wall cell last.
    return fit(t, v[:, NI]) / A0, fit(t, v[:, 2 * NI - 1]) / A0


def check_levels(folder):
    rb, rw = levels(folder)
    metric(f"{folder} ratio at the nested boundary", abs(rb / RATIO_25 - 1.0) <= TOL_LEVEL,
           f"{rb:.4f} (parent {RATIO_25:.4f})")
    metric(f"{folder} ratio at the wall", abs(rw / RATIO_WALL - 1.0) <= TOL_LEVEL, f"{rw:.4f} (parent {RATIO_WALL:.4f})")


def check_real(folder):
    """The child against the parent run's own amplitudes at the same cells (middle rows)."""
    with h5py.File(os.path.join(folder, "parent_wse.h5"), "r") as h:
        d = h["Simulation/Water_Elevation"]
        t, v = d["Times"][:].astype(np.float64), d["Values"][:].astype(np.float64)
    keep = t >= 24.0 - 1e-6
    pb = fit(t[keep], v[keep, 100 + 50]) / A0
    pw = fit(t[keep], v[keep, 100 + 99]) / A0
    rb, rw = levels(folder)
    metric(f"{folder} ratio at the nested boundary against the parent run", abs(rb / pb - 1.0) <= TOL_LEVEL,
           f"{rb:.4f} (parent run {pb:.4f})")
    metric(f"{folder} ratio at the wall against the parent run", abs(rw / pw - 1.0) <= TOL_LEVEL,
           f"{rw:.4f} (parent run {pw:.4f})")


def check_velocity(folder):
    t, v = solution(folder, "Simulation/Current_Velocity")
    x = X0 + 0.5 * DX
    parent = AMP * W / (H * K) * math.sin(K * (L - x))
    child = fit(t, v[:, NI, 0])
    metric(f"{folder} velocity amplitude at the nested boundary", abs(child / parent - 1.0) <= TOL_VEL,
           f"{child:.5f} m/s (parent {parent:.5f})")


def same_bits(one, four):
    for name in ("Simulation/Water_Elevation", "Simulation/Current_Velocity"):
        a, b = solution(one, name)[1], solution(four, name)[1]
        metric(f"{one} and {four} {name} bit for bit", a.shape == b.shape and np.array_equal(a, b))


def check_turn(folder):
    rows = []
    with open(os.path.join(folder, "Nest_bnd_vel1.tsd")) as f:
        lines = f.read().split("\n")[2:]
    for line in lines:
        if line.strip():
            rows.append([float(s) for s in line.split()[1:]])
    vals = np.array(rows)
    du = np.abs(vals[:, 0::2] - math.cos(math.radians(30.0))).max()
    dv = np.abs(vals[:, 1::2] - 0.5).max()
    metric(f"{folder} east current in the turned child's axes", du <= TOL_TURN and dv <= TOL_TURN,
           f"u {vals[0, 0]:.4f} v {vals[0, 1]:.4f} over {len(rows)} steps")


for folder in sys.argv[1:]:
    variant = folder.split("-")[0]
    if variant == "turn":
        check_turn(folder)
        continue
    if variant == "real":
        check_real(folder)
    else:
        check_levels(folder)
    if variant != "wse":
        check_velocity(folder)
for folder in sys.argv[1:]:
    if folder.endswith("-t1") and folder[:-3] + "-t4" in sys.argv[1:]:
        same_bits(folder, folder[:-3] + "-t4")
casecheck.finish()
