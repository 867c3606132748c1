#!/usr/bin/python3
"""Checks of the table of inputs no run can use (README.md): the work folder holds <row>_t1 for every row of
rows.py. Each row's run must end with the row's exit status, show each of its lines whole on the console and
no line holding one of its absent texts."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import rows  # noqa: E402
from casecheck import console, exit_status, finish, metric  # noqa: E402

work = sys.argv[1]
for r in rows.ROWS:
    folder = os.path.join(work, r.name + "_t1")
    out = console(folder)
    rc = exit_status(folder)
    missing = [l for l in r.lines if l not in out]
    present = [a for a in r.absent if any(a in l for l in out)]
    detail = "exit status %d" % rc
    if missing:
        detail += "; missing: " + " | ".join(missing) + "\n    console ends: " + " | ".join(out[-8:])
    if present:
        detail += "; shown, and must not be: " + " | ".join(present)
    metric(r.name, rc == r.status and not missing and not present, detail)
finish()
