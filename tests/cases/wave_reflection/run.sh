#!/usr/bin/env bash
# Waves reflected by a wall across the grid and by a breakwater with the coefficients 0.3, 0.5 and 1.0: the
# height in front of the wall against sqrt(1 + Kr^2) times the incident height, kept over the approach, and
# the last column before land against its neighbours (see README.md), at one and at four threads.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
export OMP_DYNAMIC=false
for threads in 1 4; do
  for geometry in wall breakwater; do
    case_run "$work/$geometry-0-$threads" refl.sim "$geometry without reflection at $threads threads" \
      "$geometry" 0 0.3 "$threads" || continue
    for kr in 0.3 0.5 1.0; do
      dir="$work/$geometry-$kr-$threads"
      case_run "$dir" refl.sim "$geometry, arkr $kr at $threads threads" "$geometry" 1 "$kr" "$threads" || continue
      case_lines console.txt "*** Backward Reflection Calculation ***"
    done
  done
  case_lines "$work/wall-0.3-$threads/console.txt" "Total backward reflection cells =     120"
  case_lines "$work/breakwater-0.3-$threads/console.txt" "Total backward reflection cells =      60"
  /usr/bin/python3 "$here/check.py" "$work" "$threads" || status=1
done
for f in "$work"/*-1/field_out.h5; do
  h5diff -q "$f" "${f%-1/field_out.h5}-4/field_out.h5" || { echo "1 and 4 threads differ: $f"; status=1; }
done
case_end
