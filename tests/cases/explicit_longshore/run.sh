#!/usr/bin/env bash
# The longshore current of a saturated surf zone on the explicit road, driven by waves read from datasets,
# at 1 and 4 threads on the Cartesian grid and at 4 threads on a telescoping grid file of the same cells;
# check.py compares the currents with Longuet-Higgins' and the two grids with each other.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
for run in "t1 1 datasets" "t4 4 datasets" "tel 4 telescoping"; do
  set -- $run
  case_inputs "$work/$1" "$2" "$3"
  case_zefrin beach.zfcards "$1" || case_end
done
cd "$work"
/usr/bin/python3 "$here/check.py" t1 t4 tel || status=1
case_end
