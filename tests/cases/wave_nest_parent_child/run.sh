#!/usr/bin/env bash
# A parent wave run writes "nest.out" along a child grid's offshore edge; the child reads it as
# "nest.dat" with ibnd 1 and 2 and must start with the parent's heights there (see README.md), at one
# and at four threads. A "nest.dat" without any complete record stops the child with exit status 1.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
for threads in 1 4; do
  parent="$work/parent-$threads"
  case_run "$parent" parent.sim "$parent" parent "$threads" || continue
  for ibnd in 1 2; do
    child="$work/child-$threads-ibnd$ibnd"
    case_inputs "$child" child "$threads" "$ibnd"
    cp "$parent/nest.out" nest.dat
    case_zefrin child.sim "$child" || continue
    grep -qF " *** nest.dat FILE FOUND ***" console.txt || { echo "nest.dat not read"; status=1; }
    /usr/bin/python3 "$here/check.py" "$parent" "$child" "$ibnd" || status=1
  done
done

# The header of "nest.out" alone: no record to use, none to use again.
empty="$work/child-empty"
case_inputs "$empty" child 1 1
head -n 5 "$work/parent-1/nest.out" > nest.dat
"$zefrin" child.sim > console.txt 2>&1 <&-
rc=$?
[ $rc -eq 1 ] || { echo "empty nest.dat: exit status $rc, expected 1"; status=1; }
grep -qxF "ERROR: The spectrum input holds no spectrum record" console.txt ||
  { echo "empty nest.dat: no error message"; tail -n 10 console.txt; status=1; }
[ ! -s field.wav ] || [ "$(wc -l < field.wav)" -le 1 ] || { echo "empty nest.dat: results written"; status=1; }

case_end
