#!/usr/bin/python3
"""Checks the coupled restarts (run in the folder run.sh made): h5py reads every solution file of the runs
straight through and of the continued runs; the consoles give the sediment budgets and the wave runs.
Prints one line per metric; exits 1 when any fails."""
import os
import re
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from casecheck import finish, metric, same_solution_bits, sediment_budgets  # noqa: E402

GROUPS = ("wse", "vel", "salt", "sed", "morph", "wave")


def wave_runs(name):
    return len(re.findall(r"^\*\*\* Starting ZEFRIN-Wave run \*\*\*$", open(name).read(), re.M))


def main():
    for folder in ("split_t1", "split_t4", "cross"):
        for g in GROUPS:
            name = f"beach_{g}.h5"
            # The file carries the step of its run, the wave levels, the 8-byte bed, layers and salinity and
            # the budget's sums: the continuation is the run straight through.
            metric(f"{folder} {name}: the run straight through, bit for bit",
                   same_solution_bits("full_t1", folder, name))
        cont, rest = sediment_budgets("full_t1/console.txt"), sediment_budgets(f"{folder}/console.txt")
        metric(f"{folder}: the budget of every step after the restart, cumulative and net rows too, the run "
               "straight through's", len(rest) > 0 and rest == cont[len(cont) - len(rest):], f"({len(rest)} steps)")
        # The restart takes both wave levels of the file: the wave runs of the continuation are those the
        # run straight through made after 5 h.
        first, again = wave_runs(f"{folder}/console_first.txt"), wave_runs(f"{folder}/console.txt")
        metric(f"{folder}: no start-up wave run", first + again == wave_runs("full_t1/console.txt"),
               f"({first} + {again} runs)")
    for g in GROUPS:
        name = f"beach_{g}.h5"
        metric(f"{name}: 1 and 4 threads identical", same_solution_bits("full_t1", "full_t4", name))
    finish()


if __name__ == "__main__":
    main()
