#!/usr/bin/python3
"""Checks the restarts of the beach driven by wave datasets (run in the folder run.sh made): h5py reads the
solution files of the runs straight through and of the continued runs. Prints one line per metric; exits 1
when any fails."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from casecheck import finish, restart_bits  # noqa: E402

# The file carries both wave levels as the run read them, each masked with the wet cells of its time: the
# continuation takes them instead of reading the datasets again on the restored wet cells.
restart_bits(tuple(f"beach_datasets_{g}.h5" for g in ("wse", "vel", "wave")),
             ("Read the step of the run", "Wave levels of"))
finish()
