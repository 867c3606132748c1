#!/usr/bin/python3
"""Checks the restarts of the channel fed by a sediment inflow (run in the folder run.sh made): h5py reads
the solution files of the runs straight through and of the continued runs. Prints one line per metric;
exits 1 when any fails."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from casecheck import finish, restart_bits  # noqa: E402

# The file carries the Manning coefficient the friction of the run's last step left, from which the first
# step of the continuation forms its drag, and the bed slopes as the bed change formed them.
restart_bits(tuple(f"inflow_{g}.h5" for g in ("wse", "vel", "sed", "morph")), ("Read the step of the run",))
finish()
