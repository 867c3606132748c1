#!/usr/bin/env bash
# Waves on a following and on an opposing current against wave action conservation (see README.md), at
# one and at four threads.
set -uo pipefail
zefrin="$1"; work="$2"
here="$(cd "$(dirname "$0")" && pwd)"
export OMP_WAIT_POLICY="${OMP_WAIT_POLICY:-passive}"
status=0
for u in 1 -1; do
  for threads in 1 4; do
    dir="$work/u$u-$threads"
    rm -rf "$dir"; mkdir -p "$dir"; cd "$dir"
    /usr/bin/python3 "$here/make_inputs.py" "$u" "$threads" || exit 1
    if ! "$zefrin" cur.sim > console.txt 2>&1 <&-; then
      echo "U $u at $threads threads: the run failed"; tail -n 20 console.txt; status=1; continue
    fi
    grep -qxF "Current Index =           1" console.txt || { echo "no current record reported"; status=1; }
    /usr/bin/python3 "$here/check.py" "$u" "$dir" || status=1
  done
done
[ $status -eq 0 ] && echo "wave_current: ok"
exit $status
