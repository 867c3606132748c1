#!/usr/bin/python3
"""Checks the explicit dredging clock (arguments: the 1-thread and 4-thread run folders). The clock adds the
step of 70 s after every step and fires when it reaches the interval of 600 s, then starts again from 0:
an event every 9 steps, at 630 s, 1260 s, ... The run ends with the step that passes 1 h (3640 s), so the
log holds five rows, at 0.175, 0.35, 0.525, 0.7 and 0.875 h, each removing the rate times the 630 s the
clock held. Prints one line per metric; exits 1 on a failure."""
import csv
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

WANT = [630.0 * k / 3600.0 for k in range(1, 6)]
RATE = 1.0e7 / 86400.0  # m^3/s from 1e7 m^3/day


def rows(path):
    with open(path, newline="") as f:
        return [[float(x) for x in r] for r in csv.reader(f) if r and r[0] != "time"]


def main():
    logs = []
    for run in sys.argv[1:3]:
        log = rows(os.path.join(run, "DredgeDetailsOpNum_1.csv"))
        logs.append(log)
        times = [r[0] for r in log]
        metric(f"{run}: five events", len(times) == 5, str(times))
        metric(f"{run}: every 630 s", len(times) == 5 and all(abs(a - b) < 1e-4 for a, b in zip(times, WANT)),
               str(times))
        removed = [r[1] for r in log]
        metric(f"{run}: each removes the rate times 630 s",
               all(abs(v - RATE * 630.0) <= 1e-4 * RATE * 630.0 for v in removed), str(removed))
    metric("1 and 4 threads alike", logs[0] == logs[1])
    casecheck.finish()


if __name__ == "__main__":
    main()
