#!/usr/bin/python3
"""Checks a run of the basin at rest: every step ends with zero level and currents, and the cumulative
storage change stays below a millionth of the basin's volume. Prints one line per metric."""
import re
import sys

console, log = sys.argv[1], sys.argv[2]
VOLUME = 64 * 40 * 25.0 * 25.0 * 4.5  # m^3: the mean depth is 4.5 m
ok = True


def metric(name, value, limit):
    global ok
    good = value <= limit
    ok = ok and good
    print(f"{name}: {value:.3e} (limit {limit:.3e}) {'ok' if good else 'FAIL'}")


for path in (console, log):
    text = open(path).read()
    stat = re.findall(r"^  WSE\(\s*\d+\)=\s*(\S+), U\(\s*\d+\)=\s*(\S+), V\(\s*\d+\)=\s*(\S+)$", text, re.M)
    if len(stat) != 288:
        print(f"{path}: {len(stat)} step lines, expected 288 FAIL")
        sys.exit(1)
    printed = {v for line in stat for v in line}
    good = printed <= {"0.0000", "0.000", "-0.000", "-0.0000"}
    ok = ok and good
    print(f"{path}: level and currents print as zero at every step: {'ok' if good else 'FAIL ' + str(printed)}")
    stor = [abs(float(m)) for m in re.findall(r"^ Cumulative\s+([-+0-9.E]+)\s", text, re.M)]
    metric(f"{path}: largest cumulative storage change / volume", max(stor) / VOLUME, 1e-6)
sys.exit(0 if ok else 1)
