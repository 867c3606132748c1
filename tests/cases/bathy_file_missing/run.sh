#!/usr/bin/env bash
# A bathymetry update dataset in a file that does not exist stops the run with exit status 1, naming it.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
src="$examples/basin"
cp "$src/basin.cart" "$work/"
printf 'GRID_FILE "basin.cart"\nBATHYMETRY_UPDATE_DATASET "absent_bed.h5" "Bed/Depth"\nEND_PARAMETERS\n' > case.zfcards
"$zefrin" case.zfcards > console.txt 2>&1 <&-
status=$?
[ $status -eq 1 ] || { echo "exit status $status"; cat console.txt; exit 1; }
grep -qxF "ERROR: Could not find file:" console.txt && grep -qE "^(.*/)?absent_bed.h5$" console.txt ||
  { cat console.txt; exit 1; }
grep -qxF "ERROR: Could not find file:" ZEFRIN_DIAG.txt || { echo "error not in the log"; exit 1; }
echo "bathy_file_missing: ok"
