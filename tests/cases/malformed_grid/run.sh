#!/usr/bin/env bash
# A grid file with a malformed line stops the run with exit status 1, naming the file and the line.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
src="$examples/basin"
# Spoil one value of the grid's depth table.
awk 'NR==40 { $1 = "x1.5" } { print }' "$src/basin.cart" > bad.cart
printf 'GRID_FILE "bad.cart"\nEND_PARAMETERS\n' > case.zfcards
"$zefrin" case.zfcards > console.txt 2>&1 <&-
status=$?
[ $status -eq 1 ] || { echo "exit status $status"; cat console.txt; exit 1; }
grep -q "^ERROR: " console.txt && grep -q "bad.cart" console.txt && grep -qi "line" console.txt || { cat console.txt; exit 1; }
echo "malformed_grid: ok"
