#!/usr/bin/env bash
# Waves behind a semi-infinite breakwater with the diffraction coefficients 0, 1 and 4 against the
# straight-edge diffraction of linear theory (see README.md), at one and at four threads.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
export OMP_DYNAMIC=false
for threads in 1 4; do
  for akap in 0 1 4; do
    case_run "$work/akap$akap-$threads" dif.sim "akap $akap at $threads threads" "$akap" "$threads" || continue
  done
  /usr/bin/python3 "$here/check.py" "$work" "$threads" || status=1
done
for f in "$work"/*-1/field_out.h5; do
  h5diff -q "$f" "${f%-1/field_out.h5}-4/field_out.h5" || { echo "1 and 4 threads differ: $f"; status=1; }
done
case_end
