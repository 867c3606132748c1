#!/usr/bin/env bash
# Waves on a following and on an opposing current against wave action conservation (see README.md), at
# one and at four threads.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
for u in 1 -1; do
  for threads in 1 4; do
    dir="$work/u$u-$threads"
    case_run "$dir" cur.sim "U $u at $threads threads" "$u" "$threads" || continue
    grep -qxF "Current Index =           1" console.txt || { echo "no current record reported"; status=1; }
    /usr/bin/python3 "$here/check.py" "$u" "$dir" || status=1
  done
done
case_end
