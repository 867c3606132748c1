#!/usr/bin/python3
"""Inputs of the nesting cases: a child channel over 25-50 km nested at 25 km in the 50 km standing-tide
channel, whose solution is the analytic standing wave given at 10-minute steps.

Parent: 100 x 3 cells of 500 m, 10 m deep, closed at x = L = 50 km, forced at x = 0 by an M2 level of 0.1 m:
    eta(x, t) = A cos k(L - x) cos wt,         A = 0.1 / cos kL
    u(x, t)   = -A w / (h k) sin k(L - x) sin wt
with k = w / sqrt(g h) (Lamb, Hydrodynamics, art. 176). Given two ways:
  - a parent of this system: parent.zfcards, the ORVID grid parent_grid.h5 and the ORVID solution
    parent_sol.h5 (Simulation/Water_Elevation, Simulation/Current_Velocity; times in hours);
  - a TARVEN parent: the triangle mesh fort.14 on the same 500 m spacing, fort.63 and fort.64 (seconds).
Child: 50 x 3 cells of 500 m from x = 25 km, 10 m deep; its west column is the nested string.

Usage: make_inputs.py VARIANT THREADS, VARIANT one of wse (kind 7, ORVID parent), wsevel (kind 8, ORVID
parent), real (kind 8, a parent run of this system on a telescoping grid, which run.sh runs first), tarven
(kind 8, TARVEN parent), turn (a TARVEN current of 1 m/s east into a child turned by 30 deg).
"""
import math
import sys

import h5py
import numpy as np

variant, threads = sys.argv[1], int(sys.argv[2])
G, H, L, A0 = 9.81, 10.0, 50000.0, 0.1
W = 2.0 * math.pi / (12.4206012 * 3600.0)
K = W / math.sqrt(G * H)
AMP = A0 / math.cos(K * L)
DX, NI, NJ = 500.0, 100, 3
STEP_H = 1.0 / 6.0
NSTEPS = int(round(50.0 / STEP_H)) + 1 if sys.argv[1] != "turn" else 16


def eta(x, t):
    return AMP * math.cos(K * (L - x)) * math.cos(W * t)


def vel(x, t):
    return -AMP * W / (H * K) * math.sin(K * (L - x)) * math.sin(W * t)


def e(v):
    return f"{v:13.4E}"


def write_cart(name, ni, nj, x0, y0, angle):
    lines = ["GRID_TYPE                REGULAR", "GRID_VERSION              1.0",
             "GRID_MODIFICATION_NUMBER       0", "GRID_ANGLE           " + e(angle) + " 'deg'",
             "GRID_ORIGIN_X        " + e(x0) + " 'm'", "GRID_ORIGIN_Y        " + e(y0) + " 'm'",
             f"GRID_NUMBER_CELLS_X  {ni:6d}", f"GRID_NUMBER_CELLS_Y  {nj:6d}",
             "GRID_RESOLUTION_X    " + e(DX) + " m", "GRID_RESOLUTION_Y    " + e(DX) + " m", "GRID_DEPTHS_BEGIN"]
    lines += [e(H)] * (ni * nj)
    lines += ["GRID_DEPTHS_END", "GRID_ACTIVITY_BEGIN"] + [f"{1:5d}"] * (ni * nj) + ["GRID_ACTIVITY_END"]
    with open(name, "w") as f:
        f.write("\n".join(lines) + "\n")


def orvid_file(name):
    f = h5py.File(name, "w")
    f.create_dataset("File Type", data=np.array([b"Orvid"], dtype="S6"))
    f.create_dataset("File Version", data=np.array([1.0], dtype="f4"))
    return f


def dataset(f, path, kind, times, values):
    g = f.create_group(path)
    g.attrs["Grouptype"] = np.bytes_(kind)
    g.attrs["TimeUnits"] = np.bytes_("Hours")
    g.create_dataset("Times", data=np.asarray(times, dtype="f8"))
    g.create_dataset("Values", data=np.asarray(values, dtype="f4"))
    v = np.asarray(values, dtype="f4").reshape(len(times), -1)
    g.create_dataset("Mins", data=v.min(axis=1))
    g.create_dataset("Maxs", data=v.max(axis=1))


times = [k * STEP_H for k in range(NSTEPS)]
xc = [(i + 0.5) * DX for i in range(NI)]

# ---- Parent of this system ----
if variant in ("wse", "wsevel"):
    with orvid_file("parent_grid.h5") as f:
        f.create_dataset("Grid/CellTypes", data=np.ones(NI * NJ, dtype="i4"))
        f.create_dataset("Grid/CoordsI", data=np.array([(i + 1) * DX for i in range(NI)], dtype="f4"))
        f.create_dataset("Grid/CoordsJ", data=np.array([(j + 1) * DX for j in range(NJ)], dtype="f4"))
    with orvid_file("parent_sol.h5") as f:
        wse = [[eta(xc[c % NI], t * 3600.0) for c in range(NI * NJ)] for t in times]
        uv = [[[vel(xc[c % NI], t * 3600.0), 0.0] for c in range(NI * NJ)] for t in times]
        dataset(f, "Simulation/Water_Elevation", "DATASET SCALAR", times, wse)
        dataset(f, "Simulation/Current_Velocity", "DATASET VECTOR", times, uv)
    with open("parent.zfcards", "w") as f:
        f.write("! The parent: the 50 km standing-tide channel, its solution written from the analytic one.\n"
                "GRID_FILE parent_grid.h5\nGRID_CELL_TYPES Grid/CellTypes\nSTARTING_DATE_TIME 2016-03-01 00:00:00\n")

# ---- A real parent run: the same channel as a telescoping grid, driven by an M2 series at x = 0 ----
FRICTIONLESS = ("BOTTOM_ROUGHNESS_METHOD COEFFICIENT\nBOTTOM_FRICTION_COEF_CONSTANT 0.0\nUSE_WALL_FRICTION_TERMS OFF\n"
                "USE_MIXING_TERMS OFF\n")
if variant == "real":
    with open("parent.tel", "w") as f:
        f.write("standing-tide channel\n0.0 0.0 0.0 " + str(NI * NJ) + "\n")
        for j in range(NJ):
            for i in range(NI):
                c = j * NI + i + 1
                nb = [c + NI if j < NJ - 1 else 0, 0, c + 1 if i < NI - 1 else 0, 0,
                      c - NI if j > 0 else 0, 0, c - 1 if i > 0 else 0, 0]
                f.write(f"{c} {(i + 0.5) * DX:.2f} {(j + 0.5) * DX:.2f} {DX:.2f} {DX:.2f} " +
                        " ".join(str(n) for n in nb) + f" {H:.3f}\n")
    with open("mouth.bid", "w") as f:
        f.write("1\n3 !# of cells\n1 101 201\n")
    with open("m2.xys", "w") as f:
        f.write(f"XY 1 {4 * 50 + 1} m2\n")
        f.write("".join(f"{0.25 * n:.4f} {A0 * math.cos(W * 900.0 * n):.7f}\n" for n in range(4 * 50 + 1)))
    with open("parent.zfcards", "w") as f:
        f.write("ZEFRIN_VERSION 5.0\nTELESCOPING parent.tel\nAVERAGE_LATITUDE 0.0\n"
                "STARTING_DATE_TIME 2016-03-01 00:00:00\nHYDRO_TIMESTEP 300.0 sec\nDURATION_RUN 50.0 hrs\n"
                f"DURATION_RAMP 12.0 hrs\nNUM_THREADS {threads}\n" + FRICTIONLESS +
                "BOUNDARY_BEGIN\n  CELLSTRING mouth.bid 1\n  WSE_BEGIN\n    WSE_CURVE m2.xys\n  WSE_END\nBOUNDARY_END\n"
                "TIME_LIST_1 1 0 3000 10 min\nWSE_OUT_TIMES_LIST 1\nVEL_OUT_TIMES_LIST 1\nEND_PARAMETERS\n")

# ---- TARVEN parent: nodes every 500 m over the channel (for the turned child, a wider square) ----
UTM0 = (500000.0, 4000000.0)
if variant in ("tarven", "turn"):
    turn = variant == "turn"
    nx, ny = (141, 41) if turn else (101, 4)
    x0n, y0n = (-10000.0, -10000.0) if turn else (0.0, 0.0)
    nodes = [(x0n + i * DX, y0n + j * DX) for j in range(ny) for i in range(nx)]
    elems = []
    for j in range(ny - 1):
        for i in range(nx - 1):
            a = j * nx + i + 1
            b, c, d = a + 1, a + nx + 1, a + nx
            elems += [(a, b, c), (a, c, d)]
    with open("fort.14", "w") as f:
        f.write("channel mesh\n")
        f.write(f"{len(elems)} {len(nodes)}\n")
        for n, (x, y) in enumerate(nodes, 1):
            f.write(f"{n} {x + UTM0[0]:.3f} {y + UTM0[1]:.3f} {H:.3f}\n")
        for n, (a, b, c) in enumerate(elems, 1):
            f.write(f"{n} 3 {a} {b} {c}\n")
    with open("fort.63", "w") as f63, open("fort.64", "w") as f64:
        for fh in (f63, f64):
            fh.write("standing tide\n")
            fh.write(f"{NSTEPS} {len(nodes)} 600.0 60 1\n")
        for t in times:
            s = t * 3600.0
            f63.write(f"{s:.1f} {int(s / 5)}\n")
            f64.write(f"{s:.1f} {int(s / 5)}\n")
            if turn:
                f63.write("".join(f"{n} 0.0\n" for n in range(1, len(nodes) + 1)))
                f64.write("".join(f"{n} 1.0 0.0\n" for n in range(1, len(nodes) + 1)))
            else:
                f63.write("".join(f"{n} {eta(x, s):.7f}\n" for n, (x, y) in enumerate(nodes, 1)))
                f64.write("".join(f"{n} {vel(x, s):.7f} 0.0\n" for n, (x, y) in enumerate(nodes, 1)))
    with open("fort.15", "w") as f:
        f.write("TARVEN control file (not read)\n")

# ---- Child ----
angle = 30.0 if variant == "turn" else 0.0
utm = variant in ("tarven", "turn")
write_cart("child.cart", 50, 3, 25000.0 + (UTM0[0] if utm else 0.0), UTM0[1] if utm else 0.0, angle)
with open("child.bid", "w") as f:
    f.write("1\n3 !# of cells\n1 51 101\n")
proj = ("HORIZONTAL_PROJECTION_BEGIN\n  DATUM NAD83\n  SYSTEM UTM\n  ZONE 18\n  UNITS METERS\n"
        "HORIZONTAL_PROJECTION_END\n")
vel_block = "  VEL_BEGIN\n    VEL_NEST\n    VEL_OUTPUT ON\n    ORDER 2\n  VEL_END\n" if variant != "wse" else ""
if variant in ("wse", "wsevel"):
    parent = "    CONTROL_FILE parent.zfcards\n"
elif variant == "real":
    parent = "    CONTROL_FILE parent.zfcards\n    GRID_FILE parent.tel\n"
else:
    parent = ("    CONTROL_FILE fort.15\n    GRID_FILE fort.14\n    WSE_SOLUTION fort.63\n    VEL_SOLUTION fort.64\n"
              "    STARTING_DATE_TIME 2016-03-01 00:00:00\n    " + proj.replace("\n", "\n    ").rstrip() + "\n")
hours = 2.0 if variant == "turn" else 48.0
with open("child.zfcards", "w") as f:
    f.write("ZEFRIN_VERSION 5.0\nGRID_FILE child.cart\nAVERAGE_LATITUDE 0.0\n"
            "STARTING_DATE_TIME 2016-03-01 00:00:00\n"
            f"HYDRO_TIMESTEP 300.0 sec\nDURATION_RUN {hours} hrs\nDURATION_RAMP 12.0 hrs\n"
            "BOTTOM_ROUGHNESS_METHOD COEFFICIENT\nBOTTOM_FRICTION_COEF_CONSTANT 0.0\nUSE_WALL_FRICTION_TERMS OFF\n"
            f"USE_MIXING_TERMS OFF\nNUM_THREADS {threads}\n" + (proj if utm else "") +
            "BOUNDARY_BEGIN\n  CELLSTRING child.bid 1\n  WSE_BEGIN\n    WSE_NEST\n    WSE_OUTPUT ON\n    "
            "TIME_INTERP_ORDER 2\n  WSE_END\n" + vel_block + "  PARENT_BEGIN\n" + parent + "  PARENT_END\n"
            "BOUNDARY_END\n"
            "TIME_LIST_1 1 24 48 0.25 hrs\nWSE_OUT_TIMES_LIST 1\nVEL_OUT_TIMES_LIST 1\nEND_PARAMETERS\n")
