#!/usr/bin/python3
"""Writes the inputs of one row of the option table into the current folder (arguments: the row's name, then
the thread count). The basins (README.md):
  seiche     the first-mode seiche of a closed basin 10 km long, 1 km wide and 10 m deep, started from a
             level of 1 cm x cos(pi x / L), no mixing, a drag coefficient of 1e-7, on 40 by 4 squares of
             250 m; 5 s steps for three periods, the level written every 10 s;
  stretched  the same on 40 by 4 cells whose widths grow from 150 m to 350 m along the basin;
  tel        the same on a telescoping grid: 250 m squares, the middle quarter of the basin in 125 m ones;
  tri        the same on a mesh of triangles, each square of the seiche's grid cut along a diagonal that
             turns from one square to the next (a skewed mesh);
  viscous    the seiche with the CONSTANT eddy viscosity of 1 m^2/s;
  spike      the seiche with the level of its first cell at 1e15 m, which no solve can hold (the failed
             solves and their dumps);
  large      the seiche on 256 by 64 squares of 39.0625 m over 10 km by 2.5 km (16384 cells, where the
             Krylov solvers' incomplete factors are ordered), 20 s steps for two periods;
  tide       a frictionless channel 50 km long, 100 by 3 squares of 500 m, 10 m deep, closed but for its
             west column, driven there by an M2 tide of 0.1 m; 96 h with a 24 h ramp and 300 s steps, the
             level written every 10 minutes over the last 48 h.
A tide row's cards name the boundary it takes: "harmonic" (the constituent), MULTI_HDRIVER_CELLSTRING or
MULTI_VDRIVER_CELLSTRING (the old-style cards, the series of each cell in an ORVID boundary-ID file), WSE_DATA
and VEL_DATA (a boundary block taking the series of each cell from time-series files)."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402
import rows  # noqa: E402

# The seiche basins.
LENGTH, WIDTH, DEPTH, AMP = 10000.0, 1000.0, 10.0, 0.01
NI, NJ = 40, 4
DX, DY = LENGTH / NI, WIDTH / NJ
DT = 5.0
# The first cell's level of the spike basin, m.
SPIKE = 1.0e15
PERIOD = 2.0 * LENGTH / math.sqrt(9.81 * DEPTH)
STEPS = int(3 * PERIOD / DT)
# The refined quarter of the telescoping grid.
FINE_X0, FINE_X1 = 3750.0, 6250.0
# The large basin: 16384 cells, the fewest that the incomplete factors of the Krylov solvers order (two parts
# of 8192); longer steps and two periods keep its runs short.
LNI, LNJ, LWIDTH, LDT = 256, 64, 2500.0, 20.0
LDX = LENGTH / LNI


def basin_dt(basin):
    """The time step of a seiche basin, s."""
    return LDT if basin == "large" else DT


def basin_steps(basin):
    return int(2 * PERIOD / LDT) if basin == "large" else STEPS

# The tide basin.
TNI, TNJ, TDX, TDEPTH, TAMP = 100, 3, 500.0, 10.0, 0.1
M2 = 28.9841042  # deg/h


def level(x):
    return AMP * math.cos(math.pi * x / LENGTH)


def stretched_widths():
    """Widths growing linearly from 150 m to 350 m over the 40 columns; they add up to the basin's length."""
    return [150.0 + 200.0 * (i + 0.5) / NI for i in range(NI)]


def write_stretched(name, widths):
    lines = ["GRID_TYPE                STRETCHED", "GRID_ANGLE           0.0 'deg'", "GRID_ORIGIN_X        0.0 'm'",
             "GRID_ORIGIN_Y        0.0 'm'", f"GRID_NUMBER_CELLS_X  {NI:6d}", f"GRID_NUMBER_CELLS_Y  {NJ:6d}",
             "GRID_RESOLUTION_X_BEGIN"] + [f"{w:.6f}" for w in widths] + ["GRID_RESOLUTION_X_END",
             "GRID_RESOLUTION_Y_BEGIN"] + [f"{DY:.6f}"] * NJ + ["GRID_RESOLUTION_Y_END", "GRID_DEPTHS_BEGIN"]
    lines += [f"{DEPTH:.4f}"] * (NI * NJ)
    lines += ["GRID_DEPTHS_END"]
    with open(name, "w") as f:
        f.write("\n".join(lines) + "\n")


def tel_rects():
    """(x0, y0, size) of the telescoping grid's cells: 250 m squares west and east of the refined quarter,
    125 m squares in it."""
    rects = []
    for j in range(NJ):
        for i in range(NI):
            x0 = i * DX
            if FINE_X0 <= x0 < FINE_X1:
                for b in range(2):
                    for a in range(2):
                        rects.append((x0 + a * DX / 2, j * DY + b * DY / 2, DX / 2))
            else:
                rects.append((x0, j * DY, DX))
    return rects


def write_mesh(name):
    """The triangles of the seiche's squares, the diagonal turning from one square to the next; returns the
    nodes' x."""
    node, xs = {}, []
    lines = ['MESH2D', 'MESHNAME "seiche"']
    for j in range(NJ + 1):
        for i in range(NI + 1):
            node[(i, j)] = len(xs) + 1
            xs.append(i * DX)
    elements = []
    for j in range(NJ):
        for i in range(NI):
            a, b, c, d = node[(i, j)], node[(i + 1, j)], node[(i + 1, j + 1)], node[(i, j + 1)]
            elements += [(a, b, c), (a, c, d)] if (i + j) % 2 == 0 else [(a, b, d), (b, c, d)]
    for n, corners in enumerate(elements, 1):
        lines.append(f"E3T {n} " + " ".join(str(c) for c in corners) + " 1")
    for j in range(NJ + 1):
        for i in range(NI + 1):
            lines.append(f"ND {node[(i, j)]} {i * DX:.3f} {j * DY:.3f} {DEPTH:.3f}")
    with open(name, "w") as f:
        f.write("\n".join(lines) + "\n")
    return xs, len(elements)


def write_ic(name, objtype, values, ncells):
    with open(name, "w") as f:
        f.write(f'DATASET\nOBJTYPE "{objtype}"\nBEGSCL\nND {len(values)}\nNC {ncells}\nNAME "Water_Elevation"\n')
        f.write("TIMEUNITS hours\nTS 0 0.0\n" + "\n".join(f"{v:.9f}" for v in values) + "\nENDDS\n")


def seiche_grid(basin):
    """Writes the grid and the start level of a seiche basin; returns the grid file's name."""
    if basin == "large":
        caseinputs.write_cart("seiche.cart", LNI, LNJ, LDX, LWIDTH / LNJ, lambda i, j: DEPTH)
        write_ic("seiche_ic.dat", "grid2d", [level((i - 0.5) * LDX) for j in range(LNJ) for i in range(1, LNI + 1)],
                 LNI * LNJ)
        return "seiche.cart"
    if basin in ("seiche", "viscous", "spike"):
        caseinputs.write_cart("seiche.cart", NI, NJ, DX, DY, lambda i, j: DEPTH)
        levels = [level((i - 0.5) * DX) for j in range(NJ) for i in range(1, NI + 1)]
        if basin == "spike":
            levels[0] = SPIKE
        write_ic("seiche_ic.dat", "grid2d", levels, NI * NJ)
        return "seiche.cart"
    if basin == "stretched":
        widths = stretched_widths()
        write_stretched("seiche.cart", widths)
        edges = [sum(widths[:i]) for i in range(NI + 1)]
        centres = [0.5 * (edges[i] + edges[i + 1]) for i in range(NI)]
        write_ic("seiche_ic.dat", "grid2d", [level(x) for j in range(NJ) for x in centres], NI * NJ)
        return "seiche.cart"
    if basin == "tel":
        rects = tel_rects()
        lines = caseinputs.tel_records(rects, DEPTH)
        with open("seiche.tel", "w") as f:
            f.write("seiche basin, the middle quarter refined\n0.0 0.0 0.0 " + str(len(lines)) + "\n"
                    + "\n".join(lines) + "\n")
        write_ic("seiche_ic.dat", "grid2d", [level(x0 + 0.5 * d) for x0, _, d in rects], len(rects))
        return "seiche.tel"
    xs, nc = write_mesh("seiche.2dm")
    write_ic("seiche_ic.dat", "mesh2d", [level(x) for x in xs], nc)
    return "seiche.2dm"


def seiche_cards(r, threads):
    grid = seiche_grid(r.basin)
    dt = basin_dt(r.basin)
    end = basin_steps(r.basin) * dt
    mixing = ("TURBULENCE_MODEL             CONSTANT\nEDDY_VISCOSITY_CONSTANT      1.0\n" if r.basin == "viscous"
              else "USE_MIXING_TERMS             OFF\n")
    extra = "".join(c + "\n" for c in r.cards)
    return f"""ZEFRIN_VERSION               5.0
GRID_FILE                    "{grid}"
STARTING_DATE_TIME           2016-03-01 00:00:00
HYDRO_TIMESTEP               {dt} sec
DURATION_RUN                 {end} sec
DURATION_RAMP                0.0 hrs
NUM_THREADS                  {threads}
INITIAL_CONDITION_FILE       "seiche_ic.dat"
BED_FRICTION_COEF            1
BOTTOM_FRICTION_COEF_CONSTANT 1e-7
{mixing}TIME_LIST_1                  1 0 {end} {2 * dt} sec
WSE_OUT_TIMES_LIST           1
{extra}END_PARAMETERS
"""


# ---- The standing tide -------------------------------------------------------------------------------

def tide_k():
    """Wave number (1/m) and frequency (rad/s) of M2 in the channel."""
    w = M2 * math.pi / 180.0 / 3600.0
    return w / math.sqrt(9.81 * TDEPTH), w


def tide_exact(x, t):
    """The standing wave's level and velocity at x (m from the open edge) and t (s), scaled so that the
    string's cell centres (x = 250 m) have the amplitude TAMP: Lamb's standing wave of a channel closed at
    x = L, eta = A cos k(L - x) cos wt, u = -A c/h sin k(L - x) sin wt."""
    k, w = tide_k()
    length = TNI * TDX
    a = TAMP / math.cos(k * (length - 0.5 * TDX))
    c = w / k
    return (a * math.cos(k * (length - x)) * math.cos(w * t),
            -a * c / TDEPTH * math.sin(k * (length - x)) * math.sin(w * t))


def string_cells():
    return [1 + (j - 1) * TNI for j in range(1, TNJ + 1)]


TIMES_H = [n / 6.0 for n in range(96 * 6 + 1)]  # every 10 minutes over the run


def write_orvid_bid(name, with_velocity):
    """An ORVID boundary-ID file: group "Sea" with the string's cells, the level of each cell in "WSE" and,
    with_velocity, the velocities of its west (Left) and east (Right) faces and of its north and south faces
    (Top, Bottom: 0)."""
    import h5py
    import numpy as np
    cells = string_cells()
    times = np.array(TIMES_H, dtype="f4")
    with h5py.File(name, "w") as f:
        f.create_dataset("File Type", data=np.array([b"Orvid"], dtype="S6"))
        f.create_dataset("File Version", data=np.array([1.0], dtype="f4"))
        g = f.create_group("Sea")
        g.create_dataset("Cells", data=np.array(cells, dtype="i4"))
        g.create_dataset("WSE_Times", data=times)
        wse = g.create_group("WSE")
        for c in cells:
            wse.create_dataset(f"WaterLevel_{c}", data=np.array([tide_exact(0.5 * TDX, 3600.0 * t)[0] for t in TIMES_H],
                                                                dtype="f4"))
        if with_velocity:
            g.create_dataset("Vel_Times", data=times)
            for side, x in (("Left", 0.0), ("Right", TDX), ("Top", None), ("Bottom", None)):
                s = g.create_group(side)
                for c in cells:
                    u = [0.0 if x is None else tide_exact(x, 3600.0 * t)[1] for t in TIMES_H]
                    s.create_dataset(f"Velocity_{c}", data=np.array(u, dtype="f4"))


def write_tsd(name, columns):
    """A time-series file of the columns (one list of per-time values each), times in seconds from the start."""
    with open(name, "w") as f:
        f.write(f'TIME_SERIES\n"sea" "m" {len(columns) + 1} {len(TIMES_H)} "03/01/2016 00:00:00"\n')
        for n, t in enumerate(TIMES_H):
            f.write(f"{3600.0 * t:.1f} " + " ".join(f"{c[n]:.7f}" for c in columns) + "\n")


def tide_cards(r, threads):
    caseinputs.write_cart("tide.cart", TNI, TNJ, TDX, TDX, lambda i, j: TDEPTH)
    caseinputs.write_bid("tide.bid", [string_cells()])
    level_at = [tide_exact(0.5 * TDX, 3600.0 * t)[0] for t in TIMES_H]
    vel_at = [tide_exact(0.5 * TDX, 3600.0 * t)[1] for t in TIMES_H]
    cards = r.cards
    if cards == ["harmonic"]:
        boundary = f"""BOUNDARY_BEGIN
  CELLSTRING                 "tide.bid" 1
  HARMONIC_CONSTITUENTS_BEGIN
    CONSTITUENT              {M2} {TAMP} 0
  HARMONIC_CONSTITUENTS_END
BOUNDARY_END
"""
    elif cards[0].startswith("MULTI_"):
        write_orvid_bid("tide_bid.h5", cards[0] == "MULTI_VDRIVER_CELLSTRING")
        boundary = f'{cards[0]} "tide_bid.h5" "Sea"\n'
    else:
        write_tsd("tide_wse.tsd", [level_at] * TNJ)
        boundary = """BOUNDARY_BEGIN
  CELLSTRING                 "tide.bid" 1
  WSE_BEGIN
    WSE_DATA                 "tide_wse.tsd"
  WSE_END
"""
        if "VEL_DATA" in cards:
            # u and v of each cell: the cell centre's velocity.
            write_tsd("tide_vel.tsd", [c for _ in range(TNJ) for c in (vel_at, [0.0] * len(TIMES_H))])
            boundary += """  VEL_BEGIN
    VEL_DATA                 "tide_vel.tsd"
  VEL_END
"""
        boundary += "BOUNDARY_END\n"
    return f"""ZEFRIN_VERSION               5.0
GRID_FILE                    "tide.cart"
HYDRO_TIMESTEP               300.0 sec
DURATION_RUN                 96.0 hrs
DURATION_RAMP                24.0 hrs
STARTING_DATE_TIME           2016-03-01 00:00:00
BOTTOM_FRICTION_COEF_CONSTANT 0
USE_MIXING_TERMS             OFF
NUM_THREADS                  {threads}
{boundary}TIME_LIST_1                  1 2880 5760 10 min
WSE_OUT_TIMES_LIST           1
END_PARAMETERS
"""


def main():
    r = rows.by_name(sys.argv[1])
    threads = sys.argv[2]
    text = tide_cards(r, threads) if r.basin == "tide" else seiche_cards(r, threads)
    with open("case.zfcards", "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
