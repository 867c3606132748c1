#!/usr/bin/python3
"""Checks of the table (README.md): the work folder holds <row>_t1 for every row of rows.py. Each row's run must
end with the row's exit status, show each of its lines whole on the console, a line matching each of its
patterns and no line holding one of its absent texts (tests/cases/lib/inputrows.py)."""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "lib"))
import rows  # noqa: E402
from inputrows import check_rows  # noqa: E402

check_rows(rows.ROWS, sys.argv[1])
