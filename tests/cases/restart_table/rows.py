#!/usr/bin/python3
"""The restart table: one row a configuration, run straight through from 0 to its end with its hot start at
each restart time, and in parts, each stopped at its restart time and continued from its hot-start file into
the same folder. make_inputs.py writes a row's inputs and control file, run.sh runs every row side by side
and check.py compares each row's folders file by file (README.md).

A row is Row(name, make, end, restarts, cards, threads, checks, differs, stops, fresh):
  name      the row's folder and label;
  make      the maker of its inputs in make_inputs.py (its key there), with its arguments;
  end       the hours of the run;
  restarts  the restart times in hours, one part more than restart times;
  cards     card lines for every run of the row (replacing the lines of the same cards);
  threads   the thread counts of the parts of the folder "cross", or None: the row runs at 1 and at 4 threads
            alike, and the runs straight through at 1 and 4 threads are compared too;
  checks    the row's own checks of check.py (their keys there);
  differs   why the row's continuation still differs from its run straight through (said, not failed), or
            None;
  stops     the program's message for a combination it does not run (its run straight through and its first
            part stop with it), or None;
  fresh     the row is also continued from the hot start of its run straight through in a folder of its own
            (ROW_t1/fresh), whose files from the restart on are those of the run straight through.

The rows GRID_ROWS makes cross the grid kinds with the components that carry state (grid_inputs.py); the
rows after them are configurations picked one by one.

Run with no argument it prints the names of the rows; with "4" those that run at 4 threads too (every row);
with "cross" those with thread counts of their own for the parts; with "parts NAME" the parts of row NAME
(1, 2, ...); with "fresh" those also continued in a folder of their own; with "stops" those that stop with a
message."""
import os
import sys
from collections import namedtuple

Row = namedtuple("Row", "name make end restarts cards threads checks differs stops fresh")


def row(name, make, end, restarts, cards=(), threads=None, checks=(), differs=None, stops=None, fresh=False):
    return Row(name, make, end, list(restarts), list(cards), threads, list(checks), differs, stops, fresh)


STEP = ("step",)  # the continuation says it took the step of the run
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import grid_inputs  # noqa: E402

# What the program says of the combinations it does not run.
GRID_STOPS = {
    ("mesh", "structures"): "Tide gate 1 needs side codes, which a mesh does not have",
    ("mesh", "salinity_temperature"): "Salinity must be specified at multi-wse boundary conditions",
}


def grid_row(kind, component):
    """A grid kind crossed with a component: 3 h of 300 s steps, restarted at 1.25 h (between two outputs and
    two wave runs), or at 2 h (at a wave run) for the hourly spectra."""
    restart = 2.0 if component == "hourly_spectra" else 1.25
    checks = STEP + (("wave_runs",) if component in ("inline", "hourly_spectra") else ()) + \
        (("dredging",) if component == "dredging" else ())
    # Continued in a folder of its own too, with an output at the restart time: its first record.
    fresh = component in ("inline", "constant_waves")
    return row(f"{kind}_{component}", ("grid", kind, component), 3.0, [restart],
               ["TIME_LIST_1 1 0 3 0.25 hrs"] if fresh else [], checks=checks, stops=GRID_STOPS.get((kind, component)),
               fresh=fresh)


# The mesh example with sand of 0.2 mm and its output every quarter hour.
MESH_SAND = ["CALC_SEDIMENT_TRANSPORT ON", "SEDIMENT_GRAIN_SIZE 0.2 mm", "GLOBAL_SEDIMENT_BUDGET ON",
             "TIME_LIST_1 1 0 4 0.25 hrs", "WSE_OUT_TIMES_LIST 1", "VEL_OUT_TIMES_LIST 1", "SED_OUT_TIMES_LIST 1",
             "MORPH_OUT_TIMES_LIST 1"]

GRID_ROWS = [grid_row(k, c) for k in grid_inputs.GRIDS for c in grid_inputs.COMPONENTS]

ROWS = GRID_ROWS + [
    # The wave model inline on a small beach, every 2 h: its ORVID file with the restart between two wave
    # runs, its text files (wave field, swell and sea, breaking, radiation stress) with the restart at one,
    # continued with the blocks of the wave runs before the restart; the roller between two wave runs.
    row("coupled_budget", ("coupled_budget",), 12.0, [5.0], threads=(1, 4), checks=STEP + ("budget", "wave_runs")),
    row("coupled_text", ("coupled_text",), 8.0, [6.0], checks=STEP + ("wave_runs",)),
    row("roller_odd_time", ("coupled_roller",), 8.0, [5.0], checks=STEP + ("wave_runs",)),
    # An output time met a third of a step before the restart: written once.
    row("output_times", ("example", "basin", "basin.zfcards"), 4.0, [1.0], ["TIME_LIST_1 1 0 4 0.95 hrs"]),
    # Every output kind of the flow: solution files, cell areas, ASCII super files, Tecplot, observation
    # cells, save points, statistics (the sums of the period the restart splits go on from the hot start).
    row("all_outputs", ("all_outputs",), 4.0, [1.5], checks=STEP),
    row("nested", ("example", "nested", "child.zfcards"), 6.0, [3.0], ["WSE_OUTPUT ON"], checks=STEP),
    row("dredging", ("example", "dredge", "channel.zfcards"), 6.0, [3.0], checks=STEP + ("dredging",)),
    row("mesh", ("example", "mesh", "channel.zfcards"), 2.0, [1.0], checks=STEP),
    row("wind_files", ("option_inputs", "owi"), 4.0, [1.5], checks=STEP),
    row("tidal_database", ("option_inputs", "fes2004"), 6.0, [3.0], ["TIME_LIST_1 1 0 6 0.5 hrs"], checks=STEP),
    row("gate_schedules", ("gates", "designated", 30), 0.5, [0.25], checks=STEP),
    row("adaptive_step", ("gates", "designated", 300), 1.0, [0.125], checks=STEP + ("shortened",)),
    row("three_level", ("three_level",), 3.0, [1.5], threads=(1, 4), checks=STEP + ("step_count",)),
    row("restart_of_restart", ("example", "estuary", "estuary.zfcards"), 3.0, [1.0, 2.0],
        ["HYDRO_TIMESTEP 60 sec", "TIME_LIST_1 1 0 3 0.25 hrs"], checks=STEP),
    row("structures", ("structures",), 2.0, [1.0], threads=(1, 4), checks=STEP),
    row("sediment_inflow", ("example", "sediment", "inflow.zfcards"), 6.0, [3.0], threads=(1, 4), checks=STEP),
    row("wave_datasets", ("example", "coupled", "beach_datasets.zfcards"), 1.0, [0.5], threads=(1, 4),
        checks=STEP + ("wave_levels",)),
    row("salinity", ("example", "salt_estuary", "salt_estuary.zfcards"), 3.0, [1.5], checks=STEP),
    # Three configurations whose data once differed after a restart (the step's velocity and concentration
    # gradients, its extra bed exchange and its wave mass flux, which the hot start now carries); the last
    # restarts the roller at a wave run.
    row("hard_bottom_mixed", ("example", "sediment", "mixed.zfcards"), 3.0, [1.25],
        ['HARDBOTTOM_DATASET "hard.h5" "Channel/Hard_Bottom"'], checks=STEP),
    row("inlet_budget", ("inlet_budget",), 3.5, [3.0], checks=STEP),
    row("dated_spectra", ("dated_spectra", False), 14.0, [12.0], checks=STEP),
    row("dated_spectra_roller", ("dated_spectra", True), 14.0, [12.0], checks=STEP),
    # Configurations whose continuation once went its own way: the mesh example with sand (its datasets hold
    # the nodes), also with the bed held still; constant waves with their transport, restarted at an output
    # and between two; the mesh's drying front; the beach's hourly waves over two sand classes and a hard
    # bottom, restarted between two wave runs, with the wave model's ORVID file and with its text files.
    row("mesh_sand", ("example", "mesh", "channel.zfcards"), 4.0, [1.75], MESH_SAND, checks=STEP),
    row("mesh_sand_still", ("example", "mesh", "channel.zfcards"), 4.0, [1.75],
        MESH_SAND + ["MORPH_START_TIME 5.0 hrs"], checks=STEP),
    row("constant_waves_output", ("case", "sediment_constant_waves", "beach.zfcards", "waves"), 0.5, [0.25],
        ["TIME_LIST_1 1 0 0.5 0.05 hrs"], checks=STEP, fresh=True),
    row("constant_waves_between", ("case", "sediment_constant_waves", "beach.zfcards", "waves"), 0.5, [0.2833],
        ["TIME_LIST_1 1 0 0.5 0.05 hrs"], checks=STEP),
    row("mesh_drying_front", ("case", "mesh_dry_channel", "channel.zfcards", "THREADS"), 2.0, [0.8], checks=STEP),
    row("hourly_hard_bottom", ("dated_hard",), 3.0, [2.5],
        ['HARDBOTTOM_DATASET "hard.h5" "Beach/Hard_Bottom"', "TIME_LIST_1 1 0 3 0.5 hrs"],
        checks=STEP + ("wave_runs",), fresh=True),
    row("hourly_hard_bottom_text", ("dated_hard", True), 3.0, [2.5],
        ['HARDBOTTOM_DATASET "hard.h5" "Beach/Hard_Bottom"', "TIME_LIST_1 1 0 3 0.5 hrs"], checks=STEP + ("wave_runs",)),
]


def by_name(name):
    return next(r for r in ROWS if r.name == name)


if __name__ == "__main__":
    if len(sys.argv) > 2 and sys.argv[1] == "parts":
        print(" ".join(str(k) for k in range(1, len(by_name(sys.argv[2]).restarts) + 2)))
    elif len(sys.argv) > 1 and sys.argv[1] == "cross":
        print("\n".join(r.name for r in ROWS if r.threads))
    elif len(sys.argv) > 1 and sys.argv[1] == "fresh":
        print("\n".join(r.name for r in ROWS if r.fresh))
    elif len(sys.argv) > 1 and sys.argv[1] == "stops":
        print("\n".join(r.name for r in ROWS if r.stops))
    else:
        print("\n".join(r.name for r in ROWS))
