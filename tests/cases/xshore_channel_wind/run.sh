#!/usr/bin/env bash
# A straight coast under a steady alongshore wind, its offshore row held at level 0 and its two ends
# cross-shore strings, at 1 and 4 threads; the same coast without the level string at 1 thread, whose drift
# check.py reports. check.py reads the ORVID levels and velocities with h5py (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
for n in 1 4; do
  case_run "$work/level-t$n" channel.zfcards "level-t$n" "$n" level || case_end
done
case_run "$work/nolevel" channel.zfcards nolevel 1 nolevel || case_end
cd "$work"
/usr/bin/python3 "$here/check.py" level-t1 level-t4 nolevel || status=1
case_end
