#!/usr/bin/env bash
# A grid file that does not exist stops the run with exit status 1 and an error naming it.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
printf 'GRID_FILE "absent.cart"\nEND_PARAMETERS\n' > case.zfcards
"$zefrin" case.zfcards > console.txt 2>&1 <&-
status=$?
[ $status -eq 1 ] || { echo "exit status $status"; cat console.txt; exit 1; }
grep -q "^ERROR: " console.txt && grep -q "absent.cart" console.txt || { cat console.txt; exit 1; }
grep -q "^ERROR: " ZEFRIN_DIAG.txt || { echo "error not in the log"; exit 1; }
echo "missing_grid_file: ok"
