#!/usr/bin/env bash
# The breaking beach of wave_linear_theory with the Gauss-Seidel solver gives the same bits at one and at
# four threads: the wave field and the breaking dissipation, written in the shortest text that reads back
# to the same float, are byte for byte equal.
set -uo pipefail
zefrin="$1"; work="$2"
here="$(cd "$(dirname "$0")" && pwd)"
export OMP_WAIT_POLICY="${OMP_WAIT_POLICY:-passive}"
for threads in 1 4; do
  dir="$work/$threads"
  rm -rf "$dir"; mkdir -p "$dir"; cd "$dir"
  /usr/bin/python3 "$here/../wave_linear_theory/make_inputs.py" breaking "$threads" 2 || exit 1
  "$zefrin" beach.sim > console.txt 2>&1 <&- || { echo "run at $threads threads failed"; tail console.txt; exit 1; }
done
cmp "$work/1/field.wav" "$work/4/field.wav" || exit 1
cmp "$work/1/break.wav" "$work/4/break.wav" || exit 1
grep -q -- "-" "$work/1/break.wav" || { echo "no breaking dissipation"; exit 1; }
echo "wave_breaking_threads: ok"
