#!/usr/bin/env bash
# The breaking beach of wave_linear_theory with the Gauss-Seidel solver gives the same bits at one and at
# four threads: the wave field and the breaking dissipation, written in the shortest text that reads back
# to the same float, are byte for byte equal.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
make="$here/../wave_linear_theory/make_inputs.py"
for threads in 1 4; do
  case_run "$work/$threads" beach.sim "$threads threads" breaking "$threads" 2 || case_end
done
cmp "$work/1/field.wav" "$work/4/field.wav" || exit 1
cmp "$work/1/break.wav" "$work/4/break.wav" || exit 1
grep -q -- "-" "$work/1/break.wav" || { echo "no breaking dissipation"; exit 1; }
echo "wave_breaking_threads: ok"
