"""The input options' table: one row a run. make_inputs.py writes a row's inputs, run.sh runs every row side
by side and check.py checks each against its basin's reference and the basin's default row (README.md).
The table has the shape of the option_table case's, for the options that take an input of their own.

A row is Row(name, basin, opts, ...):
  name     the row's folder and label; the first row of a basin, named as the basin, is its default;
  basin    the basin it runs on (make_inputs.py: tide, wind, beach, wall, bed);
  opts     what make_inputs.py writes for the row (its keys are read there): the grid's projection, the
           tidal database and its projection, the meteorological input, the mesh, the reflection options;
  summary  lines the run's console must hold whole (the summary's lines of the option in force, a warning);
  default  the largest difference from the default row's results (README.md says which, for each basin);
           None for the default row itself;
  fails    for a row whose run must stop: lines its console must hold whole;
  threads  0 when the row runs at 4 threads too and must give the same bits there; None at 1 thread only;
  like     the name of a row whose solution files this row's must equal bit for bit (the same input given
           another way), or None."""
import sys
from collections import namedtuple

Row = namedtuple("Row", "name basin opts summary default fails threads like")


def row(name, basin, opts=None, summary=(), default=None, fails=(), threads=None, like=None):
    return Row(name, basin, dict(opts or {}), list(summary), default, list(fails), threads, like)


def database(kind, count):
    """The summary's lines of a tidal-database string of the kind ("wse", or "vel" with velocities)."""
    title = "Water Level and Velocity" if kind == "vel" else "Water Level"
    return [f"    Tidal Database {title} Boundary:  1", f"      Number of Constituents: {count:4d}"]


ASSUMED = ["WARNING: Tidal Database Horizontal Projection not specified", " Assuming Projection: Geographic, NAD83, degrees"]
GEO83 = ["      Tidal Database Horizontal Projection", "        Coordinate System:      GEOGRAPHIC",
         "        Datum:                  NAD83"]
GEO27 = ["      Tidal Database Horizontal Projection", "        Coordinate System:      GEOGRAPHIC",
         "        Datum:                  NAD27"]


def field(name):
    return ["  Wind Field:                   " + name]


ROWS = [
    # The tidal databases, each of its own format, on a channel whose string lies in a projection: the
    # string's cell centres are converted into the database's geographic coordinates. The default is the
    # same constituent given on cards.
    row("tide", "tide", summary=["    Tidal Boundary:             1"], threads=0),
    row("fes95", "tide", {"db": "FES95"}, ASSUMED + database("wse", 8) + GEO83, 2e-4),
    row("fes2004", "tide", {"db": "FES2004", "dbproj": "NAD83"}, database("wse", 13) + GEO83, 2e-4, threads=0),
    row("leprovost", "tide", {"db": "LEPROVOST", "constituents": ["M2"], "dbproj": "NAD83"},
        database("wse", 1) + GEO83, 2e-4),
    # NAD27: the grid in NAD27 State Plane, the database in NAD27 geographic coordinates (through GCTP).
    row("talvik", "tide", {"db": "TALVIK", "grid": "sp27", "dbproj": "NAD27"}, database("wse", 2) + GEO27, 2e-4),
    # A water level and velocity string from a database, on a turned grid in NAD27 UTM: the database's
    # east and north currents are turned into the grid's axes.
    row("hessmora7_vel", "tide", {"db": "HESSMORA7", "grid": "utm27", "dbproj": "NAD27", "velocity": True},
        database("vel", 2) + GEO27, 2e-3, threads=0),
    # A TARVEN parent's mesh in geographic coordinates (NAD83 when its block names none) is converted into
    # the grid's State Plane; its levels are the same tidal sum.
    row("tarven_parent", "tide", {"parent": True}, ["WARNING: No horizontal projection defined for TARVEN grid"],
        2e-4),
    # There is no datum shift: a NAD27 grid cannot take a database in NAD83 (the default projection).
    row("datum_mix", "tide", {"db": "FES95", "grid": "sp27"},
        fails=["ERROR: Cannot convert between different Horizontal Projections"]),
    # The meteorological inputs on a basin in NAD83 State Plane: the same steady wind from a curve (the
    # default), an Oceanweather file (format 0, geographic), a fleet file (format 3) and a stress-and-pressure
    # file (format 7) on a grid given in the grid's own projection, and a station placed by latitude and
    # longitude, in NAD83 and in NAD27 State Plane.
    row("wind", "wind", {"met": "curve"}, threads=0),
    row("owi", "wind", {"met": "owi"}, field("wind.win") + ["      Coordinate System:        GEOGRAPHIC"], 2e-4,
        threads=0),
    # The Oceanweather files named in an OCEANWEATHER_BEGIN block (in a folder of their own), which must give
    # what the single cards give.
    row("owi_block", "wind", {"met": "owi_block"}, field("wind.win") + ["      Coordinate System:        GEOGRAPHIC"],
        2e-4, like="owi"),
    row("fleet", "wind", {"met": "fleet"}, field("wind.flt") + ["      Coordinate System:        STATE_PLANE"], 2e-4),
    row("stress", "wind", {"met": "stress"}, field("stress.txt") + ["      Coordinate System:        STATE_PLANE"],
        2e-4, threads=0),
    # The curve and the station's series as ORVID datasets: the bits of the same series as text files.
    row("curve_h5", "wind", {"met": "curve_h5"}, default=0.0, like="wind"),
    row("station", "wind", {"met": "station"}, ["  Met Station:                  West"], 2e-4),
    row("station_h5", "wind", {"met": "station_h5"}, ["  Met Station:                  West"], 2e-4, like="station"),
    row("station_nad27", "wind", {"met": "station", "grid": "sp27"}, ["  Met Station:                  West"], 2e-4),
    # The flow-to-wave transfer from a mesh of triangles and quadrilaterals: the default is the same beach on
    # its squares.
    row("beach", "beach", threads=0),
    row("mesh", "beach", {"mesh": True}, ["Calculating flow-to-wave interpolation coefficients"], 0.006, threads=0),
    # Forward reflection along a straight wall: off (the default), the options file's coefficient, and a
    # coefficient field whose wall row differs from the rest.
    row("wall", "wall", threads=0),
    row("ark", "wall", {"iark": 1, "ark": 0.5}, ["Total forward reflection cells  =      59"], 0.12, threads=0),
    row("ark_field", "wall", {"iark": 2, "ark": 0.5, "field": (0.25, 0.75)},
        [" *** FrflFile Found ***", "Total forward reflection cells  =      59"], 0.03),
    # The bed's composition from percentile-diameter datasets in each form the card takes: a log-normal bed
    # from the median and the geometric standard deviation, from D16, D50 and D84, from D35, D50 and D90, and
    # the fractions read off the percentiles between them. Each row has the form's fractions as its reference,
    # so the basin has no default.
    row("bed_d50_sigma", "bed", {"composition": "D50_SIGMA"}),
    row("bed_d16_d50_d84", "bed", {"composition": "D16_D50_D84"}),
    row("bed_d35_d50_d90", "bed", {"composition": "D35_D50_D90"}),
    row("bed_percentiles", "bed", {"composition": "PERCENTILES"}, threads=0),
]

BASINS = sorted({r.basin for r in ROWS})


def by_name(name):
    return next(r for r in ROWS if r.name == name)


def default_of(r):
    return next(d for d in ROWS if d.basin == r.basin)


if __name__ == "__main__":
    # The row names, one a line, for run.sh: every row, or with "4" the rows that also run at 4 threads.
    four = sys.argv[1:] == ["4"]
    print("\n".join(r.name for r in ROWS if not four or r.threads is not None))
