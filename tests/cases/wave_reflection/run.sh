#!/usr/bin/env bash
# Waves reflected by a wall with the coefficient 0.3 against the height that reaches the wall, and the
# result height as the sum of forward and reflected heights (see README.md), at one and at four threads.
set -uo pipefail
zefrin="$1"; work="$2"
here="$(cd "$(dirname "$0")" && pwd)"
export OMP_WAIT_POLICY="${OMP_WAIT_POLICY:-passive}"
status=0
for threads in 1 4; do
  for iarkr in 0 1; do
    dir="$work/r$iarkr-$threads"
    rm -rf "$dir"; mkdir -p "$dir"; cd "$dir"
    /usr/bin/python3 "$here/make_inputs.py" "$iarkr" "$threads" || exit 1
    if ! "$zefrin" refl.sim > console.txt 2>&1 <&-; then
      echo "iarkr $iarkr at $threads threads: the run failed"; tail -n 20 console.txt; status=1; continue 2
    fi
  done
  grep -qxF "*** Backward Reflection Calculation ***" "$work/r1-$threads/console.txt" \
    || { echo "no backward march reported"; status=1; }
  grep -qxF "Total backward reflection cells =     120" "$work/r1-$threads/console.txt" \
    || { echo "not 120 backward reflection cells"; status=1; }
  /usr/bin/python3 "$here/check.py" "$work/r0-$threads" "$work/r1-$threads" || status=1
done
cmp -s "$work/r1-1/field.wav" "$work/r1-4/field.wav" || { echo "1 and 4 threads differ"; status=1; }
[ $status -eq 0 ] && echo "wave_reflection: ok"
exit $status
