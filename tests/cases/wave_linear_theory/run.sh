#!/usr/bin/env bash
# Plane-beach wave runs against linear theory (see README.md): shoaling, refraction and breaking, each at
# one and at four threads.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
for kind in shoaling refraction breaking; do
  for threads in 1 4; do
    dir="$work/$kind-$threads"
    case_run "$dir" beach.sim "$kind at $threads threads" "$kind" "$threads" || continue
    echo "== $kind, $threads threads"
    /usr/bin/python3 "$here/check.py" "$kind" "$dir" || status=1
  done
done
case_end
