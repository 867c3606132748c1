"""The table of broken inputs: one row a family of stops, each run from an example's inputs with one change.
make_inputs.py writes a row's inputs, run.sh runs every row side by side and check.py checks each row's exit
status and the lines that say where the stop comes from (README.md).

A row is Row(name, example, control, edits, status, lines, patterns), each field as
tests/cases/lib/inputrows.py describes it (the edits too); patterns are lines matched as regular expressions,
where a number of the run stands in them (the time).

To add a row: append a Row here; an edit inputrows.py does not know goes there."""
import sys
from collections import namedtuple

Row = namedtuple("Row", "name example control edits status lines patterns")


def row(name, example, control, edits, lines, patterns=(), status=1):
    return Row(name, example, control, list(edits), status, list(lines), list(patterns))


def at(where):
    return "  At: " + where


GATE = ["TIDE_GATE_BEGIN", "  NUMBER_TIDE_GATE 1", "  NUM_CELL_TIDE_GATE 1", "  CELLS 1312",
        "  DISTRIBUTION_COEFFICIENT 1.0", "  ORIENTATION 3", "  FLOW_COEFFICIENT 0.5 0.5", "  OPEN_HEIGHT 1.0",
        "  BOTTOM_ELEVATION -2.0", "  METH 1", "  SCHEDULE_BEGIN", "    OPERATION_TYPE REG",
        "    NUM_CONTROL_ELEMENT 2", "    REG_START_TIME 0.0", "    REG_OPEN_FREQUENCY 6.0", "  SCHEDULE_END",
        "TIDE_GATE_END"]

ROWS = [
    # A card's value the run cannot take stops at the card, naming it and its line.
    row("card_value", "basin", "basin.zfcards", [("sub", "case.zfcards", r"(?m)^HYDRO_TIMESTEP .*$",
                                                  "HYDRO_TIMESTEP nan sec")],
        ["ERROR: Invalid Card Specification:", "  Card value must be a finite number",
         at("line 7 of case.zfcards")]),
    # A card inside a block: the card, its line and the block's opening line.
    row("block_card", "sediment", "mixed.zfcards", [("sub", "case.zfcards", r"(?m)^  LAYER_NUMBER +2$",
                                                     "  LAYER_NUMBER -2147483648")],
        ["ERROR: Invalid bed layer number: -2147483648",
         at("card LAYER_NUMBER, line 42 of case.zfcards (in block BED_LAYER_BEGIN of line 41)")]),
    # A check at a block's end: the line the block reader stands on, in its block.
    row("block_end", "sediment", "mixed.zfcards", [("sub", "case.zfcards", r"(?m)^  LAYER_NUMBER +2$",
                                                    "  LAYER_NUMBER 1")],
        ["ERROR: Problem specify sediment bed layers", "Bed layer 1 already specified",
         at("line 45 of case.zfcards (in block BED_LAYER_BEGIN of line 41)")]),
    # A value no grain has stops at its card, before the transport's solve fails on it.
    row("grain_size", "sediment", "mixed.zfcards", [("sub", "case.zfcards", r"(?m)^MULTIPLE_GRAIN_SIZES .*$",
                                                     "MULTIPLE_GRAIN_SIZES 3 0.1 0.2 1e30")],
        ["  Value 4 of the card (1e+30) must be a grain size above 0 and at most 1000 mm",
         "  Line 32: MULTIPLE_GRAIN_SIZES 3 0.1 0.2 1e30",
         "  File: case.zfcards"]),
    # A check of the set-up names the card its value came from, read long before.
    row("setup_card", "basin", "basin.zfcards", [("sub", "case.zfcards", r"(?m)^DURATION_RUN .*$",
                                                  "DURATION_RUN 0.1 hrs")],
        ["ERROR: Time step longer than the run: 600 s", at("line 7 of case.zfcards")]),
    row("setup_block", "basin", "basin.zfcards", [("cards",) + tuple(GATE)],
        ["ERROR: Tide gate 1 is regular with fewer than 3 schedule values",
         at("card NUM_CONTROL_ELEMENT, line 28 of case.zfcards (in block TIDE_GATE_BEGIN of line 16)")]),
    # A card not given: the control file that lacks it.
    row("card_missing", "basin", "basin.zfcards", [("sub", "case.zfcards", r"(?m)^GRID_FILE .*\n", "")],
        ["ERROR: Problem reading grid file:", "case_grid.h5", at("case.zfcards")]),
    # A name the system would cut at a NUL character stops where it is read.
    row("name_nul", "basin", "basin.zfcards", [("sub", "case.zfcards", r"(?m)^GRID_FILE .*$",
                                                'GRID_FILE "ba\x00sin.cart"')],
        ["  Could not read the card value", at("line 4 of case.zfcards")]),
    # A grid file of no name ("") stops at its card, showing the line, rather than looking for a file.
    row("name_blank", "basin", "basin.zfcards", [("sub", "case.zfcards", r"(?m)^GRID_FILE .*$", 'GRID_FILE ""')],
        ["ERROR: Invalid Card Specification:", 'GRID_FILE ""', "  Could not read the card value",
         at("line 4 of case.zfcards")]),
    # A line whose first word cannot be read ends the card loop: it warns, naming the line, and the run goes
    # on with the cards before it.
    row("unread_line", "basin", "basin.zfcards",
        [("sub", "case.zfcards", r"(?m)^DURATION_RUN .*$", "DURATION_RUN 1 hrs"),
         ("sub", "case.zfcards", r"(?m)^HOT_START_TIME .*$", "HOT\x00START_TIME 48.0 hrs")],
        ["WARNING: Control file line 15 cannot be read: the cards from it on are not read",
         "  Line 15: HOT\x00START_TIME 48.0 hrs", "  File: case.zfcards", "  END OF SIMULATION "], status=0),
    # A number where a card wants a file: the card that named it.
    row("file_number", "coupled", "beach_datasets.zfcards",
        [("sub", "case.zfcards", r"(?m)^WAVE_RSTRESS_DATASET .*$", 'WAVE_RSTRESS_DATASET -1 "Waves/Forcing"')],
        ["ERROR: Could not find file:", "-1", "  Named by WAVE_RSTRESS_DATASET, line 8 of case.zfcards"]),
    # A file a card names that is not there, found by a set-up routine that holds no reader's place: the card.
    row("named_file", "sediment", "inflow.zfcards",
        [("sub", "case.zfcards", r'"inflow\.h5"', '"absent.h5"')],
        ["ERROR: Could not find sediment boundary flux file:", "absent.h5",
         at("card SEDIMENT_FLUX_CELLSTRING, line 33 of case.zfcards")]),
    # A friction method that needs a value, given neither its value nor its dataset: the method's card.
    row("friction_value", "basin", "basin.zfcards", [("cards", "BOTTOM_ROUGHNESS_METHOD MANNINGS")],
        ["ERROR: Bottom friction given neither a value nor a dataset:",
         "  Add MANNINGS_N_CONSTANT or MANNINGS_N_DATASET", at("card BOTTOM_ROUGHNESS_METHOD, line 16 of case.zfcards")]),
    # A value inside a data file: its line, and the card that named the file.
    row("data_line", "wind", "wind.zfcards", [("write", "speed.xys", "XYS 1 1\n0.0 nan\n")],
        ["ERROR: Value is not a finite number in XYS file:", "   at line 2",
         at("card WIND_SPEED_CURVE, line 7 of case.zfcards")]),
    # Counts that do not match name both files and the card.
    row("count_mismatch", "wind", "wind.zfcards", [("write", "dir.xys", "XYS 2 2\n0.0 270.0 3600.0 270.0\n")],
        ["ERROR: Time series length in wind speed and direction", "  Speeds: 1 in speed.xys",
         "  Directions: 2 in dir.xys", at("card WIND_DIRECTION_CURVE, line 8 of case.zfcards")]),
    # An id off the grid: the line of the string in its file.
    row("id_off_grid", "sediment", "channel.zfcards",
        [("sub", "channel.bid", r"(?m)^100 200 300 400$", "100 999999 300 400")],
        ["ERROR: Problem mapping cell from full grid to active", "  Cell: 999999", "  Boundary ID: 2",
         at("line 5 of channel.bid; card CELLSTRING, line 25 of case.zfcards (in block BOUNDARY_BEGIN of line 23)")]),
    # A mesh element one field short: the element's line, and the card that named the mesh.
    row("mesh_line", "mesh", "channel.zfcards", [("field", "channel.2dm", 4, 6)],
        ["ERROR: Problem calculating backwards cell to cell connectivity", "  Cell: 1",
         at("line 4 of channel.2dm; card GRID_FILE, line 3 of case.zfcards")]),
    # A dataset that is no scalar dataset of the grid: its path and file, and the card.
    row("dataset_path", "salt_estuary", "salt_estuary.zfcards",
        [("sub", "case.zfcards", r"(?m)^SALINITY_IC .*$", 'SALINITY_IC_DATASET "salt_bid.h5" "Sea"')],
        ["ERROR: Check path for salinity initial concentration dataset",
         at("dataset Sea in salt_bid.h5; card SALINITY_IC_DATASET, line 17 of case.zfcards")]),
    # A value of a dataset the run cannot use: its index, the dataset and the card.
    row("dataset_value", "sediment", "channel.zfcards",
        [("cards", "ADAPTATION_METHOD_TOTAL SPATIAL_LENGTH", 'ADAPTATION_LENGTH_DATASET "adapt.h5" "Channel/Adapt"'),
         ("h5copy", "hard.h5", "adapt.h5", "Channel/Hard_Bottom", "Channel/Adapt"),
         ("h5", "adapt.h5", "Channel/Adapt", 10.0, [(4, -1.0)])],
        ["ERROR: Invalid value for sediment setting: ADAPTATION_LENGTH_DATASET", "  Value: -1",
         at("index 5 of dataset Channel/Adapt in adapt.h5; line 42 of case.zfcards")]),
    # A stop of the run: the time, the step and what was being computed.
    row("run_time", "wind", "wind.zfcards",
        [("sub", "case.zfcards", r"(?m)^DURATION_RUN .*$", "DURATION_RUN 1 hrs"), ("cards", "DEBUG_MODE ON", "WSE_MAX 0.01 m")],
        ["ERROR: Model is divergent"],
        [r"  At: [0-9.e-]+ hrs into the run \(time step [0-9]+\), the flow step"]),
    # A log that cannot be written names itself.
    row("log_full", "basin", "basin.zfcards",
        [("sub", "case.zfcards", r"(?m)^DURATION_RUN .*$", "DURATION_RUN 1 hrs"), ("cards", 'DIAGNOSTIC_FILE "/dev/full"')],
        ["ERROR: Could not write diagnostic file: /dev/full"]),
]


def by_name(name):
    return next(r for r in ROWS if r.name == name)


if __name__ == "__main__":
    # The row names, one a line; with "4" the rows that run again at 4 threads: none, the stops are the
    # same whatever the threads.
    if sys.argv[1:] != ["4"]:
        print("\n".join(r.name for r in ROWS))
