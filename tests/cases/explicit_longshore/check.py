#!/usr/bin/python3
"""Checks the explicit longshore-current case (folders t1, t4, tel, setup and mixing of run.sh): the two
thread counts, the current at 0.5 h against Longuet-Higgins (1970) in the wet surf-zone cells and against 0
outside them on both grids, the telescoping grid's current against the Cartesian one's, the current the same
in every row of a column; with the set-up, the rise against the cross-shore momentum balance and the current
along the beach; with the mixing-length model, its eddy viscosity against the formula. One line per metric;
exits 1 when any fails."""
import math
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

one, four = sys.argv[1], sys.argv[2]
NI, NJ, NWET, DX = 80, 6, 75, 2.0
SLOPE, GAMMA, HB, THETAB, CF, G = 0.02, 0.78, 2.0, math.radians(10.0), 0.01, 9.806
TOL_LH = 0.01       # relative, surf zone (the case asks 5 %; measured 0.81 %)
TOL_OUTSIDE = 1e-4  # m/s, wet cells beyond the breaker line (the case asks 1e-3; measured 9.0e-6)

metric("beach_sol.h5: 1 and 4 threads identical", casecheck.same_solution_bits(one, four, "beach_sol.h5"))

TOL_GRIDS = 1e-5    # m/s, telescoping against Cartesian (measured 4.5e-6)
TOL_ROWS = 1e-4     # m/s, the current's spread over the rows of a surf-zone column (measured 9.3e-6)
TOL_SETUP = 0.03    # relative, the rise from the breaker line against the balance (measured 2.2 %)
TOL_ROWS_SETUP = 0.02  # of the largest current, its spread over the rows with the set-up (measured 1.3 %)
# Longuet-Higgins without mixing: V = (5 pi / 16) (gamma m / Cf) sqrt(g / hb) sin(theta_b) cos(theta_b) h.
coef = 5.0 * math.pi / 16.0 * GAMMA * SLOPE / CF * math.sqrt(G / HB) * math.sin(THETAB) * math.cos(THETAB)


def current(folder):
    with h5py.File(os.path.join(folder, "beach_sol.h5"), "r") as f:
        vel = f["Simulation/Current_Velocity"]
        return float(vel["Times"][-1]), vel["Values"][-1][:, 1].astype(np.float64).reshape(NJ, NI)


def against_theory(label, v):
    lh = outside = 0.0
    surf = 0
    worst = None
    for col in range(1, NI + 1):
        h = SLOPE * DX * (NWET - col + 0.5)
        for row in range(NJ):
            vc = v[row, col - 1]
            if vc == -999.0:  # dry
                continue
            if 0.0 < h <= HB:
                surf += 1
                err = abs(vc / (coef * h) - 1.0)
                if err > lh:
                    lh, worst = err, (col, row + 1)
            else:
                outside = max(outside, abs(vc))
    metric(f"{label}: wet surf-zone cells at least 45 columns of {NJ}", surf >= 45 * NJ, f"({surf})")
    metric(f"{label}: V within {TOL_LH} of Longuet-Higgins' {coef:.4f} h in the surf zone", lh <= TOL_LH,
           f"({lh:.2e} at column, row {worst})")
    metric(f"{label}: V within {TOL_OUTSIDE} m/s of 0 outside it", outside <= TOL_OUTSIDE, f"({outside:.1e} m/s)")


def row_spread(v):
    """The largest spread of the current over the rows of a surf-zone column that is wet in every row."""
    worst = 0.0
    for col in range(1, NI + 1):
        h = SLOPE * DX * (NWET - col + 0.5)
        c = v[:, col - 1]
        if 0.0 < h <= HB and np.all(c != -999.0):
            worst = max(worst, float(c.max() - c.min()))
    return worst


def setup_rise(folder):
    """The rise of the mean level of the inner rows from the breaker column (the first of the surf zone)
    against the cross-shore balance g (h + eta) d(eta)/dx = (3/8) g gamma^2 m h, integrated (RK4) from there
    with the run's level at the breaker line; the largest relative departure over the wet surf columns."""
    with h5py.File(os.path.join(folder, "beach_sol.h5"), "r") as f:
        el = f["Simulation/Water_Elevation/Values"][-1].astype(np.float64).reshape(NJ, NI)
    eta = el[1:-1].mean(axis=0)
    first = next(c for c in range(1, NI + 1) if SLOPE * DX * (NWET - c + 0.5) <= HB)
    depth = lambda x: SLOPE * (NWET * DX - x)
    slope = lambda x, e: 3.0 / 8.0 * GAMMA ** 2 * SLOPE * depth(x) / (depth(x) + e)
    x, e, worst, rise = (first - 0.5) * DX, eta[first - 1], 0.0, 0.0
    for col in range(first + 1, NWET + 1):
        for _ in range(100):
            s = DX / 100
            k1 = slope(x, e)
            k2 = slope(x + s / 2, e + s / 2 * k1)
            k3 = slope(x + s / 2, e + s / 2 * k2)
            k4 = slope(x + s, e + s * k3)
            e, x = e + s / 6 * (k1 + 2 * k2 + 2 * k3 + k4), x + s
        if np.all(el[:, col - 1] != -999.0):
            rise = e - eta[first - 1]
            worst = max(worst, abs((eta[col - 1] - eta[first - 1]) / rise - 1.0))
    return worst, rise


t_end, v = current(one)
metric("last output at 0.5 h", abs(t_end - 0.5) < 1e-6, f"({t_end} h)")
against_theory("Cartesian", v)
spread = row_spread(v)
metric(f"Cartesian: V the same in every row within {TOL_ROWS} m/s", spread <= TOL_ROWS, f"({spread:.1e} m/s)")
if len(sys.argv) > 3:
    t_tel, v_tel = current(sys.argv[3])
    metric("telescoping: last output at 0.5 h", abs(t_tel - 0.5) < 1e-6, f"({t_tel} h)")
    against_theory("telescoping", v_tel)
    wet = (v != -999.0) & (v_tel != -999.0)
    same_dry = bool(np.array_equal(v == -999.0, v_tel == -999.0))
    diff = float(np.abs(v - v_tel)[wet].max())
    metric(f"telescoping V within {TOL_GRIDS} m/s of the Cartesian", same_dry and diff <= TOL_GRIDS,
           f"({diff:.1e} m/s, same dry cells {same_dry})")
if len(sys.argv) > 4:
    t_set, v_set = current(sys.argv[4])
    metric("set-up: last output at 0.5 h", abs(t_set - 0.5) < 1e-6, f"({t_set} h)")
    worst, rise = setup_rise(sys.argv[4])
    metric(f"set-up: the rise within {TOL_SETUP} of the cross-shore balance", worst <= TOL_SETUP,
           f"({worst:.2%}; {rise:.4f} m at the shore)")
    spread, vmax = row_spread(v_set), float(np.abs(v_set[v_set != -999.0]).max())
    metric(f"set-up: V the same in every row within {TOL_ROWS_SETUP:.0%} of the largest",
           spread <= TOL_ROWS_SETUP * vmax, f"({spread:.4f} of {vmax:.3f} m/s)")
# The mixing-length eddy viscosity on the explicit road: in every wet cell whose four neighbours are active
# and wet, vis = min((0.41 l)^2 |S| + nu0, vismax) with S^2 = 2 u_x^2 + (u_y + v_x)^2 + 2 v_y^2 (forward normal
# derivatives, cross derivatives over the two neighbours divided by the cell size), l = min(60 h, d) and d the
# distance to the nearest dry cell less half that cell's smaller side; the stored current, level and
# viscosity of the end, the viscosity taken at most 20 steps (2 s) earlier. A wet cell beside a ghost or dry
# cell takes the value of the cell across from it.
TOL_VIS = 5e-4    # m^2/s, measured 3.9e-4 (the current of the 2 s between the viscosity and the output)
TOL_EDGE = 1e-6   # m^2/s, measured 0: the base viscosity taken off and put back in 4 bytes
if len(sys.argv) > 5:
    with h5py.File(os.path.join(sys.argv[5], "beach_sol.h5"), "r") as f:
        sim = f["Simulation"]
        vis = sim["Eddy_Viscosity/Values"][-1].astype(np.float64).reshape(NJ, NI)
        vel = sim["Current_Velocity/Values"][-1].astype(np.float64).reshape(NJ, NI, 2)
        eta = sim["Water_Elevation/Values"][-1].astype(np.float64).reshape(NJ, NI)
    DY = 10.0
    u, vv = vel[..., 0], vel[..., 1]
    wet = eta != -999.0
    depth = SLOPE * DX * (NWET - np.arange(1, NI + 1) + 0.5)
    xc, yc = np.meshgrid((np.arange(1, NI + 1) - 0.5) * DX, (np.arange(1, NJ + 1) - 0.5) * DY)
    dry = np.column_stack((xc[~wet], yc[~wet]))
    worst, bound, capped, cells, edge, edges = 0.0, 0, 0, 0, 0.0, 0
    for j in range(NJ):
        for i in range(NI):
            if not wet[j, i]:
                continue
            nbr = [(j + 1, i), (j, i + 1), (j - 1, i), (j, i - 1)]
            inside = [0 <= a < NJ and 0 <= b < NI and wet[a, b] for a, b in nbr]
            if not all(inside):
                # The first face without a wet cell behind it, north, east, south, west, and its opposite.
                k = inside.index(False)
                a, b = nbr[(k + 2) % 4]
                if sum(inside) == 3 and 0 <= a < NJ and 0 <= b < NI:
                    edge = max(edge, abs(vis[j, i] - vis[a, b]))
                    edges += 1
                continue
            dux = (u[j, i + 1] - u[j, i]) / DX
            dvy = (vv[j + 1, i] - vv[j, i]) / DY
            duy = (u[j + 1, i] - u[j - 1, i]) / DY
            dvx = (vv[j, i + 1] - vv[j, i - 1]) / DX
            s = math.sqrt(2 * dux ** 2 + (duy + dvx) ** 2 + 2 * dvy ** 2)
            d = float(np.min(np.hypot(xc[j, i] - dry[:, 0], yc[j, i] - dry[:, 1]))) - 0.5 * min(DX, DY)
            h = eta[j, i] + depth[i]
            length = min(60.0 * h, d)
            want = min((0.41 * length) ** 2 * s + 1e-6, 5.0)
            worst = max(worst, abs(vis[j, i] - want))
            cells += 1
            bound += d < 60.0 * h and want < 5.0
            capped += want >= 5.0
    metric(f"mixing: the eddy viscosity of {cells} inner cells the mixing-length formula's within {TOL_VIS} m^2/s",
           worst <= TOL_VIS and bound >= 100, f"({worst:.1e}; {bound} below the limit with the distance to the shore "
           f"as the mixing length, {capped} at the limit)")
    metric(f"mixing: each of {edges} cells beside one ghost or dry cell takes the value of the cell across from it",
           edge <= TOL_EDGE and edges >= 20, f"({edge:.1e} m^2/s)")
casecheck.finish()
