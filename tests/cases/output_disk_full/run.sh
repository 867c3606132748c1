#!/usr/bin/env bash
# A disk that fills after the first output time stops the run with "Could not write dataset: ", the dataset
# and the file, and exit status 1. The output folder is a small tmpfs in a mount namespace of its own;
# where mounting is not allowed the case is skipped with a message.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
src="$examples/basin"
mkdir -p "$work/out"
cp "$src/basin.cart" "$work/"
cat > case.zfcards <<CARDS
ZEFRIN_VERSION 5.0
GRID_FILE "basin.cart"
HYDRO_TIMESTEP 600 sec
DURATION_RUN 48 hrs
OUTPUT_PATH "$work/out/"
TIME_LIST_1 1 0 48 1
WSE_OUT_TIMES_LIST 1
VEL_OUT_TIMES_LIST 1
END_PARAMETERS
CARDS
if ! unshare -m true 2>/dev/null; then
  echo "output_disk_full: skipped (no mount namespace here)"; exit 0
fi
unshare -m bash -c "mount -t tmpfs -o size=160k tmpfs '$work/out' && '$zefrin' case.zfcards > console.txt 2>&1 <&-; echo \$? > status"
if [ ! -s status ]; then
  echo "output_disk_full: skipped (tmpfs cannot be mounted here)"; exit 0
fi
status=$(cat status)
[ "$status" -eq 1 ] || { echo "exit status $status"; cat console.txt; exit 1; }
grep -qxF "ERROR: Could not write dataset:" console.txt &&
  grep -qE "^Simulation/(Water_Elevation|Current_Magnitude|Current_Velocity)$" console.txt &&
  grep -qE "^  File: $work/out/case_(wse|vel).h5$" console.txt || { cat console.txt; exit 1; }
# The first output time was written before the disk filled.
grep -q " WRITING GLOBAL OUTPUT - " console.txt || { cat console.txt; exit 1; }
echo "output_disk_full: ok"
