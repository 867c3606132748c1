#!/usr/bin/python3
"""Writes the inputs of one row of the input options' table into the current folder (arguments: the row's
name, then the thread count). The basins (README.md):
  tide   a frictionless channel 50 km long, 100 by 3 cells of 500 m, 10 m deep, closed but for its west
         column, placed in a projection and turned 30 degrees: M2 of 0.1 m at the string, from cards or
         from a tidal database of the row's format at the string's cells; 96 h with a 24 h ramp and 300 s
         steps, the level every 10 minutes over the last 48 h;
  wind   a closed basin of 100 by 5 cells of 100 m, 5 m deep, in State Plane coordinates, under a steady
         wind of 10 m/s from the west: from a curve, a station or a field file of the row's format; 4 h
         with a 1 h ramp and 600 s steps;
  beach  a plane beach (1:80, 3 m deep offshore) in a closed basin of 400 by 200 m, on 10 m squares or on a
         mesh of triangles and quadrilaterals, coupled to the wave model (waves of 0.8 m and 8 s at normal
         incidence), started from a tilted level; 1 h, the waves at 0, 0.5 and 1 h;
  wall   the wave model alone: a flat 10 m channel along a straight wall, waves of 0.2 m and 8 s arriving
         at 20 degrees to it, with and without forward reflection;
  bed    a closed basin of 4 by 3 cells of 10 m, 2 m deep, at rest, with four size classes between the
         limits 0.0625, 0.125, 0.25, 0.5 and 1 mm and the bed's composition given by percentile-diameter
         datasets (a median of 0.15 to 0.22 mm from cell to cell) in the row's form; three minutes.
The projected coordinates the inputs need come from Debian's `proj` and `invproj` (proj-bin)."""
import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402
import rows  # noqa: E402
import wavecase  # noqa: E402

START = "2016-03-01 00:00:00"

# ---- Projections ---------------------------------------------------------------------------------------

# The grid's projection of a row: (datum, system, zone, proj's definition).
PROJECTIONS = {
    "sp83": ("NAD83", "STATE_PLANE", 901, "+init=nad83:901"),
    "sp27": ("NAD27", "STATE_PLANE", 901, "+init=nad27:901"),
    "utm27": ("NAD27", "UTM", 17, "+proj=utm +zone=17 +ellps=clrk66"),
}


def proj_block(key, indent=""):
    datum, system, zone, _ = PROJECTIONS[key]
    lines = ["HORIZONTAL_PROJECTION_BEGIN", f"  HORIZONTAL_DATUM {datum}", f"  HORIZONTAL_COORDINATE_SYSTEM {system}",
             f"  ZONE {zone}", "  HORIZONTAL_UNITS METERS", "HORIZONTAL_PROJECTION_END"]
    return "".join(indent + s + "\n" for s in lines)


def geographic_block(datum, indent=""):
    lines = ["HORIZONTAL_PROJECTION_BEGIN", f"  HORIZONTAL_DATUM {datum}", "  HORIZONTAL_COORDINATE_SYSTEM GEOGRAPHIC",
             "  HORIZONTAL_UNITS DEGREES", "HORIZONTAL_PROJECTION_END"]
    return "".join(indent + s + "\n" for s in lines)


def _proj(cmd, key, pts):
    text = "\n".join(f"{a:.6f} {b:.6f}" for a, b in pts) + "\n"
    out = subprocess.run([cmd, "-f", "%.10f"] + PROJECTIONS[key][3].split(), input=text, capture_output=True,
                         text=True, check=True).stdout
    return [tuple(float(v) for v in line.split()[:2]) for line in out.strip().split("\n")]


def to_geographic(key, pts):
    """Longitude and latitude (degrees, on the projection's own datum) of projected points (m)."""
    return _proj("invproj", key, pts)


def to_projection(key, pts):
    """Projected coordinates (m) of longitudes and latitudes (degrees)."""
    return _proj("proj", key, pts)


# ---- The tide channel ----------------------------------------------------------------------------------

TNI, TNJ, TDX, TDEPTH = 100, 3, 500.0, 10.0
TANGLE = 30.0  # GRID_ANGLE, degrees clockwise from the projection's east
TORIGIN = {"sp83": (250000.0, 300000.0), "sp27": (250000.0, 300000.0), "utm27": (560000.0, 2990000.0)}
M2, K1 = 28.9841042, 15.0410686  # deg/h
# M2's nodal factor and equilibrium argument (degrees) in the constituent table's row of the start year,
# 2016 (Schureman's rule at 1 January 00:00 Greenwich), and the hours from then to the start: the tidal sum
# f A cos(w (t + hours) + V0 + u - g) a tidal string forces.
M2_F, M2_V0U, HOURS_OF_YEAR = 1.038, 210.818, (31 + 29) * 24.0
TAMP, TPHASE = 0.1, 30.0  # m and degrees at the string
# The tidal database's amplitude grows into the channel, across the string: 0.5 cm a km, so that a point
# placed 10 m off its cell gets an amplitude 5e-5 m off.
TGRAD = 0.5e-5


def tide_centre(key, i, j):
    """Cell (i, j)'s centre in the projection: the grid turned TANGLE clockwise about its origin."""
    x0, y0 = TORIGIN[key]
    x, y = (i - 0.5) * TDX, (j - 0.5) * TDX
    c, s = math.cos(math.radians(TANGLE)), math.sin(math.radians(TANGLE))
    return x0 + x * c + y * s, y0 - x * s + y * c


def string_cells():
    return [1 + (j - 1) * TNI for j in range(1, TNJ + 1)]


def string_geographic(key):
    """Longitude and latitude of the string's cell centres."""
    return to_geographic(key, [tide_centre(key, 1, j) for j in range(1, TNJ + 1)])


def tide_field(key):
    """The database's M2 amplitude (m) as a function of longitude and latitude: TAMP at the middle cell of
    the string, growing by TGRAD a metre along the grid's x axis (into the channel)."""
    lon_s, lat_s = string_geographic(key)[TNJ // 2]
    ke, kn = 111320.0 * math.cos(math.radians(lat_s)), 110574.0
    c, s = math.cos(math.radians(TANGLE)), math.sin(math.radians(TANGLE))

    def amp(lon, lat):
        return TAMP + TGRAD * (c * ke * (lon - lon_s) - s * kn * (lat - lat_s))
    return lon_s, lat_s, amp


def tide_k():
    """Wave number (1/m) and frequency (rad/s) of M2 in the channel."""
    w = M2 * math.pi / 180.0 / 3600.0
    return w / math.sqrt(9.81 * TDEPTH), w


def lamb_velocity(x):
    """Amplitude (m/s) of the standing wave's velocity along the channel at x (m from the open face), for the
    level whose amplitude is TAMP at the ghost cell's centre (x = -TDX/2): u = A c/h sin k(L - x), a
    quarter period ahead of the level (Lamb, Hydrodynamics, art. 176)."""
    k, w = tide_k()
    length = TNI * TDX
    a = TAMP / math.cos(k * (length + 0.5 * TDX))
    return a * (w / k) / TDEPTH * math.sin(k * (length - x))


FES_LISTS = {"FES95": ["M2", "S2", "N2", "K1", "O1", "2N2", "Q1", "K2"],
             "FES2004": ["M2", "S2", "N2", "K1", "M4", "O1", "2N2", "S1", "MM", "MF", "Q1", "P1", "K2"],
             "LEPROVOST": ["M2", "S2", "N2", "K1", "O1", "NU2", "MU2", "2N2", "Q1", "T2", "P1", "L2", "K2"]}
FES_SUFFIX = {"FES95": ".fes95.2", "FES2004": "_fes2004.asc", "LEPROVOST": ".legi"}


def write_fes(name, key, constituents):
    """One file per constituent in db/: a grid of 30 by 21 points 0.005 degrees apart about the string,
    amplitudes in cm and phases in degrees (M2 the field of tide_field, the others 0); FES2004 files hold
    longitudes from 0 to 360 and two further records after each row."""
    lon_s, lat_s, amp = tide_field(key)
    nlon, nlat, d = 30, 21, 0.005
    lon0, lat0 = lon_s - 14.5 * d, lat_s - 10.0 * d
    shift = 360.0 if name == "FES2004" else 0.0
    os.makedirs("db", exist_ok=True)
    for con in constituents:
        lines = [f"{lon0 + shift:.6f} {lon0 + shift + (nlon - 1) * d:.6f}", f"{lat0:.6f} {lat0 + (nlat - 1) * d:.6f}",
                 f"{d} {d}", f"{nlon} {nlat}", "9999.0 9999.0"]
        for iy in range(nlat):
            lat = lat0 + iy * d
            m2 = con == "M2"
            lines.append(" ".join(f"{100.0 * amp(lon0 + ix * d, lat) if m2 else 0.0:.6f}" for ix in range(nlon)))
            lines.append(" ".join(f"{TPHASE if m2 else 0.0:.3f}" for _ in range(nlon)))
            if name == "FES2004":
                lines += ["0.0", "0.0"]
        with open(os.path.join("db", con + FES_SUFFIX[name]), "w") as f:
            f.write("\n".join(lines) + "\n")


def write_string_mesh(name, key):
    """A triangle mesh file (the TARVEN fort.14 layout) of 8 by 8 nodes 0.003 degrees apart about the
    string, in geographic degrees; returns the nodes' longitudes and latitudes."""
    lon_s, lat_s, _ = tide_field(key)
    n, d = 8, 0.003
    nodes = [(lon_s + (i - 3.5) * d, lat_s + (j - 3.5) * d) for j in range(n) for i in range(n)]
    elems = []
    for j in range(n - 1):
        for i in range(n - 1):
            a = j * n + i + 1
            elems += [(a, a + 1, a + n + 1), (a, a + n + 1, a + n)]
    with open(name, "w") as f:
        f.write(f"mesh about the string\n{len(elems)} {len(nodes)}\n")
        f.writelines(f"{k} {x:.8f} {y:.8f} {TDEPTH:.2f}\n" for k, (x, y) in enumerate(nodes, 1))
        f.writelines(f"{k} 3 {a} {b} {c}\n" for k, (a, b, c) in enumerate(elems, 1))
    return nodes


def write_tarven(name, key, velocity):
    """db/<name>.grd, the mesh of write_string_mesh, and db/<name>.tdb with
    M2 (the level of tide_field and, with velocity, the standing wave's current at the string, east and
    north of the turned channel) and K1 (zero) at every node."""
    _, _, amp = tide_field(key)
    os.makedirs("db", exist_ok=True)
    nodes = write_string_mesh(os.path.join("db", name.lower() + ".grd"), key)
    # The velocity at the string's cell centres along the channel's x axis, (cos, -sin) of the grid angle in
    # east and north; a quarter period ahead of the level.
    u = lamb_velocity(0.5 * TDX) if velocity else 0.0
    c, s = math.cos(math.radians(TANGLE)), math.sin(math.radians(TANGLE))
    ue, un = u * c, -u * s
    upha = (TPHASE - 90.0) % 360.0
    radps = M2 * math.pi / 180.0 / 3600.0
    with open(os.path.join("db", name.lower() + ".tdb"), "w") as f:
        f.write(f"2\n{radps:.12e} 0.0 0.0 M2\n{K1 * math.pi / 180.0 / 3600.0:.12e} 0.0 0.0 K1\n")
        f.write(f"{len(nodes)}\n")
        for k, (x, y) in enumerate(nodes, 1):
            f.write(f"{k} {amp(x, y):.8f} {TPHASE:.3f} 0.0 0.0\n")
            # A negative component is its size half a period later.
            f.write(f"{abs(ue):.8f} {(upha + (180.0 if ue < 0 else 0.0)) % 360.0:.3f} 0.0 0.0\n")
            f.write(f"{abs(un):.8f} {(upha + (180.0 if un < 0 else 0.0)) % 360.0:.3f} 0.0 0.0\n")


def write_tarven_parent(key):
    """A TARVEN parent run over the string: its mesh (fort.14, the mesh of write_string_mesh in NAD83
    geographic degrees) and its levels (fort.63) every 10 minutes over the run and an hour more, at every
    node the tidal sum of the database's M2 there; fort.15 only has to exist."""
    _, _, amp = tide_field(key)
    nodes = write_string_mesh("fort.14", key)
    times = [600.0 * k for k in range(97 * 6 + 1)]  # an hour past the end, for the window in time
    with open("fort.63", "w") as f:
        f.write(f"parent levels\n{len(times)} {len(nodes)} 600.0 120 1\n")
        for t in times:
            arg = math.radians(M2 * (t / 3600.0 + HOURS_OF_YEAR) + M2_V0U - TPHASE)
            f.write(f"{t:.1f} {int(t / 5)}\n")
            f.writelines(f"{k} {M2_F * amp(x, y) * math.cos(arg):.8f}\n" for k, (x, y) in enumerate(nodes, 1))
    with open("fort.15", "w") as f:
        f.write("TARVEN control file (not read)\n")


def tide_cards(r, threads):
    key = r.opts.get("grid", "sp83")
    caseinputs.write_cart("tide.cart", TNI, TNJ, TDX, TDX, lambda i, j: TDEPTH, angle=TANGLE, origin=TORIGIN[key])
    caseinputs.write_bid("tide.bid", [string_cells()])
    db = r.opts.get("db")
    if r.opts.get("parent"):
        write_tarven_parent(key)
        condition = """  WSE_BEGIN
    WSE_NEST
    TIME_INTERP_ORDER 2
  WSE_END
  PARENT_BEGIN
    CONTROL_FILE fort.15
    GRID_FILE fort.14
    WSE_SOLUTION fort.63
    STARTING_DATE_TIME """ + START + """
  PARENT_END
"""
    elif db is None:
        condition = f"""  TIDAL_CONSTITUENTS_BEGIN
    CONSTITUENT              M2 {TAMP} {TPHASE}
  TIDAL_CONSTITUENTS_END
"""
    else:
        if db in FES_LISTS:
            write_fes(db, key, r.opts.get("constituents", FES_LISTS[db]))
        else:
            write_tarven(db, key, "velocity" in r.opts)
        words = [f"NAME {db}", "PATH db"]
        if "constituents" in r.opts:
            words.append(f"CONSTITUENTS {len(r.opts['constituents'])} " + " ".join(r.opts["constituents"]))
        condition = "  WSE_BEGIN\n  WSE_END\n"
        if "velocity" in r.opts:
            condition += "  VEL_BEGIN\n  VEL_END\n"
        condition += "  TIDAL_DATABASE_BEGIN\n" + "".join(f"    {w}\n" for w in words)
        if "dbproj" in r.opts:
            condition += geographic_block(r.opts["dbproj"], "    ")
        condition += "  TIDAL_DATABASE_END\n"
    return f"""ZEFRIN_VERSION               5.0
GRID_FILE                    "tide.cart"
{proj_block(key)}HYDRO_TIMESTEP               300.0 sec
DURATION_RUN                 96.0 hrs
DURATION_RAMP                24.0 hrs
STARTING_DATE_TIME           {START}
BOTTOM_FRICTION_COEF_CONSTANT 0
USE_MIXING_TERMS             OFF
NUM_THREADS                  {threads}
BOUNDARY_BEGIN
  CELLSTRING                 "tide.bid" 1
{condition}BOUNDARY_END
TIME_LIST_1                  1 2880 5760 10 min
WSE_OUT_TIMES_LIST           1
VEL_OUT_TIMES_LIST           1
END_PARAMETERS
"""


# ---- The wind basin ------------------------------------------------------------------------------------

WNI, WNJ, WDX, WDEPTH = 100, 5, 100.0, 5.0
WORIGIN = (250000.0, 300000.0)
WIND = 10.0  # m/s from the west
# The field grid of the formats given by cards: 4 rows by 13 columns of 1 km over the basin and its ghost
# cells, in the grid's projection.
FNR, FNC, FD = 4, 13, 1000.0
FYTOP, FXLEFT = WORIGIN[1] + 2000.0, WORIGIN[0] - 1500.0
# The Oceanweather grid: 0.01 degrees over the basin and a kilometre about it.
OWI_D = 0.01


def hsu_cd(w):
    """Hsu's drag law, sqrt(Cd) = kappa / (14.56 - 2 ln W), kappa = 0.4 (the system's default)."""
    return (0.4 / (14.56 - 2.0 * math.log(w))) ** 2


TAU = 0.0012 * hsu_cd(WIND) * WIND * WIND  # kinematic stress, m^2/s^2


def owi_grid(key):
    """(rows, columns, south latitude, west longitude) of the Oceanweather grid over the basin."""
    (lo0, la0), (lo1, la1) = to_geographic(key, [(WORIGIN[0] - 1500.0, WORIGIN[1] - 1500.0),
                                                 (WORIGIN[0] + 11500.0, WORIGIN[1] + 2000.0)])
    lon0, lat0 = math.floor(lo0 / OWI_D) * OWI_D, math.floor(la0 / OWI_D) * OWI_D
    return (int(math.ceil((la1 - lat0) / OWI_D)) + 1, int(math.ceil((lo1 - lon0) / OWI_D)) + 1,
            round(lat0, 5), round(lon0, 4))


def write_owi(key, folder="."):
    """wind.win and wind.pre in the folder: two snapshots a day apart of 10 m/s toward the east and 1013.25 mb."""
    nr, nc, lat0, lon0 = owi_grid(key)
    os.makedirs(folder, exist_ok=True)

    def header(date):
        return f"iLat={nr:4d}iLong={nc:4d}DX={OWI_D:6.4f}DY={OWI_D:6.4f}SWLat={lat0:8.5f}SWLon={lon0:8.4f}DT={date}"

    def block(v):
        vals = [f"{v:10.4f}"] * (nr * nc)
        return "\n".join(" ".join(vals[k:k + 8]) for k in range(0, len(vals), 8)) + "\n"
    for name, blocks in (("wind.win", (WIND, 0.0)), ("wind.pre", (1013.25,))):
        with open(os.path.join(folder, name), "w") as f:
            f.write("Oceanweather WIN/PRE Format                            2016030100     2016030200\n")
            for date in ("201603010000", "201603020000"):
                f.write(header(date) + "\n" + "".join(block(v) for v in blocks))


def wind_cards(r, threads):
    key = r.opts.get("grid", "sp83")
    caseinputs.write_cart("wind.cart", WNI, WNJ, WDX, WDX, lambda i, j: WDEPTH, origin=WORIGIN)
    grid_cards = f"{FNR} {FNC} {FYTOP} {FXLEFT} {FD} {FD}"
    met = r.opts["met"]
    if met == "curve":
        with open("speed.xys", "w") as f:
            f.write(f"XYS 1 1\n0.0 {WIND}\n")
        with open("dir.xys", "w") as f:
            f.write("XYS 2 1\n0.0 270.0\n")
        cards = "WIND_SPEED_CURVE             speed.xys\nWIND_DIRECTION_CURVE         dir.xys\n"
    elif met == "curve_h5":
        # The same curve as an ORVID dataset: times (hours), speeds and directions of one group.
        write_wind_series("wind_curve.h5", "Wind/Curve", [0.0], [WIND], [270.0])
        cards = 'WIND_INPUT_CURVE             "wind_curve.h5" "Wind/Curve"\n'
    elif met == "owi":
        write_owi(key)
        cards = ("OCEANWEATHER_WIND_FILE       wind.win\nOCEANWEATHER_PRES_FILE       wind.pre\n"
                 "OUTPUT_WIND_PRESSURE_GRID    ON\n")
    elif met == "owi_block":
        # The same files named in the block, in a folder of their own.
        write_owi(key, "met")
        cards = ("OCEANWEATHER_BEGIN\n  WIND_FILE                  met/wind.win\n"
                 "  PRESSURE_FILE              met/wind.pre\nOCEANWEATHER_END\nOUTPUT_WIND_PRESSURE_GRID    ON\n")
    elif met == "fleet":
        with open("wind.flt", "w") as f:
            for date in ("2016030100", "2016030200"):
                f.write(date + "\n" + f"{WIND}\n" * (FNR * FNC) + "270.0\n" * (FNR * FNC))
        cards = f"WIND_FLEET_FILE              wind.flt\nWIND_GRID_PARAMETERS         {grid_cards}\n" \
                "OUTPUT_WIND_PRESSURE_GRID    ON\n"
    elif met == "stress":
        with open("stress.txt", "w") as f:
            f.write(f"{TAU:.8e} 0.0 101325.0\n" * (2 * FNR * FNC))
        cards = ("STRESS_PRESSURE_SINGLE_FILE  stress.txt\nSTRESS_PRESSURE_TIME_INCREMENT 24 hrs\n"
                 f"STRESS_PRESSURE_GRID_PARAMETERS {grid_cards}\nOUTPUT_WIND_PRESSURE_GRID    ON\n")
    else:
        # A station by its latitude and longitude (on the grid's datum; the card takes west longitudes as
        # positive numbers), in the middle of the basin; its series a time-series file, or the same series
        # as an ORVID dataset (hours from the start).
        lon, lat = station_geographic(key)
        if met == "station_h5":
            write_wind_series("west.h5", "Stations/West", [0.0, 24.0], [WIND, WIND], [270.0, 270.0])
            series = '  MET_FILE                   "west.h5"\n  PATH                       "Stations/West"\n'
        else:
            with open("west.tsd", "w") as f:
                f.write(f'TIME_SERIES\n"west" "m/s deg" 3 2 "03/01/2016 00:00:00"\n0.0 {WIND} 270.0\n'
                        f'86400.0 {WIND} 270.0\n')
            series = '  MET_FILE                   "west.tsd"\n'
        cards = (f"MET_STATION_BEGIN\n  NAME                       \"West\"\n"
                 f"  LATITUDE_LONGITUDE         {lat:.8f} {-lon:.8f}\n{series}"
                 "MET_STATION_END\n")
    return f"""ZEFRIN_VERSION               5.0
GRID_FILE                    "wind.cart"
{proj_block(key)}STARTING_DATE_TIME           {START}
HYDRO_TIMESTEP               600.0 sec
DURATION_RUN                 4.0 hrs
DURATION_RAMP                1.0 hrs
NUM_THREADS                  {threads}
{cards}TIME_LIST_1                  1 0 4.0 0.5
WSE_OUT_TIMES_LIST           1
WIND_OUT_TIMES_LIST          1
END_PARAMETERS
"""


def write_wind_series(name, path, times, speeds, directions):
    """An ORVID file holding one wind series at `path`: its Times (hours), Magnitude and Direction."""
    import h5py
    import numpy as np
    with h5py.File(name, "w") as f:
        f.create_dataset("File Type", data=np.array([b"Orvid"], dtype="S6"))
        f.create_dataset("File Version", data=np.array([1.0], dtype="f4"))
        g = f.create_group(path)
        for key, values in (("Times", times), ("Magnitude", speeds), ("Direction", directions)):
            g.create_dataset(key, data=np.array(values, dtype="f4"))


def station_point():
    """The station's place in the projection: the middle of the basin."""
    return WORIGIN[0] + 0.5 * WNI * WDX, WORIGIN[1] + 0.5 * WNJ * WDX


def station_geographic(key):
    lon, lat = to_geographic(key, [station_point()])[0]
    return round(lon, 8), round(lat, 8)


# ---- The coupled beach ---------------------------------------------------------------------------------

BNX, BNY, BD = 40, 20, 10.0
BHS, BFREQ = 0.8, 0.125


def beach_depth(x):
    return 3.0 - x / 80.0


def beach_level(x, y):
    """The start level: tilted, so that the wave grid's values show where each came from."""
    return 0.2 + 2e-4 * x - 1e-4 * y


def write_level_ic(name, objtype, values, ncells):
    with open(name, "w") as f:
        f.write(f'DATASET\nOBJTYPE "{objtype}"\nBEGSCL\nND {len(values)}\nNC {ncells}\nNAME "Water_Elevation"\n')
        f.write("TIMEUNITS hours\nTS 0 0.0\n" + "\n".join(f"{v:.9f}" for v in values) + "\nENDDS\n")


def write_beach_mesh(name):
    """The basin's 10 m squares cut into triangles (the diagonal turning from square to square) in its
    offshore half and kept as quadrilaterals in its shoreward half; returns the node coordinates."""
    node, xy = {}, []
    for j in range(BNY + 1):
        for i in range(BNX + 1):
            node[(i, j)] = len(xy) + 1
            xy.append((i * BD, j * BD))
    elems = []
    for j in range(BNY):
        for i in range(BNX):
            a, b, c, d = node[(i, j)], node[(i + 1, j)], node[(i + 1, j + 1)], node[(i, j + 1)]
            if i >= BNX // 2:
                elems.append((a, b, c, d))
            else:
                elems += [(a, b, c), (a, c, d)] if (i + j) % 2 == 0 else [(a, b, d), (b, c, d)]
    lines = ["MESH2D", 'MESHNAME "beach"']
    lines += [f"{'E3T' if len(e) == 3 else 'E4Q'} {k} " + " ".join(map(str, e)) + " 1" for k, e in enumerate(elems, 1)]
    lines += [f"ND {k} {x:.3f} {y:.3f} {beach_depth(x):.4f}" for k, (x, y) in enumerate(xy, 1)]
    with open(name, "w") as f:
        f.write("\n".join(lines) + "\n")
    return xy, len(elems)


def beach_cards(r, threads):
    if r.opts.get("mesh"):
        xy, nc = write_beach_mesh("beach.2dm")
        write_level_ic("beach_ic.dat", "mesh2d", [beach_level(x, y) for x, y in xy], nc)
        grid = "beach.2dm"
    else:
        caseinputs.write_cart("beach.cart", BNX, BNY, BD, BD, lambda i, j: beach_depth((i - 0.5) * BD))
        write_level_ic("beach_ic.dat", "grid2d", [beach_level((i - 0.5) * BD, (j - 0.5) * BD)
                                                  for j in range(1, BNY + 1) for i in range(1, BNX + 1)], BNX * BNY)
        grid = "beach.cart"
    # The wave grid: the basin's squares and one column more on the land side, beyond the flow grid.
    wavecase.write_sim("beach", origin="0.0 0.0 0.0")
    wavecase.write_options("beach.opt", iprp=1, ibre=1, irs=1, iwet=0, iorvid=1)
    wavecase.write_depth("beach.dep", BNX + 1, BNY, BD, lambda i, j: beach_depth((i - 0.5) * BD), ".4f")
    freqs = [0.115, 0.125, 0.135]
    bins = wavecase.one_bin(freqs, BFREQ, BHS)
    with open("beach.spc", "w") as f:
        f.write(f"{len(freqs)} {wavecase.NDIR}\n" + " ".join(f"{v:.3f}" for v in freqs) + "\n")
        for stamp in (1, 2, 3):
            f.write(f"{stamp} 0.0 0.0 {BFREQ} 0.0\n")
            for row in bins:
                f.write(" ".join(f"{v:.6e}" if v != 0 else "0" for v in row) + "\n")
    return f"""ZEFRIN_VERSION               5.0
GRID_FILE                    "{grid}"
WAVE_SIM_FILE                "beach.sim"
STEERING_INTERVAL            0.5 hrs
STARTING_DATE_TIME           {START}
HYDRO_TIMESTEP               20.0 sec
DURATION_RUN                 1.0 hrs
DURATION_RAMP                0.25 hrs
INITIAL_CONDITION_FILE       "beach_ic.dat"
NUM_THREADS                  {threads}
TIME_LIST_1                  1 0.0 1.0 0.5 hrs
WSE_OUT_TIMES_LIST           1
VEL_OUT_TIMES_LIST           1
END_PARAMETERS
"""


# ---- The wall ------------------------------------------------------------------------------------------

LNI, LNJ, LDX, LDEPTH, LWALL = 60, 40, 10.0, 10.0, 30  # rows above LWALL are land
LHS, LDIR = 0.2, 20.0


def wall_inputs(r, threads):
    """The wave model's files of the wall; the case is run from case.sim."""
    opts = r.opts
    wavecase.write_sim("case")
    wavecase.write_options("case.opt", iprp=1, irs=0, iwet=0, ibf=0, akap=0, isolv=0, iark=opts.get("iark", 0),
                           ark=opts.get("ark", 0.5), iproc=threads, iorvid=1)
    wavecase.write_depth("case.dep", LNI, LNJ, LDX, lambda i, j: LDEPTH if j <= LWALL else -1.0, ".2f")
    freqs = [0.115, 0.125, 0.135]
    wavecase.write_spectrum("case.spc", freqs, wavecase.one_bin(freqs, 0.125, LHS, direction=LDIR), 0.125)
    if "field" in opts:
        # The coefficient of the wall's own row, and another everywhere else (rows J = NJ down to 1).
        wall_value, elsewhere = opts["field"]
        with open("forward.dat", "w") as f:
            f.write(f"{LNI} {LNJ} {LDX} {LDX}\n")
            for j in range(LNJ, 0, -1):
                f.write(" ".join(f"{wall_value if j == LWALL else elsewhere:.2f}" for _ in range(LNI)) + "\n")


# The bed basin: the class limits (mm), the classes' diameters their geometric centres, and the percentile
# diameters (mm) of each cell (column i, row j) as multiples of its median.
BED_LIMITS = (0.0625, 0.125, 0.25, 0.5, 1.0)
BNI_BED, BNJ_BED = 4, 3
BED_SIGMA = 1.6
BED_PERCENTILES = {"D16": 1.0 / 1.8, "D35": 1.0 / 1.25, "D50": 1.0, "D84": 1.7, "D90": 2.1}


def bed_d50(i, j):
    return 0.15 + 0.02 * (i - 1) + 0.01 * (j - 1)


def bed_cards(r, threads):
    form = r.opts["composition"]
    caseinputs.write_cart("bed.cart", BNI_BED, BNJ_BED, 10.0, 10.0, lambda i, j: 2.0)
    caseinputs.write_start_datasets("bed.h5", BNI_BED, BNJ_BED,
                                    {k: (lambda i, j, f=f: f * bed_d50(i, j)) for k, f in BED_PERCENTILES.items()})
    diams = " ".join(f"{math.sqrt(a * b):.9f}" for a, b in zip(BED_LIMITS, BED_LIMITS[1:]))
    sets = {"D50_SIGMA": ["D50"], "D16_D50_D84": ["D16", "D50", "D84"], "D35_D50_D90": ["D35", "D50", "D90"],
            "PERCENTILES": ["D16", "D35", "D50", "D84"]}[form]
    cards = "".join(f"{k}_DATASET                  bed.h5 Datasets/{k}\n" for k in sets)
    if form == "D50_SIGMA":
        cards += f"SEDIMENT_STANDARD_DEVIATION  {BED_SIGMA}\n"
    return f"""ZEFRIN_VERSION               5.0
GRID_FILE                    "bed.cart"
HYDRO_TIMESTEP               60.0 sec
DURATION_RUN                 0.05 hrs
NUM_THREADS                  {threads}
CALC_SEDIMENT_TRANSPORT      ON
TRANSPORT_FORMULA            WU
MULTIPLE_GRAIN_SIZES         4 {diams}
BED_COMPOSITION_INPUT        {form}
{cards}TIME_LIST_1                  1 0 0.05 0.05 hrs
BEDCOMP_OUT_TIMES_LIST       1
BED_FRAC_OUTPUT              ON
END_PARAMETERS
"""


def main():
    r = rows.by_name(sys.argv[1])
    threads = sys.argv[2]
    if r.basin == "wall":
        wall_inputs(r, int(threads))
        return
    text = {"tide": tide_cards, "wind": wind_cards, "beach": beach_cards, "bed": bed_cards}[r.basin](r, threads)
    with open("case.zfcards", "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
