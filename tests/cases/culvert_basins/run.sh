#!/usr/bin/env bash
# Two closed basins of 1 ha, 4 mm apart, joined by a culvert, and by a culvert and a submerged weir, at 1
# and 4 threads; check.py looks for a swing of the levels beside the structures and compares the recorded
# discharges with the water moved (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
for kind in culvert weir; do
  for n in 1 4; do
    case_run "$work/${kind}_t$n" basins.zfcards "${kind}_t$n" $n $kind || case_end
  done
done
cd "$work"
/usr/bin/python3 "$here/check.py" . || status=1
case_end
