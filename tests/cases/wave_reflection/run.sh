#!/usr/bin/env bash
# Waves reflected by a wall with the coefficient 0.3 against the height that reaches the wall, and the
# result height as the sum of forward and reflected heights (see README.md), at one and at four threads.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
for threads in 1 4; do
  for iarkr in 0 1; do
    case_run "$work/r$iarkr-$threads" refl.sim "iarkr $iarkr at $threads threads" "$iarkr" "$threads" || continue 2
  done
  grep -qxF "*** Backward Reflection Calculation ***" "$work/r1-$threads/console.txt" \
    || { echo "no backward march reported"; status=1; }
  grep -qxF "Total backward reflection cells =     120" "$work/r1-$threads/console.txt" \
    || { echo "not 120 backward reflection cells"; status=1; }
  /usr/bin/python3 "$here/check.py" "$work/r0-$threads" "$work/r1-$threads" || status=1
done
cmp -s "$work/r1-1/field.wav" "$work/r1-4/field.wav" || { echo "1 and 4 threads differ"; status=1; }
case_end
