#!/usr/bin/python3
"""Checks of the input options' table (README.md): the work folder holds <row>_t1, and <row>_t4 for the rows
that run at 4 threads. Each row's run must end as the row says, show the lines of the option in force, agree
with its basin's reference and with the basin's default row, and give the same bits at 4 threads."""
import math
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
import make_inputs as mk  # noqa: E402
import rows  # noqa: E402
from casecheck import console, exit_status, finish, metric  # noqa: E402

G = 9.81


def dataset(folder, name, path):
    g = h5py.File(os.path.join(folder, name), "r")[path]
    return g["Times"][:].astype(float), g["Values"][:].astype(float)


# ---- The tide channel ----------------------------------------------------------------------------------

TK, TW = mk.tide_k()
TLEN = mk.TNI * mk.TDX
FREE = [(2 * n - 1) * math.pi * math.sqrt(G * mk.TDEPTH) / (2.0 * (TLEN - 0.5 * mk.TDX)) for n in range(1, 5)]
MID, WALL = mk.TNI // 2, mk.TNI - 1  # 0-based columns: x = 25.25 km and the wall cell


def fit(t, y):
    """Amplitude and phase (degrees, y = a cos(w t - phase), t in hours from the start) of M2, fitted beside
    the mean and the channel's undamped free modes."""
    th = t * 3600.0
    cols = [np.ones_like(th), np.cos(TW * th), np.sin(TW * th)]
    for f in FREE:
        cols += [np.cos(f * th), np.sin(f * th)]
    x = np.linalg.lstsq(np.column_stack(cols), y, rcond=None)[0]
    return math.hypot(x[1], x[2]), math.degrees(math.atan2(x[2], x[1]))


def lamb_level(x):
    """The standing wave's amplitude at x (m from the open face) for the string's forced level, which the
    boundary holds at the ghost cell's centre (x = -TDX/2): cos k(L - x) / cos k(L + TDX/2)."""
    return math.cos(TK * (TLEN - x)) / math.cos(TK * (TLEN + 0.5 * mk.TDX))


def tide_fits(folder):
    """Per string cell, at mid-channel and at the wall cell (middle row): M2 amplitude and phase."""
    t, v = dataset(folder, "case_wse.h5", "Simulation/Water_Elevation")
    eta = v.reshape(len(t), mk.TNJ, mk.TNI)
    return ([fit(t, eta[:, j, 0]) for j in range(mk.TNJ)], fit(t, eta[:, 1, MID]), fit(t, eta[:, 1, WALL]))


def check_tide(r, one, defaults):
    cells, mid, wall = tide_fits(one)
    # The tidal sum f A cos(w (t + hours of the year) + V0 + u - g): the phase against the run's clock.
    phase = (mk.TPHASE - mk.M2_V0U - mk.M2 * mk.HOURS_OF_YEAR) % 360.0
    if r.opts.get("db") is None and not r.opts.get("parent"):
        a_forced = [mk.M2_F * mk.TAMP] * mk.TNJ
    else:
        # The database's amplitude at each cell's centre, converted by proj from the grid's projection.
        _, _, amp = mk.tide_field(r.opts.get("grid", "sp83"))
        a_forced = [mk.M2_F * amp(lon, lat) for lon, lat in mk.string_geographic(r.opts.get("grid", "sp83"))]
    # The string's cells share their levels across it, so their mean is compared: it moves by 5e-5 for a
    # metre of the cells' placement across the string.
    ratio = lamb_level(0.5 * mk.TDX)
    err_a = sum(a for a, _ in cells) / (ratio * sum(a_forced)) - 1.0
    err_p = max(abs(math.remainder(p - phase, 360.0)) for _, p in cells)
    metric(f"{r.name}: the string's M2 within {100 * TOL_STRING_A:g} % of the tidal sum's", abs(err_a) <= TOL_STRING_A,
           f"{100 * err_a:+.4f} % (f A = {a_forced[1]:.5f} m, x {ratio:.5f} from the ghost cell's centre)")
    metric(f"{r.name}: and within {TOL_STRING_P:g} degrees of its phase", err_p <= TOL_STRING_P,
           f"{err_p:.4f} deg off {phase:.3f}")
    for name, (a, p), x in (("mid-channel", mid, (MID + 0.5) * mk.TDX), ("the wall", wall, (WALL + 0.5) * mk.TDX)):
        ra = a / cells[1][0] / (lamb_level(x) / ratio)
        dp = math.remainder(p - cells[1][1], 360.0)
        metric(f"{r.name}: Lamb's standing wave at {name} within {100 * TOL_LAMB_A:g} % and {TOL_LAMB_P:g} degrees",
               abs(ra - 1.0) <= TOL_LAMB_A and abs(dp) <= TOL_LAMB_P, f"{ra:.5f} of the ratio, {dp:+.3f} deg")
    if "velocity" in r.opts and "tide" in defaults:
        along, across = string_current(one)
        base, _ = string_current(os.path.join(os.path.dirname(one), "tide_t1"))
        err = abs(sum(along) / sum(base) - 1.0)
        cross = max(c / a for a, c in zip(along, across))
        metric(f"{r.name}: the string's mean current along the channel within {100 * TOL_CURRENT:g} % of the "
               "default's", err <= TOL_CURRENT,
               f"{100 * err:.3f} %")
        metric(f"{r.name}: and across it below {100 * TOL_CROSS:g} % of that", cross <= TOL_CROSS, f"{100 * cross:.2f} %")
    return cells


def string_current(folder):
    """M2 amplitudes of the current along the channel and across it in the string's cells (the grid's axes)."""
    t, v = dataset(folder, "case_vel.h5", "Simulation/Current_Velocity")
    v = v.reshape(len(t), mk.TNJ, mk.TNI, 2)
    return [fit(t, v[:, j, 0, 0])[0] for j in range(mk.TNJ)], [fit(t, v[:, j, 0, 1])[0] for j in range(mk.TNJ)]


# Measured: the string's cells hold the tidal sum's amplitude to 4e-5 of it (the forced level is the ghost
# cell's, carried 500 m by the standing wave) and its phase to 0.035 degrees.
TOL_STRING_A, TOL_STRING_P = 1e-4, 0.1
# Lamb's ratios at mid-channel and at the wall: 0.9996 and 0.9995 of his, +0.51 and +0.65 degrees (the
# backward step in time).
TOL_LAMB_A, TOL_LAMB_P = 1e-3, 1.0
# The string's current of a water level and velocity string against the default's (which extrapolates the
# cells' own): the mean along the channel 1.0e-4 off (the side cells' 0.6 % either way, next to the walls);
# across it 0.35 % of that (the cells' own flow about the prescribed face values, a quarter period apart),
# where a current turned the wrong way would hold 87 %.
TOL_CURRENT, TOL_CROSS = 3e-4, 0.005


# ---- The wind basin ------------------------------------------------------------------------------------

# The steady slope of a closed basin under a wind stress: g h d(eta)/dx = tau (wind set-up), tau from Hsu's
# drag law. Measured, every row: the end cells' slope 1.0011 of it (the cell gradient at a wall is 6 %
# steeper than the rest), the interior slope within 2.1e-5 of it.
SLOPE = mk.TAU / (G * mk.WDEPTH)
TOL_END_SLOPE, TOL_INTERIOR = 0.002, 5e-5
SETUP = SLOPE * (mk.WNI - 1) * mk.WDX  # the rise from the first column to the last, m
# Points are held in 4-byte reals: a longitude to 0.75 m here, a projected coordinate to 0.03 m. Measured:
# the Oceanweather grid 0.66 m off proj's (from its 4-byte degrees), a station 0.14 m, a grid of the cards
# 0.02 m.
TOL_GEOGRAPHIC, TOL_GRID = 1.0, 0.1


def read_grid_file(folder):
    """The field grid's points (rows top down, columns left to right) from wind_grid.xyz."""
    return np.loadtxt(os.path.join(folder, "wind_grid.xyz"))[:, :2]


def check_wind(r, one):
    t, v = dataset(one, "case_wse.h5", "Simulation/Water_Elevation")
    end = casecheck.end_slope(v[-1], mk.WNI, mk.WNJ, mk.WDX) / SLOPE
    inner = casecheck.interior_slope(v[-1], mk.WNI, mk.WNJ, mk.WDX) / SLOPE
    metric(f"{r.name}: end-cell slope at 4 h within {100 * TOL_END_SLOPE:g} % of tau/(g h)",
           abs(end - 1.0) <= TOL_END_SLOPE, f"{end:.5f}")
    metric(f"{r.name}: interior slope at 4 h within {TOL_INTERIOR:g} of tau/(g h)", abs(inner - 1.0) <= TOL_INTERIOR,
           f"{inner:.6f}")
    key = r.opts.get("grid", "sp83")
    met = r.opts["met"]
    if met in ("owi", "owi_block"):
        nr, nc, lat0, lon0 = mk.owi_grid(key)
        geo = [(lon0 + j * mk.OWI_D, lat0 + (nr - 1 - i) * mk.OWI_D) for i in range(nr) for j in range(nc)]
        want = np.array(mk.to_projection(key, geo))
        got = read_grid_file(one)
        err = float(np.max(np.hypot(*(got - want).T))) if got.shape == want.shape else math.inf
        metric(f"{r.name}: the Oceanweather grid in the grid's projection within {TOL_GEOGRAPHIC} m of proj's",
               err <= TOL_GEOGRAPHIC, f"{err:.3f} m over {len(want)} points")
        if met == "owi_block":
            # The block takes the wind file's folder as the wind's: the interpolation coefficients are kept there.
            metric(f"{r.name}: the interpolation coefficients in the wind file's folder",
                   os.path.exists(os.path.join(one, "met", "Intpcoef_wndfl.bin")))
    elif met in ("fleet", "stress"):
        want = np.array([(mk.FXLEFT + j * mk.FD, mk.FYTOP - i * mk.FD) for i in range(mk.FNR) for j in range(mk.FNC)])
        got = read_grid_file(one)
        err = float(np.max(np.hypot(*(got - want).T))) if got.shape == want.shape else math.inf
        metric(f"{r.name}: the field grid of the cards stays in the grid's projection", err <= TOL_GRID,
               f"{err:.3f} m")
    elif met == "station":
        line = next((s for s in console(one) if s.startswith("    Coordinates:")), "")
        want = mk.station_point()
        try:
            got = [float(v) for v in line.split()[1:3]]
            err = math.hypot(got[0] - want[0], got[1] - want[1])
        except (ValueError, IndexError):
            err = math.inf
        metric(f"{r.name}: the station placed within {TOL_GEOGRAPHIC} m of proj's point", err <= TOL_GEOGRAPHIC,
               f"{err:.3f} m ({line.strip()})")
    if met in ("owi", "owi_block", "fleet", "station"):
        _, wind = dataset(one, "case_met.h5", "Simulation/Wind_Velocity")
        err = float(np.max(np.abs(wind[-1] - np.array([mk.WIND, 0.0]))))
        metric(f"{r.name}: the wind of every cell is {mk.WIND:g} m/s toward the east", err <= 1e-5, f"{err:.1e} m/s")
    return t, v


# ---- The coupled beach ---------------------------------------------------------------------------------

# Measured: the wave model's level at the start is the tilted start level to 4.3e-8 m at every wet point
# (the weights of a matching cell centre, of a triangle of centres, of a quadrilateral's), a few units in
# the last place of a 4-byte level of 0.2 m.
TOL_START_LEVEL = 2e-7


def check_beach(r, one):
    f = h5py.File(os.path.join(one, "field_out.h5"), "r")["Dataset"]
    nx, ny = mk.BNX + 1, mk.BNY
    xw = (np.arange(nx) + 0.5) * mk.BD
    yw = (np.arange(ny) + 0.5) * mk.BD
    x, y = np.meshgrid(xw, yw)
    start = mk.beach_level(x, y)
    total = mk.beach_depth(x) + start
    level = f["Water_Level/Values"][0].reshape(ny, nx)
    wet = total > 0.15
    err = float(np.max(np.abs(level[wet] - start[wet])))
    metric(f"{r.name}: the wave model starts from the flow's tilted level within {TOL_START_LEVEL:g} m",
           err <= TOL_START_LEVEL, f"{err:.1e} m at {int(wet.sum())} wet points")
    beyond = level[:, -1]
    metric(f"{r.name}: the wave points beyond the flow grid's dry shore take no water", np.all(beyond == 0.0),
           f"{beyond.min():g} to {beyond.max():g} m")
    cur = f["Currents/Values"][0]
    metric(f"{r.name}: and no current", float(np.max(np.abs(cur))) == 0.0)
    return f["Height/Values"][:].astype(float), f["Water_Level/Values"][:].astype(float)


# ---- The wall ------------------------------------------------------------------------------------------

# A straight wall under uniform oblique waves holds the incident energy and the reflected share R^2 of it
# (R the amplitude reflection coefficient): the wall row's energy is (1 + R^2) times the absorbing wall's,
# along its second half. Measured: +0.98 % (R 0.5) and -0.21 % (R 0.25 from the field); the reflected
# energy that the march spreads across the rows returns to the wall and is reflected again, which the
# larger coefficient shows most.
TOL_WALL = 0.012


def wall_heights(folder):
    g = h5py.File(os.path.join(folder, "field_out.h5"), "r")["Dataset/Height/Values"]
    return g[0].reshape(mk.LNJ, mk.LNI).astype(float)


def check_wall(r, one, base):
    h = wall_heights(one)
    if base is None or "iark" not in r.opts:
        return h
    coef = r.opts["field"][0] if "field" in r.opts else r.opts["ark"]
    j = mk.LWALL - 1
    q = (h[j, mk.LNI // 2 - 1:] / base[j, mk.LNI // 2 - 1:]) ** 2 / (1.0 + coef * coef) - 1.0
    err = float(np.max(np.abs(q)))
    metric(f"{r.name}: the wall row holds (1 + R^2) of the absorbing wall's energy, R = {coef:g}, within "
           f"{100 * TOL_WALL:g} %", err <= TOL_WALL, f"{100 * q.min():+.2f} to {100 * q.max():+.2f} %")
    return h


# ---- The bed basin ------------------------------------------------------------------------------------

# The fractions each form must give, per cell (the classes between the limits L, their diameters d the
# geometric centres): a log-normal bed p_k = (L_k+1 - L_k) exp(-((ln d_k - mu)/s)^2 / 2) / (d_k s sqrt(2 pi)),
# normalised, with mu = ln D50 and s = ln sigma_g, ln sqrt(D84/D16) (D16 and D84 lie one standard deviation
# either side of the median) or 0.61 ln(D90/D35) (the normal quantiles of 35 and 90 % lie 1.667 standard
# deviations apart); from percentile diameters, the percent finer at each limit interpolated
# linearly in diameter between the given percentiles, 0 below the smallest, 100 above the largest. Measured:
# every layer of every cell within 1e-7 of them (4-byte fractions).
TOL_BED = 2e-7


def bed_reference(form):
    lim = np.array(mk.BED_LIMITS)
    diam = np.sqrt(lim[:-1] * lim[1:])
    cells = [(i, j) for j in range(1, mk.BNJ_BED + 1) for i in range(1, mk.BNI_BED + 1)]
    d = {k: np.array([f * mk.bed_d50(i, j) for i, j in cells]) for k, f in mk.BED_PERCENTILES.items()}
    if form != "PERCENTILES":
        s = {"D50_SIGMA": np.full(len(cells), math.log(mk.BED_SIGMA)), "D16_D50_D84": np.log(np.sqrt(d["D84"] / d["D16"])),
             "D35_D50_D90": 0.61 * np.log(d["D90"] / d["D35"])}[form][:, None]
        p = (lim[1:] - lim[:-1]) * np.exp(-((np.log(diam) - np.log(d["D50"])[:, None]) / s) ** 2 / 2.0) / \
            (diam * s * math.sqrt(2.0 * math.pi))
        return p / p.sum(axis=1)[:, None]
    given = [16, 35, 50, 84]
    out = []
    for c in range(len(cells)):
        dc = [d[f"D{p:02d}"][c] for p in given]
        finer = np.interp(lim, dc, given, left=0.0, right=100.0)
        finer[lim < dc[0]] = 0.0
        finer[lim > dc[-1]] = 100.0
        p = np.diff(finer) / 100.0
        out.append(p / p.sum())
    return np.array(out)


def check_bed(r, one):
    g = h5py.File(os.path.join(one, "case_bedcomp.h5"), "r")["Simulation"]
    layers = sorted({int(k.split("(")[1].rstrip(")")) for k in g if k.startswith("Fraction_")})
    got = np.array([[g[f"Fraction_{k:02d} ({j})"]["Values"][0] for k in range(1, len(mk.BED_LIMITS))] for j in layers],
                   dtype=float)
    want = bed_reference(r.opts["composition"])
    err = float(np.max(np.abs(got - want.T[None, :, :]))) if got.shape[1:] == want.T.shape else math.inf
    metric(f"{r.name}: the fractions of every layer ({len(layers)}) and cell are the {r.opts['composition']} form's "
           f"within {TOL_BED:g}", err <= TOL_BED, f"{err:.1e} (the first cell's {np.round(want[0], 4).tolist()})")
    return got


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
            continue
        ended = rc == 0 and (r.basin == "wall" or "  END OF SIMULATION " in lines)
        metric(f"{r.name}: runs to the end", ended, f"exit status {rc}")
        if not ended:
            continue
        missing = [line for line in r.summary if line not in lines]
        if r.summary:
            metric(f"{r.name}: shows the option in force", not missing, f"missing {missing}" if missing else "")
        base = defaults.get(r.basin)
        if r.basin == "tide":
            check_tide(r, one, defaults)
            _, got = dataset(one, "case_wse.h5", "Simulation/Water_Elevation")
            scale, what = mk.TAMP, "levels, of the string's amplitude"
        elif r.basin == "wind":
            t, got = check_wind(r, one)
            got = got[t >= 3.0]
            scale, what = SETUP, "levels from 3 h on, of the set-up"
        elif r.basin == "beach":
            heights, _ = check_beach(r, one)
            got = heights
            scale, what = mk.BHS, "wave heights, of the incident height"
        elif r.basin == "bed":
            got = check_bed(r, one)
            scale, what = 1.0, "fractions"
        else:
            got = check_wall(r, one, base)
            scale, what = mk.LHS, "wave heights, of the incident height"
        if r.default is None:
            defaults[r.basin] = got
        elif base is not None:
            diff = float(np.max(np.abs(got - base))) / scale if got.shape == base.shape else math.inf
            metric(f"{r.name}: within {100 * r.default:g} % of the default's {what}", diff <= r.default,
                   f"{100 * diff:.2e} %")
        if r.like is not None:
            like = os.path.join(work, f"{r.like}_t1")
            same = all(casecheck.same_solution_bits(one, like, n) for n in ("case_wse.h5", "case_vel.h5", "case_met.h5")
                       if os.path.exists(os.path.join(like, n)))
            metric(f"{r.name}: the bits of {r.like}", same)
        if r.threads is None:
            continue
        if exit_status(four) != 0:
            metric(f"{r.name}: runs at 4 threads", False, f"exit status {exit_status(four)}")
            continue
        if r.basin == "wall":
            same = np.array_equal(wall_heights(four), got)
        elif r.basin == "beach":
            same = casecheck.same_wave_sets(casecheck.wave_sets(one, "field_out.h5"),
                                            casecheck.wave_sets(four, "field_out.h5"))
        else:
            same = all(casecheck.same_solution_bits(one, four, n) for n in ("case_wse.h5", "case_vel.h5", "case_bedcomp.h5")
                       if os.path.exists(os.path.join(one, n)))
        metric(f"{r.name}: 1 and 4 threads identical", same)
    finish()


if __name__ == "__main__":
    main()
