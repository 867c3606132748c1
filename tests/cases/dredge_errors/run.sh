#!/usr/bin/env bash
# Dredging input faults stop the run with exit status 1 and the whole error block on the console and in the
# log; the example's grid and datasets serve as the good inputs.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
cp "$examples/dredge/channel.cart" "$examples/dredge/dredge.h5" .
dataset='DEPTH_DATASET "dredge.h5" "Dredge/Channel"'

# A name, the expected error block, the lines of the source block and those of the placement block.
check() {
  local name="$1" expect="$2" source="$3" place="$4"
  printf '%s\n' 'GRID_FILE "channel.cart"' 'HYDRO_TIMESTEP 60 sec' 'DURATION_RUN 1 hrs' DREDGE_OPERATION_BEGIN \
    DREDGE_BEGIN "$source" DREDGE_END PLACEMENT_BEGIN 'AREA "dredge.h5" "Place/Offshore"' "$place" PLACEMENT_END \
    DREDGE_OPERATION_END END_PARAMETERS > "$name.zfcards"
  case_error_block "$name" "$expect"
}

check start "ERROR: DREDGING_METHOD CARD INPUT NOT RECOGNIZED
  Line 7: START_METHOD DEEPEST
  File: start.zfcards" "$dataset
START_METHOD DEEPEST" ""
check placement "ERROR: PLACEMENT_METHOD CARD INPUT NOT RECOGNIZED
  Line 10: PLACEMENT_METHOD SPRAY
  File: placement.zfcards" "$dataset" "PLACEMENT_METHOD SPRAY"
check distribution "ERROR: DISTRIBUTION CARD INPUT NOT RECOGNIZED
  Line 7: DISTRIBUTION EVENLY
  File: distribution.zfcards" "$dataset
DISTRIBUTION EVENLY" ""
check trigger "ERROR: Incorrect Card entered for Trigger method: VOLUME
  Line 8: TRIGGER_DEPTH 4
  File: trigger.zfcards" "$dataset
TRIGGER_METHOD VOLUME
TRIGGER_DEPTH 4" ""
check dataset "ERROR: Could not find file: missing.h5
  Path: Dredge/Channel
  At: card DEPTH_DATASET, line 6 of dataset.zfcards (in block DREDGE_OPERATION_BEGIN of line 4)" \
  'DEPTH_DATASET "missing.h5" "Dredge/Channel"' ""
case_end
