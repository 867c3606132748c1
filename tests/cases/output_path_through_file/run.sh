#!/usr/bin/env bash
# An output folder that runs through a regular file stops the run before the time loop, naming the card and
# the folder.
# (Permission bits would not do: the tests may run as root.)
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
src="$examples/basin"
cp "$src/basin.cart" "$work/"
echo "not a folder" > plain
cat > case.zfcards <<'CARDS'
ZEFRIN_VERSION 5.0
GRID_FILE "basin.cart"
HYDRO_TIMESTEP 600 sec
DURATION_RUN 1 hrs
OUTPUT_PATH "plain/results/"
TIME_LIST_1 1 0 1 1
WSE_OUT_TIMES_LIST 1
END_PARAMETERS
CARDS
"$zefrin" case.zfcards > console.txt 2>&1 <&-
status=$?
[ $status -eq 1 ] || { echo "exit status $status"; cat console.txt; exit 1; }
grep -qxF "ERROR: Output folder of OUTPUT_PATH is missing: plain/results/" console.txt &&
  grep -qxF '  Line 5: OUTPUT_PATH "plain/results/"' console.txt &&
  grep -qxF "ERROR: Output folder of OUTPUT_PATH is missing: plain/results/" ZEFRIN_DIAG.txt || { cat console.txt; exit 1; }
! grep -q "START OF SIMULATION" console.txt || { echo "the time loop started"; exit 1; }
echo "output_path_through_file: ok"
