#!/usr/bin/python3
"""Checks the reservoir's restarts (run in the folder run.sh made): h5py reads the solution file of the runs
straight through and of the continued runs. Prints one line per metric; exits 1 when any fails."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from casecheck import finish, restart_bits  # noqa: E402

# The file carries the discharges of the weir and the culvert as the step left them: the culvert's first
# evaluation after the restart relaxes with the run's last discharge, not with none.
restart_bits(("reservoir_sol.h5",), ("Read the step of the run",))
finish()
