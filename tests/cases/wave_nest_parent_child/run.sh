#!/usr/bin/env bash
# A parent wave run writes "nest.out" along a child grid's offshore edge; the child reads it as
# "nest.dat" with ibnd 1 and 2 and must start with the parent's heights there (see README.md), at one
# and at four threads. A "nest.dat" without any complete record stops the child with exit status 1.
set -uo pipefail
zefrin="$1"; work="$2"
here="$(cd "$(dirname "$0")" && pwd)"
export OMP_WAIT_POLICY="${OMP_WAIT_POLICY:-passive}"
status=0
run() {  # $1: folder, $2: simulation file; the run must succeed
  cd "$1" && "$zefrin" "$2" > console.txt 2>&1 <&- && return 0
  echo "$1: the run failed"; tail -n 20 console.txt; return 1
}
for threads in 1 4; do
  parent="$work/parent-$threads"
  rm -rf "$parent"; mkdir -p "$parent"; cd "$parent"
  /usr/bin/python3 "$here/make_inputs.py" parent "$threads" || exit 1
  run "$parent" parent.sim || { status=1; continue; }
  for ibnd in 1 2; do
    child="$work/child-$threads-ibnd$ibnd"
    rm -rf "$child"; mkdir -p "$child"; cd "$child"
    /usr/bin/python3 "$here/make_inputs.py" child "$threads" "$ibnd" || exit 1
    cp "$parent/nest.out" nest.dat
    run "$child" child.sim || { status=1; continue; }
    grep -qF " *** nest.dat FILE FOUND ***" console.txt || { echo "nest.dat not read"; status=1; }
    /usr/bin/python3 "$here/check.py" "$parent" "$child" "$ibnd" || status=1
  done
done

# The header of "nest.out" alone: no record to use, none to use again.
empty="$work/child-empty"
rm -rf "$empty"; mkdir -p "$empty"; cd "$empty"
/usr/bin/python3 "$here/make_inputs.py" child 1 1 || exit 1
head -n 5 "$work/parent-1/nest.out" > nest.dat
"$zefrin" child.sim > console.txt 2>&1 <&-
rc=$?
[ $rc -eq 1 ] || { echo "empty nest.dat: exit status $rc, expected 1"; status=1; }
grep -qxF "ERROR: nest.dat holds no complete spectrum record to use again" console.txt ||
  { echo "empty nest.dat: no error message"; tail -n 10 console.txt; status=1; }
[ ! -s field.wav ] || [ "$(wc -l < field.wav)" -le 1 ] || { echo "empty nest.dat: results written"; status=1; }

[ $status -eq 0 ] && echo "wave_nest_parent_child: ok"
exit $status
