"""Inputs no run can use, one row each: an example of examples/ with one change, run to its end or its stop.
make_inputs.py writes a row's inputs, run.sh runs every row side by side and check.py checks each row's exit
status, the lines its console must show whole (the message, the card or file and the line it names) and the
lines it must not show.

A row is Row(name, example, control, edits, status, lines, absent), each field as tests/cases/lib/inputrows.py
describes it (the edits too); absent holds texts no line of the console may hold.

To add a row: append a Row here; an edit inputrows.py does not know goes there."""
import sys
from collections import namedtuple

Row = namedtuple("Row", "name example control edits status lines absent")


def row(name, example, control, edits, lines, status=1, absent=()):
    return Row(name, example, control, list(edits), status, list(lines), list(absent))


def at(where):
    return "  At: " + where


def card_stop(card, value, line, text, file="case.zfcards"):
    """The lines of a stop at a card's value outside its bounds."""
    return ["ERROR: Could not read ZEFRIN-Flow Control file card:", card, "  Value must be " + value,
            "  Line %d: %s" % (line, text), "  File: " + file]


GATE = ["TIDE_GATE_BEGIN", "  NUMBER_TIDE_GATE 1", "  NUM_CELL_TIDE_GATE 1", "  CELLS 1312",
        "  DISTRIBUTION_COEFFICIENT 99999999999", "  ORIENTATION 3", "  FLOW_COEFFICIENT 0.5 0.5",
        "  OPEN_HEIGHT 1.0", "  BOTTOM_ELEVATION -2.0", "  METH 1", "TIDE_GATE_END"]
CULVERT = ["CULVERT_BEGIN", "  NUMBER_CULVERTS 1", "  CELLS 1312 1314", "  WIDTH 1.0", "  HEIGHT 1.0",
           "  LENGTH 20.0", "  INVERT_ELEVATIONS 1e30 -2.0", "  OUTFLOW_ANGLES 0 0", "CULVERT_END"]

ROWS = [
    # The wave model's own files name a line they skip, as the card loop does.
    row("sim_keyword", "waves", "harbour.sim", [("sub", "case.sim", r"(?m)^STRUC ", "STRCU ")],
        ["WARNING: STRCU is not a keyword of the wave simulation file, line 6 of case.sim: the line is skipped; "
         "did you mean STRUC?"], status=0),
    row("options_tag", "waves", "harbour.sim", [("sub", "harbour.opt", r"!iarkr", "!iarrkr")],
        ["WARNING: Wave options file line 6 of harbour.opt holds no tag it knows (!iarrkr): the options end there, "
         "those on it and after it keep their defaults; did you mean !iarkr?", "  Line 6: 2 !iarrkr"], status=0),
    # A structures line the reader passes over (a breakwater shallower than 5 cm) says so at its line.
    row("struct_line", "waves", "harbour.sim", [("sub", "harbour.struct", r"(?m)^30 4 7 3\.0$", "30 4 7 0.01")],
        ["WARNING: Structures file harbour.struct line 14 gives a breakwater of kind 7 the depth 0.01 m, which must "
         "be at least 0.05 m: the line is skipped", "  Line 14: 30 4 7 0.01"], status=0),
    # A coupled run needing more spectra than its file holds: one record for three wave runs.
    row("spectrum_records", "coupled", "beach.zfcards", [("head", "beach.spc", 33)],
        ["WARNING: The spectrum file beach.spc ends before the run: wave run 2 finds no record after line 33; "
         "the run goes on from its first record again"], status=0),
    # Dates that do not exist stop at their card.
    row("date_month", "tidal_inlet", "inlet.zfcards",
        [("sub", "case.zfcards", r"(?m)^STARTING_DATE_TIME .*$", "STARTING_DATE_TIME 2016-13-01 06:00:00")],
        card_stop("STARTING_DATE_TIME", "a date and time that exist: the month 13 is not 1 to 12", 7,
                  "STARTING_DATE_TIME 2016-13-01 06:00:00")),
    row("date_day", "tidal_inlet", "inlet.zfcards",
        [("sub", "case.zfcards", r"(?m)^STARTING_DATE_TIME .*$", "STARTING_DATE_TIME 2016-02-30 06:00:00")],
        card_stop("STARTING_DATE_TIME", "a date and time that exist: the day 30 is not 1 to 29 (February 2016)", 7,
                  "STARTING_DATE_TIME 2016-02-30 06:00:00")),
    # Values no run can use stop where they are read, from the one table of bounds.
    row("salinity_value", "explicit_estuary", "explicit_estuary.zfcards",
        [("sub", "case.zfcards", r"(?m)^SALINITY_IC .*$", "SALINITY_IC -1e9")],
        card_stop("SALINITY_IC", "a salinity from 0 to 350 ppt", 33, "SALINITY_IC -1e9")),
    row("ramp_negative", "basin", "basin.zfcards", [("sub", "case.zfcards", r"(?m)^DURATION_RAMP .*$", "DURATION_RAMP -1")],
        card_stop("DURATION_RAMP", "a ramp duration of 0 days or more", 9, "DURATION_RAMP -1")),
    row("drying_depth", "basin", "basin.zfcards", [("cards", "DRYING_DEPTH -1e9")],
        card_stop("DRYING_DEPTH", "a drying depth above 0 and at most 100 m", 16, "DRYING_DEPTH -1e9")),
    row("heat_value", "basin", "basin.zfcards", [("cards", "WATER_HEAT -999")],
        card_stop("WATER_HEAT", "a water temperature from -10 to 100 C", 16, "WATER_HEAT -999")),
    row("culvert_invert", "basin", "basin.zfcards", [("cards",) + tuple(CULVERT)],
        card_stop("INVERT_ELEVATIONS", "an invert elevation from -10000 to 10000 m", 22, "  INVERT_ELEVATIONS 1e30 -2.0")),
    row("gate_coefficient", "basin", "basin.zfcards", [("cards",) + tuple(GATE)],
        card_stop("DISTRIBUTION_COEFFICIENT", "a share of a face's width from 0 to 1", 20,
                  "  DISTRIBUTION_COEFFICIENT 99999999999")),
    # The one-line gate card takes its values' ranges from the same table: the value's place on the line.
    row("gate_line_coefficient", "basin", "basin.zfcards",
        [("cards", "TIDE_GATE 1 1 1312 99999999999 3 0.5 0.5 1.0 -2.0 1", "TIDE_GATE_OPERATION_SCHEDULE 4 0")],
        ["ERROR: Could not read ZEFRIN-Flow Control file card:", "TIDE_GATE",
         "  Value 4 of the card (99999997952) must be a share of a face's width from 0 to 1",
         "  Line 16: TIDE_GATE 1 1 1312 99999999999 3 0.5 0.5 1.0 -2.0 1", "  File: case.zfcards"]),
    # A tidal database without the file of a constituent stops as an error, placed at the database's card.
    row("tidal_database", "tidal_inlet", "inlet.zfcards",
        [("sub", "case.zfcards", r"(?s)  TIDAL_CONSTITUENTS_BEGIN.*TIDAL_CONSTITUENTS_END\n",
          "  WSE_BEGIN\n  WSE_END\n  DATABASE_BEGIN\n    NAME FES2004\n    PATH db\n    CONSTITUENTS 1 K2\n"
          "  HORIZONTAL_PROJECTION_BEGIN\n    DATUM NAD83\n    SYSTEM UTM\n    ZONE 17\n    UNITS METERS\n  END\n"
          "  DATABASE_END\n"),
         ("sub", "case.zfcards", r"(?m)^BOUNDARY_BEGIN",
          "HORIZONTAL_PROJECTION_BEGIN\n  DATUM NAD83\n  SYSTEM UTM\n  ZONE 17\n  UNITS METERS\nEND\nBOUNDARY_BEGIN")],
        ["ERROR: Could not find tidal database file: db/K2_fes2004.asc", "  Constituent: K2"]),
    # A layer's value stops at its own block's card, a check of a layer at its own block.
    row("layer_thickness", "sediment", "mixed.zfcards",
        [("resub", "case.zfcards", r"(?m)^(  LAYER_NUMBER +2\n  THICKNESS +)0\.2 m", r"\g<1>-1 m")],
        card_stop("THICKNESS", "a layer thickness from 0 to 1000 m", 43, "  THICKNESS                  -1 m")),
    row("layer_check", "sediment", "mixed.zfcards",
        [("sub", "case.zfcards", r"(?m)^  FRACTIONS +3 0\.3 0\.4 0\.3$",
          '  D50_DATASET "hard.h5" "Channel/Hard_Bottom"\n  D90_DATASET "hard.h5" "Channel/Hard_Bottom"')],
        ["ERROR: Invalid number of input percentile diameter datasets for", "  Bed Layer: 2",
         at("card BED_LAYER_BEGIN, line 41 of case.zfcards")]),
    # A maximum bed change below zero is raised to zero at its card, said once, and no step reports the
    # change of every cell as large.
    row("bed_change", "sediment", "mixed.zfcards",
        [("sub", "case.zfcards", r"(?m)^DURATION_RUN .*$", "DURATION_RUN 2.0 hrs"), ("cards", "BED_CHANGE_MAX -1")],
        ["WARNING: BED_CHANGE_MAX -1 is outside its range, 0 or more (raised to it): taken as 0 m, line 72 of "
         "case.zfcards"], status=0, absent=["Large bed change"]),
    # The values of a card of several stop at their item's range, naming their place on the line; the times
    # of a time list are walked forward by the output, so one below the one before it stops too.
    row("time_series_negative", "basin", "basin.zfcards", [("cards", "TIME_SERIES_1 2 -1 1")],
        ["ERROR: Could not read ZEFRIN-Flow Control file card:", "TIME_SERIES_1",
         "  Value 2 of the card (-1) must be an output time of 0 hrs or more", "  Line 16: TIME_SERIES_1 2 -1 1",
         "  File: case.zfcards"]),
    row("time_series_order", "basin", "basin.zfcards", [("cards", "TIME_SERIES_1 3 0.5 0.25 1")],
        ["ERROR: Could not read ZEFRIN-Flow Control file card:", "TIME_SERIES_1",
         "  Value 3 of the card (0.25) must be an output time of 0 hrs or more, not below the one before it (0.5)",
         "  Line 16: TIME_SERIES_1 3 0.5 0.25 1", "  File: case.zfcards"]),
    # A number past the count of a .bid string is not read, as the format has it, and is named at its line.
    row("bid_surplus", "estuary", "estuary.zfcards",
        [("sub", "case.zfcards", r"(?m)^DURATION_RUN .*$", "DURATION_RUN 0.25 hrs"),
         ("sub", "estuary.bid", r"181 241 301\n", "181 241 301 361\n")],
        ["WARNING: Values past the count of string 1 are not read: 361, line 3 of estuary.bid"], status=0),
    # A value of an initial-condition file no run can use stops at its line.
    row("salinity_scatter", "salt_estuary", "salt_estuary.zfcards",
        [("sub", "case.zfcards", r"(?m)^SALINITY_IC +30\.0$", 'SALINITY_IC_ASCII "scatter.txt"'),
         ("write", "scatter.txt", "x y salinity\n0 0 -5\n")],
        ["ERROR: Input value outside its range: -5", "  Value must be a salinity from 0 to 350 ppt",
         "  Line 2: 0 0 -5", "  in file: scatter.txt"]),
    # A stop at a card whose message shows the card's line names the line once more, not the card.
    row("said_once", "basin", "basin.zfcards",
        [("sub", "case.zfcards", r"(?m)^HYDRO_TIMESTEP .*$", "HYDRO_TIMESTEP nan sec")],
        ["ERROR: Invalid Card Specification:", "HYDRO_TIMESTEP nan sec", "  Card value must be a finite number",
         at("line 7 of case.zfcards")]),
]


def by_name(name):
    return next(r for r in ROWS if r.name == name)


if __name__ == "__main__":
    # The row names, one a line; with "4" the rows that run again at 4 threads: none, the faults are the
    # same whatever the threads.
    if sys.argv[1:] != ["4"]:
        print("\n".join(r.name for r in ROWS))
