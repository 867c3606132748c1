#!/usr/bin/python3
"""Writes the inputs of one row of rows.py into the current folder (arguments: the row's name, then the thread
count, which the rows do not use): the files of the row's example, its control file and the row's edits
(tests/cases/lib/inputrows.py)."""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "lib"))
import rows  # noqa: E402
from inputrows import write_row  # noqa: E402

if __name__ == "__main__":
    write_row(rows.by_name(sys.argv[1]))
