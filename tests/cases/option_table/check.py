#!/usr/bin/python3
"""Checks of the option table (README.md): the work folder holds <row>_t1 and <row>_t4 for every row of
rows.py. Each row's run must end as the row says, show the lines of the option in force, agree with its
basin's reference and with the basin's default row, and agree with itself at 4 threads."""
import math
import os
import re
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import make_inputs as mk  # noqa: E402
import rows  # noqa: E402
from casecheck import console, exit_status, finish, metric  # noqa: E402

G = 9.81
MERIAN = 2.0 * mk.LENGTH / math.sqrt(G * mk.DEPTH)
WSE = "case_wse.h5"
# The dumped level against the undamped mode a twelfth of a period in: measured 0.34 % of the amplitude on the
# grid and 0.51 % at the mesh's nodes, the time scheme's damping of that twelfth and the phase error.
DUMP_TOL = 0.006

# Reference tolerances of each basin: the period's share off Merian's and the decay a period off the time
# scheme's (as a share of the amplitude), pinned near what the default rows measure (README.md).
SEICHE_TOL = {"seiche": (2.0e-3, 6.0e-4), "stretched": (2.0e-3, 9.0e-4), "tel": (2.0e-3, 3.0e-4),
              "tri": (2.0e-3, 2.0e-4), "viscous": (2.0e-3, 6.0e-4), "large": (2.0e-3, 8.0e-4)}


def levels(folder):
    """Times (s) and the stored levels of every cell (node on a mesh) of a row's run."""
    g = h5py.File(os.path.join(folder, WSE), "r")["Simulation/Water_Elevation"]
    return g["Times"][:] * 3600.0, g["Values"][:].astype(float)


def positions(basin):
    """x of the values the file holds."""
    if basin == "large":
        return np.array([(i - 0.5) * mk.LDX for j in range(mk.LNJ) for i in range(1, mk.LNI + 1)])
    if basin in ("seiche", "viscous"):
        return np.array([(i - 0.5) * mk.DX for j in range(mk.NJ) for i in range(1, mk.NI + 1)])
    if basin == "stretched":
        w = mk.stretched_widths()
        edges = np.concatenate(([0.0], np.cumsum(w)))
        return np.tile(0.5 * (edges[:-1] + edges[1:]), mk.NJ)
    if basin == "tel":
        return np.array([x0 + 0.5 * d for x0, _, d in mk.tel_rects()])
    xs = [i * mk.DX for j in range(mk.NJ + 1) for i in range(mk.NI + 1)]
    return np.array(xs)


def peaks(t, a):
    """The extremes of |a| after the start, each refined by the parabola through its three samples."""
    s = np.abs(a)
    out = []
    for n in range(1, len(s) - 1):
        if s[n] >= s[n - 1] and s[n] > s[n + 1]:
            y0, y1, y2 = s[n - 1], s[n], s[n + 1]
            d = 0.5 * (y0 - y2) / (y0 - 2.0 * y1 + y2)
            out.append((t[n] + d * (t[n + 1] - t[n]), y1 - 0.25 * (y0 - y2) * d))
    return np.array(out)


def seiche_reference(folder, basin):
    """The first mode's period and its decay a period, with the time scheme's own decay for that period."""
    t, v = levels(folder)
    c = np.cos(math.pi * positions(basin) / mk.LENGTH)
    a = (v @ c) / (c @ c)
    p = peaks(t, a)
    period = 2.0 * float(np.mean(np.diff(p[:, 0])))
    k = -np.polyfit(np.concatenate(([0.0], p[:, 0])), np.log(np.concatenate(([abs(a[0])], p[:, 1]))), 1)[0]
    decay = 1.0 - math.exp(-k * period)
    # A backward step multiplies an oscillation of frequency w by 1/sqrt(1 + (w dt)^2).
    w = 2.0 * math.pi / period
    dt = mk.basin_dt(basin)
    scheme = 1.0 - (1.0 + (w * dt) ** 2) ** (-period / (2.0 * dt))
    return period, decay, scheme


# ---- The standing tide -------------------------------------------------------------------------------

TK, TW = mk.tide_k()
TLEN = mk.TNI * mk.TDX - 0.5 * mk.TDX  # from the string's cell centres to the wall
FREE = [(2 * n - 1) * math.pi * math.sqrt(G * mk.TDEPTH) / (2.0 * TLEN) for n in range(1, 5)]
MID, WALL = mk.TNI // 2, mk.TNI - 1  # 0-based columns: x = 25.25 km and the wall cell


def fit(t, y):
    """Amplitude and phase (rad, y = a cos(wt - phase)) of M2 beside the mean and the free modes."""
    cols = [np.ones_like(t)]
    for f in [TW] + FREE:
        cols += [np.cos(f * t), np.sin(f * t)]
    x = np.linalg.lstsq(np.column_stack(cols), y, rcond=None)[0]
    return math.hypot(x[1], x[2]), math.atan2(x[2], x[1])


def tide_reference(folder):
    """The string's M2 amplitude, and the amplitude ratio and phase lag (deg) at mid-channel and at the wall."""
    t, v = levels(folder)
    eta = v.reshape(len(t), mk.TNJ, mk.TNI)[:, 1, :]
    a0, p0 = fit(t, eta[:, 0])
    out = [a0]
    for c in (MID, WALL):
        a, p = fit(t, eta[:, c])
        out += [a / a0, math.degrees(math.remainder(p - p0, 2.0 * math.pi))]
    return out


def check_debug_dump(r, folder):
    """The dump of each failed step: the 20 flow datasets, each with one step a dump: a dump at each time step
    reduction, and two at the last failure (the divergent step and the stop). The first dump holds the
    state of the step that failed: the basin's depth, every cell wet, a velocity just above VELOCITY_MAX
    (a step adds at most 1.5e-4 m/s to the mode's velocity) and the seiche's level at that time."""
    path = os.path.join(folder, "case_diag.h5")
    metric(f"{r.name}: debug dump written", os.path.exists(path))
    if not os.path.exists(path):
        return
    g = h5py.File(path, "r")["Simulation_diag"]
    names = ["Depth_Debug", "Wet_Debug", "Total_Depth_Debug", "Water_Elevation_Debug", "Current_Velocity_Debug",
             "dux_Debug", "duy_Debug", "dvx_Debug", "dvy_Debug", "Current_Magnitude_Debug", "Eddy_Viscosity_Debug",
             "Pressure_Debug", "dpx_Debug", "dpy_Debug", "Pressure_Correction_Debug", "dppx_Debug", "dppy_Debug",
             "Vx_Norm_Res", "Vy_Norm_Res", "Pres_Norm_Res"]
    metric(f"{r.name}: the dump holds the 20 flow datasets", sorted(g) == sorted(names), f"{len(g)} datasets")
    reductions = sum(1 for line in console(folder) if "Time Step Reduced" in line)
    steps = {g[n]["Values"].shape[0] for n in g}
    metric(f"{r.name}: one step a dump in every dataset, {reductions} reductions and the stop",
           steps == {reductions + 2}, f"{sorted(steps)} steps")
    depth, wet = g["Depth_Debug"]["Values"][0], g["Wet_Debug"]["Values"][0]
    metric(f"{r.name}: the dump's depth and wet flags", np.all(np.abs(depth - mk.DEPTH) < 1e-5) and np.all(wet == 1.0),
           f"depth {depth.min():.4f} to {depth.max():.4f} m")
    speed = float(np.max(np.abs(g["Current_Velocity_Debug"]["Values"][0][:, 0])))
    metric(f"{r.name}: the dumped velocity passes VELOCITY_MAX", 0.005 < speed < 0.00515, f"{speed:.5f} m/s")
    t = float(g["Water_Elevation_Debug"]["Times"][0]) * 3600.0
    eta = g["Water_Elevation_Debug"]["Values"][0]
    exact = mk.AMP * np.cos(math.pi * positions(r.basin) / mk.LENGTH) * math.cos(2.0 * math.pi * t / MERIAN)
    err = float(np.max(np.abs(eta - exact))) / mk.AMP
    metric(f"{r.name}: the dumped level within {100 * DUMP_TOL:g} % of the seiche's at {t:.1f} s", err <= DUMP_TOL,
           f"{100 * err:.3f} % of the amplitude")
    if r.basin == "tri":
        # The ASCII dump of a mesh: one record a dump in each file; the two depths share "depth".
        dumps = reductions + 2
        counts = {}
        for short, per in (("pres", 1), ("dpx", 1), ("dpy", 1), ("pp", 1), ("depth", 2), ("vis", 1), ("vel", 1),
                           ("rsu", 1)):
            try:
                counts[short] = (sum(1 for line in open(os.path.join(folder, f"case_{short}.dat"))
                                     if line.startswith("TS ")), per * dumps)
            except OSError:
                counts[short] = (0, per * dumps)
        metric(f"{r.name}: the ASCII debug files hold one record a dump", all(a == b for a, b in counts.values()),
               " ".join(f"{k} {a}/{b}" for k, (a, b) in counts.items()))


# The cell dump of a failed solve: each label line with the count of the values on the line after it (the
# four faces of a square cell), as the diagnostic log must hold them.
DUMP_LABELS = [("iwet(i),iwet1(i)", 2), ("u(i),v(i),uv(i),u1(i),v1(i)", 5), ("zb(i),p(i)*gravinv,pp(i),h(i),h1(i)", 5),
               ("cell2cell(1:ncface(i),i)", 4), ("iwet(cell2cell(1:ncface(i),i))", 4), ("pp(cell2cell(1:ncface(i),i)", 4),
               ("h(cell2cell(1:ncface(i),i)", 4), ("p(cell2cell(1:ncface(i),i)", 4), ("(flux(k,i),k=1,ncface(i))", 4),
               ("(acoef(k,i),k=1,ncface(i))", 4), ("(hk(k,i),k=1,ncface(i))", 4), ("(dsxy(k,i),k=1,ncface(i))", 4),
               ("(visk(k,i),k=1,ncface(i))", 4), ("su(i),sp(i)", 2), ("cfrict(i)", 1), ("vis(i),uelwc(i)", 2),
               ("dpx(i),dpy(i)", 2), ("dppx(i),dppy(i)", 2), ("dux(i),duy(i),dvx(i),dvy(i)", 4)]
EQUATIONS = ("pressure", "U-momentum", "V-momentum")


def dump_faults(lines, n):
    """What is wrong with the dump whose equation line is lines[n] (empty when nothing): its header, every label
    with its count of values, and the values the grid and the cards fix: the cell's place and indices from its
    grid-file id, its neighbours (north, east, south, west; ghost cells beyond the active ones), its bed, the
    square faces' geometry factor 1, the drag of the card and no eddy viscosity on the faces (mixing off)."""
    head = lines[n][len(" ERROR in solving the "):]
    if not any(head == e + " equation" for e in EQUATIONS):
        return f"equation line {lines[n]!r}"
    if not re.fullmatch(r" Flow Iteration: \d+", lines[n + 1]):
        return f"iteration line {lines[n + 1]!r}"
    m = re.fullmatch(r" Cell ID: (\d+)", lines[n + 2])
    if not m:
        return f"cell line {lines[n + 2]!r}"
    cell, nc = int(m.group(1)), mk.NI * mk.NJ
    i, j = (cell - 1) % mk.NI + 1, (cell - 1) // mk.NI + 1
    xy = lines[n + 3].split()[2:]
    if not lines[n + 3].startswith(" Global Coordinates: ") or len(xy) != 2 or \
            max(abs(float(xy[0]) - (i - 0.5) * mk.DX), abs(float(xy[1]) - (j - 0.5) * mk.DY)) > 1e-3:
        return f"place of cell {cell}: {lines[n + 3]!r}"
    if lines[n + 4] != f" i: {i}, j: {j}":
        return f"indices of cell {cell}: {lines[n + 4]!r}"
    values = {}
    k = n + 5
    for label, count in DUMP_LABELS:
        if k + 1 >= len(lines) or lines[k] != " " + label:
            return f"label {label!r} of cell {cell}, found {lines[k] if k < len(lines) else 'the end'!r}"
        values[label] = lines[k + 1].split()
        if len(values[label]) != count:
            return f"{len(values[label])} values of {label} of cell {cell}"
        k += 2
    if k < len(lines) and lines[k].startswith((" Sediment Iteration", " Whgt(i)")):
        return f"a sediment or wave section after cell {cell}"
    nbr = [int(v) for v in values["cell2cell(1:ncface(i),i)"]]
    expect = [cell + mk.NI if j < mk.NJ else None, cell + 1 if i < mk.NI else None, cell - mk.NI if j > 1 else None,
              cell - 1 if i > 1 else None]
    if any((e is None and b <= nc) or (e is not None and b != e) for b, e in zip(nbr, expect)):
        return f"neighbours {nbr} of cell {cell}"
    if float(values["zb(i),p(i)*gravinv,pp(i),h(i),h1(i)"][0]) != -mk.DEPTH:
        return f"bed of cell {cell}"
    if any(float(v) != 1.0 for v in values["(dsxy(k,i),k=1,ncface(i))"]) or \
            any(float(v) != 0.0 for v in values["(visk(k,i),k=1,ncface(i))"]) or \
            abs(float(values["cfrict(i)"][0]) - 1e-7) > 1e-13:
        return f"face geometry, face viscosity or drag of cell {cell}"
    return ""


def check_solve_dump(r, folder):
    """Every dump of the failed solves in the diagnostic log holds what it must (dump_faults), at least one
    for each time the step was reduced."""
    lines = open(os.path.join(folder, "ZEFRIN_DIAG.txt"), errors="replace").read().splitlines()
    starts = [n for n, line in enumerate(lines) if line.startswith(" ERROR in solving the ")]
    reductions = sum(1 for line in console(folder) if "Time Step Reduced" in line)
    metric(f"{r.name}: a dump of the failed solve for each reduction of the step", len(starts) > reductions > 0,
           f"{len(starts)} dumps, {reductions} reductions")
    faults = [f for f in (dump_faults(lines, n) for n in starts) if f]
    metric(f"{r.name}: every dump holds its equation, cell, place and the {len(DUMP_LABELS)} labelled lines",
           not faults, faults[0] if faults else "")


def main():
    work = sys.argv[1]
    defaults = {}
    for r in rows.ROWS:
        one, four = os.path.join(work, f"{r.name}_t1"), os.path.join(work, f"{r.name}_t4")
        lines = console(one)
        rc = exit_status(one)
        if r.fails:
            ok = rc == 1 and all(line in lines for line in r.fails)
            metric(f"{r.name}: stops as it should", ok, f"exit status {rc}")
            if r.name.endswith("debug_dump"):
                check_debug_dump(r, one)
            if r.name == "solve_dump":
                check_solve_dump(r, one)
            if r.name == "fixed_step_stop":
                halved = sum(1 for line in lines if "Time Step Reduced" in line)
                metric(f"{r.name}: stops at the first failed step, never reduced", halved == 0, f"{halved} reductions")
            continue
        ended = rc == 0 and "  END OF SIMULATION " in lines
        metric(f"{r.name}: runs to the end", ended, f"exit status {rc}")
        if not ended:
            continue
        missing = [line for line in r.summary if line not in lines]
        if r.summary:
            metric(f"{r.name}: shows the option in force", not missing, f"missing {missing}" if missing else "")
        t, v = levels(one)
        if r.basin == "tide":
            a0, r1, p1, r2, p2 = tide_reference(one)
            rmid = math.cos(TK * (mk.TNI * mk.TDX - (MID + 0.5) * mk.TDX)) / math.cos(TK * TLEN)
            rwall = math.cos(TK * 0.5 * mk.TDX) / math.cos(TK * TLEN)
            metric(f"{r.name}: the string holds 0.1 m of M2", abs(a0 - 0.1) < 1e-3, f"{a0:.5f} m")
            metric(f"{r.name}: ratio at mid-channel and at the wall within 0.5 % of Lamb's",
                   abs(r1 / rmid - 1.0) <= 0.005 and abs(r2 / rwall - 1.0) <= 0.005,
                   f"{r1 / rmid:.4f} and {r2 / rwall:.4f} of {rmid:.4f} and {rwall:.4f}")
            metric(f"{r.name}: phase at mid-channel and at the wall within 1.5 degrees",
                   abs(p1) <= 1.5 and abs(p2) <= 1.5, f"{p1:+.2f} and {p2:+.2f} deg")
            amp = mk.TAMP
        else:
            period, decay, scheme = seiche_reference(one, r.basin)
            ptol, dtol = SEICHE_TOL[r.basin]
            dtol = dtol if r.decay is None else r.decay
            metric(f"{r.name}: period within {100 * ptol:.2f} % of Merian's", abs(period / MERIAN - 1.0) <= ptol,
                   f"{period:.2f} s ({100 * (period / MERIAN - 1):+.3f} %)")
            metric(f"{r.name}: decay a period within {100 * dtol:.2f} points of the time scheme's",
                   abs(decay - scheme) <= dtol, f"{100 * decay:.4f} %, the scheme {100 * scheme:.4f} % "
                   f"({100 * (decay - scheme):+.4f})")
            amp = mk.AMP
        if r.default is None:
            defaults[r.basin] = v
        else:
            d = defaults[r.basin]
            diff = float(np.max(np.abs(v - d))) / amp if v.shape == d.shape else math.inf
            metric(f"{r.name}: within {100 * r.default:g} % of the default's levels", diff <= r.default,
                   f"{100 * diff:.2e} % of the amplitude")
            same = v.shape == d.shape and np.array_equal(v, d)
            if r.acts:
                metric(f"{r.name}: the option changes the solution", not same)
            else:
                metric(f"{r.name}: the default's bits", same)
        if r.threads is None:
            continue
        if exit_status(four) == 0:
            _, v4 = levels(four)
            diff4 = float(np.max(np.abs(v4 - v))) / amp if v4.shape == v.shape else math.inf
            if r.threads == 0.0:
                metric(f"{r.name}: 1 and 4 threads identical", diff4 == 0.0, f"{100 * diff4:.2e} %")
            else:
                metric(f"{r.name}: 1 and 4 threads within {100 * r.threads:g} %", diff4 <= r.threads,
                       f"{100 * diff4:.2e} %")
        else:
            metric(f"{r.name}: runs at 4 threads", False, f"exit status {exit_status(four)}")
    finish()


if __name__ == "__main__":
    main()
