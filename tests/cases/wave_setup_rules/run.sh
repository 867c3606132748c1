#!/usr/bin/env bash
# "setup.wav" of a beach with run-up cells and a backshore against the set-up and run-up rules applied by
# hand (see README.md), at one and at four threads.
set -uo pipefail
zefrin="$1"; work="$2"
here="$(cd "$(dirname "$0")" && pwd)"
export OMP_WAIT_POLICY="${OMP_WAIT_POLICY:-passive}"
status=0
for threads in 1 4; do
  dir="$work/$threads"
  rm -rf "$dir"; mkdir -p "$dir"; cd "$dir"
  /usr/bin/python3 "$here/make_inputs.py" "$threads" || exit 1
  if ! "$zefrin" beach.sim > console.txt 2>&1 <&-; then
    echo "at $threads threads: the run failed"; tail -n 20 console.txt; status=1; continue
  fi
  echo "== $threads threads"
  /usr/bin/python3 "$here/check.py" "$dir" || status=1
done
[ $status -eq 0 ] && echo "wave_setup_rules: ok"
exit $status
