#!/usr/bin/python3
"""Checks the output of the case (folders given as arguments: the 1-thread run first) against readers
written here from the file layouts: h5py for the ORVID files, h5dump for every HDF5 file, plain parsers
for the ASCII dataset, point and Tecplot files. Prints one line per metric; exits 1 on the first failure."""
import datetime
import math
import os
import subprocess
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_inputs import ANGLE, DX, NI, NJ, X0, Y0, active, depth  # noqa: E402

NULL = -999.0


def full_cells():
    """Grid-file cells in file order (column fastest): (i, j, local x, local y)."""
    return [(i, j, (i - 0.5) * DX, (j - 0.5) * DX) for j in range(1, NJ + 1) for i in range(1, NI + 1)]


def read_dat(path):
    """An ASCII dataset file: header dict, list of (time, values); also its lines."""
    lines = open(path).read().split("\n")
    assert lines[-1] == ""
    lines = lines[:-1]
    head = {}
    k = 0
    while not lines[k].startswith("TS"):
        key, _, rest = lines[k].partition(" ")
        head[key] = rest
        k += 1
    n = int(head["ND"])
    steps = []
    while k < len(lines) and lines[k].startswith("TS"):
        t = float(lines[k].split()[2])
        vals = []
        for line in lines[k + 1:k + 1 + n]:
            # Fixed 12-character fields.
            vals.append([float(line[c:c + 12]) for c in range(0, len(line), 12) if line[c:c + 12].strip()])
        steps.append((t, vals))
        k += 1 + n
        if k < len(lines) and lines[k] == "ENDDS":
            k += 1
    return head, steps, lines


def read_xy(path):
    lines = open(path).read().split("\n")[:-1]
    n = int(lines[5].split()[1])
    pts = {}
    for line in lines[6:6 + n]:
        cid, x, y = int(line[0:8]), float(line[9:21]), float(line[22:34])
        pts[cid] = (x, y)
    return lines, pts


def read_tecplot(path):
    """Zones of a block-format file: list of (zone line, {variable: values})."""
    text = open(path).read().split("\n")[:-1]
    zones = []
    k = 0
    while k < len(text):
        assert text[k].startswith(" title=")
        names = []
        k += 1
        while not text[k].startswith(" zone"):
            line = text[k].replace("variables =", "")
            names += [s.strip().strip('"') for s in line.split(",") if s.strip()]
            k += 1
        zone = text[k]
        n = int(text[k + 1].split("=")[1])
        k += 2
        values = []
        while len(values) < n * len(names):
            values += [float(v) for v in text[k].split()]
            k += 1
        zones.append((zone, {name: values[m * n:(m + 1) * n] for m, name in enumerate(names)}))
    return zones


def main():
    one, four = sys.argv[1], sys.argv[2]
    cells = full_cells()
    nfull = len(cells)
    act = np.array([active(i, j) for i, j, _, _ in cells])
    wet = np.array([active(i, j) and depth(i, j) > 0 for i, j, _, _ in cells])

    # Every HDF5 file opens in the standard dump tool.
    h5files = sorted(f for f in os.listdir(one) if f.endswith(".h5"))
    bad = [f for f in h5files if subprocess.run(["h5dump", os.path.join(one, f)], capture_output=True).returncode]
    metric("h5dump reads every file", h5files == ["case_vel.h5", "case_wse.h5"] and not bad, str(h5files))

    wse = h5py.File(os.path.join(one, "case_wse.h5"), "r")
    vel = h5py.File(os.path.join(one, "case_vel.h5"), "r")
    el = wse["Simulation/Water_Elevation"]
    times = el["Times"][:]
    metric("Times are the listed 4-byte times widened",
           times.dtype == np.float64 and np.array_equal(times, np.float32([0, 1, 2, 3]).astype(np.float64)))
    values = el["Values"][:]
    metric("Values are (4, ncellsfull)", values.shape == (4, nfull), str(values.shape))
    metric("-999 at inactive and dry cells, 0 at wet cells of a still basin",
           np.all(values[:, ~wet] == NULL) and np.all(values[:, wet] == 0.0))
    metric("time unit Hours", el.attrs["TimeUnits"][0] == b"Hours")
    jd = (datetime.datetime(2016, 3, 1, 6, 30) - datetime.datetime(2000, 1, 1, 12)).total_seconds() / 86400 + 2451545.0
    metric("Reftime is the start date's Julian day", abs(el.attrs["Reftime"][0] - jd) < 1e-6,
           f"{el.attrs['Reftime'][0]:.7f} {jd:.7f}")
    metric("nullvalue -999", el["PROPERTIES/nullvalue"][()][0] == NULL)
    depth_set = wse["Simulation/Total_Water_Depth/Values"][:]
    expected = np.array([depth(i, j) for i, j, _, _ in cells], dtype=np.float32)
    # The depths pass through 4-byte reals twice (grid file, model): relative 1e-6.
    metric("Total_Water_Depth is the grid's depth at wet cells",
           np.allclose(depth_set[:, wet], expected[wet], rtol=1e-6, atol=0) and np.all(depth_set[:, ~wet] == NULL))
    cv = vel["Simulation/Current_Velocity"]
    cvv = cv["Values"][:]
    metric("vectors flagged local", cv.attrs["LocalCoords"][0] == 1)
    metric("velocity (4, ncellsfull, 2), -999 outside wet cells",
           cvv.shape == (4, nfull, 2) and np.all(cvv[:, ~wet, :] == NULL) and np.all(cvv[:, wet, :] == 0.0))

    # Points at the turned grid: the model stores the angle as 360 minus the file's.
    xylines, pts = read_xy(os.path.join(one, "case.xy"))
    a = math.radians(360.0 - ANGLE)
    active_full = [c for c, ok in zip(cells, act) if ok]
    err = 0.0
    order_ok = list(pts.keys()) == list(range(len(active_full), 0, -1))
    for cid, (i, j, x, y) in enumerate(active_full, start=1):
        gx = X0 + x * math.cos(a) - y * math.sin(a)
        gy = Y0 + x * math.sin(a) + y * math.cos(a)
        err = max(err, abs(pts[cid][0] - gx), abs(pts[cid][1] - gy))
    # Four decimals are written and 4-byte coordinates of some 2000 m carry 1e-4 m: 3e-4 m.
    metric(".xy points match the turned cell centres, last cell first", order_ok and err < 3e-4, f"max {err:.2e} m")

    # ASCII dataset files: one value per active cell, equal to the ORVID value where that is not null.
    act_idx = np.flatnonzero(act)
    for short, ds in (("eta", "Simulation/Water_Elevation"), ("h", "Simulation/Total_Water_Depth")):
        head, steps, lines = read_dat(os.path.join(one, f"case_{short}.dat"))
        orv = wse[ds]["Values"][:]
        ok = len(steps) == 4 and [t for t, _ in steps] == [0.0, 1.0, 2.0, 3.0]
        worst = 0.0
        for s, (_, vals) in enumerate(steps):
            a_vals = np.array([v[0] for v in vals])
            o_vals = orv[s, act_idx]
            m = o_vals != NULL
            worst = max(worst, float(np.max(np.abs(a_vals[m] - o_vals[m]) / np.maximum(1.0, np.abs(o_vals[m])))))
        # Six significant digits in the ASCII form: 5e-6 relative.
        metric(f"ASCII {short} equals the ORVID values at active cells",
               ok and worst <= 5e-6 and int(head["ND"]) == len(act_idx), f"max {worst:.1e}")
        metric(f"ASCII {short}: one ENDDS, the last line", lines.count("ENDDS") == 1 and lines[-1] == "ENDDS")
    sup = open(os.path.join(one, "case_sol.sup")).read().split("\n")
    metric("super file lists the dataset files",
           sup[0] == "SUPER" and sup[1] == 'SCAT2D\t"case.xy"' and 'DATA    "case_h.dat"' in sup)

    # Tecplot: the snapshot of the last step, local coordinates, and the history of steps 0 and 12.
    snap = read_tecplot(os.path.join(one, "case_tecplot.dat"))
    z = snap[0][1]
    xs = [c[2] for c in active_full]
    ys = [c[3] for c in active_full]
    o_h = depth_set[-1, act_idx]
    m = o_h != NULL
    metric("Tecplot snapshot: one zone, local centres, depth and wet flags",
           len(snap) == 1 and z["x"] == xs and z["y"] == ys
           and np.allclose(np.array(z["h"])[m], o_h[m], rtol=1e-6, atol=0)
           and [int(v) for v in z["iwet"]] == [1 if depth(c[0], c[1]) > 0 else 0 for c in active_full])
    his = read_tecplot(os.path.join(one, "case_tecplot.his"))
    metric("Tecplot history: zones at steps 0 and 12", [zz[0] for zz in his] ==
           [' zone t="0",    f=block,', ' zone t="2",    f=block,'])

    # The same run on 4 threads writes the same bits.
    same = True
    for f in ("case_wse.h5", "case_vel.h5"):
        a1, a4 = h5py.File(os.path.join(one, f), "r"), h5py.File(os.path.join(four, f), "r")
        for name in a1["Simulation"]:
            same = same and np.array_equal(a1["Simulation"][name]["Values"][:], a4["Simulation"][name]["Values"][:])
    metric("1 and 4 threads write identical values", same)
    casecheck.finish()


if __name__ == "__main__":
    main()
