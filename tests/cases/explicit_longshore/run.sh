#!/usr/bin/env bash
# The longshore current of a saturated surf zone on the explicit road, driven by waves read from datasets,
# at 1 and 4 threads on the Cartesian grid and at 4 threads on a telescoping grid file of the same cells, the
# open sides one water-level string; with the cross-shore forcing as well (set-up); and the sides as three
# strings for one step; with the mixing-length eddy viscosity (mixing). check.py compares the currents with
# Longuet-Higgins', the grids with each other, the set-up with the cross-shore balance and the current along
# the beach with itself, and the eddy viscosity with the mixing-length formula.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
for run in "t1 1 datasets" "t4 4 datasets" "tel 4 telescoping" "setup 4 setup" "three 1 three" "mixing 1 mixing"; do
  set -- $run
  case_inputs "$work/$1" "$2" "$3"
  case_zefrin beach.zfcards "$1" || case_end
done
cd "$work"
# Strings that meet at the corners of the beach are warned about; the one string round the sides is not.
meet="WARNING: Water-level strings that the waves set up along their cells meet: their levels differ where they meet"
grep -qxF "$meet" three/console.txt || { echo "three: no warning of the strings that meet"; status=1; }
! grep -qF "$meet" t1/console.txt tel/console.txt setup/console.txt || { echo "one string: a warning of strings that meet"; status=1; }
/usr/bin/python3 "$here/check.py" t1 t4 tel setup mixing || status=1
case_end
