#!/usr/bin/python3
"""Checks of the table of broken inputs (README.md): the work folder holds <row>_t1 for every row of rows.py.
Each row's run must end with the row's exit status and show each of its lines whole on the console, and a
line matching each of its patterns."""
import os
import re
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
    missing += [p for p in r.patterns if not any(re.fullmatch(p, l) for l in out)]
    detail = "exit status %d" % rc
    if missing:
        detail += "; missing: " + " | ".join(missing) + "\n    console ends: " + " | ".join(out[-8:])
    metric(r.name, rc == r.status and not missing, detail)
finish()
