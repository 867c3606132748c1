#!/usr/bin/env bash
# Plane-beach wave runs against linear theory (see README.md): shoaling, refraction and breaking, each at
# one and at four threads.
set -uo pipefail
zefrin="$1"; work="$2"
here="$(cd "$(dirname "$0")" && pwd)"
export OMP_WAIT_POLICY="${OMP_WAIT_POLICY:-passive}"
status=0
for kind in shoaling refraction breaking; do
  for threads in 1 4; do
    dir="$work/$kind-$threads"
    rm -rf "$dir"; mkdir -p "$dir"; cd "$dir"
    /usr/bin/python3 "$here/make_inputs.py" "$kind" "$threads" || exit 1
    if ! "$zefrin" beach.sim > console.txt 2>&1 <&-; then
      echo "$kind at $threads threads: the run failed"; tail -n 20 console.txt; status=1; continue
    fi
    echo "== $kind, $threads threads"
    /usr/bin/python3 "$here/check.py" "$kind" "$dir" || status=1
  done
done
[ $status -eq 0 ] && echo "wave_linear_theory: ok"
exit $status
