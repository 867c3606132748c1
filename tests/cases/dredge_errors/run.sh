#!/usr/bin/env bash
# Dredging input faults stop the run with exit status 1 and their own text (the whole line) on the console
# and in the log; the example's grid and datasets serve as the good inputs.
set -uo pipefail
zefrin="$1"; work="$2"
src="$(cd "$(dirname "$0")/../../../examples/dredge" && pwd)"
rm -rf "$work"; mkdir -p "$work"; cd "$work"
cp "$src/channel.cart" "$src/dredge.h5" .
base='GRID_FILE "channel.cart"
HYDRO_TIMESTEP 60 sec
DURATION_RUN 1 hrs'

check() {  # name, expected line, lines of the source block
  local name="$1" text="$2"; shift 2
  printf '%s\n' "$base" DREDGE_OPERATION_BEGIN DREDGE_BEGIN "$@" DREDGE_END \
    PLACEMENT_BEGIN 'AREA "dredge.h5" "Place/Offshore"' PLACEMENT_END DREDGE_OPERATION_END END_PARAMETERS > "$name.zfcards"
  rm -f ZEFRIN_DIAG.txt
  "$zefrin" "$name.zfcards" > "$name.txt" 2>&1 <&-
  local status=$?
  [ $status -eq 1 ] || { echo "$name: exit status $status"; cat "$name.txt"; exit 1; }
  grep -qxF -- "ERROR: $text" "$name.txt" || { echo "$name: no '$text' on the console"; cat "$name.txt"; exit 1; }
  grep -qxF -- "ERROR: $text" ZEFRIN_DIAG.txt || { echo "$name: no '$text' in the log"; exit 1; }
}
dataset='DEPTH_DATASET "dredge.h5" "Dredge/Channel"'
check start "DREDGING_METHOD CARD INPUT NOT RECOGNIZED" "$dataset" "START_METHOD DEEPEST"
check distribution "DISTRIBUTION CARD INPUT NOT RECOGNIZED" "$dataset" "DISTRIBUTION EVENLY"
check trigger "Incorrect Card entered for Trigger method: VOLUME" "$dataset" "TRIGGER_METHOD VOLUME" "TRIGGER_DEPTH 4"
check dataset "Could not find file: missing.h5" 'DEPTH_DATASET "missing.h5" "Dredge/Channel"'
grep -qxF "  Path: Dredge/Channel" dataset.txt || { echo "dataset: path not named"; cat dataset.txt; exit 1; }

# The placement method is read in the placement block.
printf '%s\n' "$base" DREDGE_OPERATION_BEGIN DREDGE_BEGIN "$dataset" DREDGE_END PLACEMENT_BEGIN \
  'AREA "dredge.h5" "Place/Offshore"' "PLACEMENT_METHOD SPRAY" PLACEMENT_END DREDGE_OPERATION_END END_PARAMETERS > place.zfcards
"$zefrin" place.zfcards > place.txt 2>&1 <&-
status=$?
[ $status -eq 1 ] && grep -qxF "ERROR: PLACEMENT_METHOD CARD INPUT NOT RECOGNIZED" place.txt &&
  grep -qxF "ERROR: PLACEMENT_METHOD CARD INPUT NOT RECOGNIZED" ZEFRIN_DIAG.txt ||
  { echo "place: exit status $status"; cat place.txt; exit 1; }
echo "dredge_errors: ok"
