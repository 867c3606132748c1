#!/usr/bin/env bash
# A disk that fills while a run writes its hourly solution and hot start stops the run with exit status 1
# (never a signal while the files are closed) and "Could not write dataset: " or "Could not write hot start
# file: " with the dataset and the file; every file left in the output folder reads whole in h5py, no
# temporary file is left, and the inputs are unchanged. Three sizes of the output folder fill at three
# writes: the first solution file's creation, a step appended to a solution file, a hot start. The folder
# is a small tmpfs in a mount namespace of its own; where mounting is not allowed the case is skipped with a
# message.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
cp "$examples/basin/basin.cart" "$work/"
cat > case.zfcards <<CARDS
ZEFRIN_VERSION 5.0
GRID_FILE "basin.cart"
HYDRO_TIMESTEP 600 sec
DURATION_RUN 48 hrs
OUTPUT_PATH "$work/out/"
TIME_LIST_1 1 0 48 1
WSE_OUT_TIMES_LIST 1
VEL_OUT_TIMES_LIST 1
HOT_START_INTERVAL 1
HOT_START_FILE "$work/out/Hot_Start.h5"
END_PARAMETERS
CARDS
if ! unshare -m true 2>/dev/null; then
  echo "output_disk_full: skipped (no mount namespace here)"; exit 0
fi
inputs="$(md5sum basin.cart case.zfcards)"
mkdir -p out
for size in 60 130 400; do
  rm -f status console.txt
  unshare -m bash -c "mount -t tmpfs -o size=${size}k tmpfs '$work/out' && '$zefrin' case.zfcards > console.txt 2>&1 <&-;
    echo \$? > status; ls -A out > listing; /usr/bin/python3 '$here/read_all.py' out > readable.txt 2>&1"
  if [ ! -s status ]; then
    echo "output_disk_full: skipped (tmpfs cannot be mounted here)"; exit 0
  fi
  ok=1
  [ "$(cat status)" -eq 1 ] || { echo "${size}k: exit status $(cat status)"; ok=0; }
  grep -qE "^ERROR: Could not write (dataset:|hot start file:)$" console.txt || { echo "${size}k: no error"; ok=0; }
  grep -qE "^(  File: )?$work/out/(case_(wse|vel)|Hot_Start)\.h5(\.[A-Za-z0-9]{6})?$" console.txt ||
    { echo "${size}k: the file is not named"; ok=0; }
  grep -qxF "all readable" readable.txt || { echo "${size}k: a file does not read:"; cat readable.txt; ok=0; }
  ! grep -qE '\.[A-Za-z0-9]{6}$' listing || { echo "${size}k: a temporary file was left:"; cat listing; ok=0; }
  [ "$(md5sum basin.cart case.zfcards)" = "$inputs" ] || { echo "${size}k: an input changed"; ok=0; }
  [ $ok -eq 1 ] || { tail -n 12 console.txt; status=1; }
done
# The largest folder filled after the first output time was written.
grep -q " WRITING GLOBAL OUTPUT - " console.txt || { echo "no output time was written"; status=1; }
case_end
