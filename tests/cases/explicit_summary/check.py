#!/usr/bin/python3
"""Checks the explicit summary case's output: the dry bank (east half, 1 m above the still water) holds
-999 in the first output, at 0 s, as in the last, and the wet half holds levels. Argument: the run folder."""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

NI, NJ = 10, 3


def main():
    times, values = casecheck.water_levels(sys.argv[1], "summary_sol.h5")
    metric("outputs at 0 and 60 s", len(times) == 2 and times[0] == 0.0, f"{times}")
    for t, v in zip(times, values):
        grid = v.reshape(NJ, NI)
        metric(f"dry bank -999 at {t * 3600:.0f} s", np.all(grid[:, NI // 2:] == -999.0), f"{grid[:, NI // 2:]}")
        metric(f"wet half near 0 m at {t * 3600:.0f} s", np.all(np.abs(grid[:, :NI // 2]) < 0.05), f"{grid[:, :NI // 2]}")
    casecheck.finish()


if __name__ == "__main__":
    main()
