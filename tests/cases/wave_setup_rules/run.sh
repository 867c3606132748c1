#!/usr/bin/env bash
# "setup.wav" of a beach with run-up cells and a backshore against the set-up and run-up rules applied by
# hand (see README.md), at one and at four threads.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
for threads in 1 4; do
  dir="$work/$threads"
  case_run "$dir" beach.sim "at $threads threads" "$threads" || continue
  echo "== $threads threads"
  /usr/bin/python3 "$here/check.py" "$dir" || status=1
done
case_end
