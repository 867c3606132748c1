#!/usr/bin/env bash
# Structure input that cannot be placed stops the run with exit status 1 and the whole error block on the
# console and in the log; an unknown sub-card of a weir block warns, waits for one line and goes on.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
cp "$examples/mesh/channel.2dm" .
# Four by two cells of 10 m, 2 m deep; grid-file cell 1 is inactive.
{
  printf 'GRID_TYPE REGULAR\nGRID_VERSION 1.0\nGRID_MODIFICATION_NUMBER 0\nGRID_ANGLE 0.0 deg\n'
  printf 'GRID_ORIGIN_X 0.0 m\nGRID_ORIGIN_Y 0.0 m\nGRID_NUMBER_CELLS_X 4\nGRID_NUMBER_CELLS_Y 2\n'
  printf 'GRID_RESOLUTION_X 10.0 m\nGRID_RESOLUTION_Y 10.0 m\nGRID_DEPTHS_BEGIN\n'
  printf '2.0\n%.0s' 1 2 3 4 5 6 7 8
  printf 'GRID_DEPTHS_END\nGRID_ACTIVITY_BEGIN\n0\n1\n1\n1\n1\n1\n1\n1\nGRID_ACTIVITY_END\n'
} > grid.cart
weir='WEIR 1 1 2 1.0 2 1 0.5 0.5 -1 1'

# A name, the grid file, the expected error block and the card lines after the time cards.
check() {
  local name="$1" grid="$2" expect="$3"; shift 3
  printf '%s\n' "GRID_FILE \"$grid\"" 'HYDRO_TIMESTEP 60 sec' 'DURATION_RUN 1 hrs' "$@" END_PARAMETERS \
    > "$name.zfcards"
  case_error_block "$name" "$expect"
}

check inactive grid.cart "ERROR: Structure cell not an active cell of the grid: 1
  Tide gate 1
  Cards: TIDE_GATE or TIDE_GATE_BEGIN
  File: inactive.zfcards" \
  'TIDE_GATE 1 1 1 1.0 2 0.5 0.5 1 -1 1' 'TIDE_GATE_OPERATION_SCHEDULE 4 0'
check rubble_file grid.cart "ERROR: Could not open file:
missing.h5
  At: dataset Rubble in missing.h5; card RUBBLE_MOUND_DATASET, line 5 of rubble_file.zfcards (in block RUBBLE_MOUND_BEGIN of line 4)" \
  'RUBBLE_MOUND_BEGIN' '  RUBBLE_MOUND_DATASET missing.h5 Rubble' 'RUBBLE_MOUND_END'
check second_weir grid.cart "ERROR: Weirs given twice
  Each kind of structure and each of its tables is given once
  Line 5: $weir
  File: second_weir.zfcards" "$weir" "$weir"
check orientation grid.cart "ERROR: ORIENTATION of weir 1 must be 1 to 4, not 5
  It names the sea side: 1 north, 2 east, 3 south, 4 west
  Line 8: ORIENTATION 5
  File: orientation.zfcards" 'WEIR_BEGIN' 'NUMBER_WEIRS 1' 'NUM_CELL_WEIRS 1' 'CELLS 2' 'ORIENTATION 5' 'END'
check no_schedule grid.cart "ERROR: Tide gate 1 has no operation schedule
  Give a SCHEDULE_BEGIN block in its TIDE_GATE_BEGIN block, or the card
  TIDE_GATE_OPERATION_SCHEDULE after the TIDE_GATE card
  At: line 4 of no_schedule.zfcards" 'TIDE_GATE 1 1 2 1.0 2 0.5 0.5 1 -1 1'
check short_cells grid.cart "ERROR: Could not read ZEFRIN-Flow Control file card:
CELLS
  Value must be an integer
  Line 7: CELLS 2
  File: short_cells.zfcards" 'WEIR_BEGIN' 'NUMBER_WEIRS 1' 'NUM_CELL_WEIRS 2' 'CELLS 2' '3' 'END'
check culvert_values grid.cart "ERROR: Culvert block without OUTFLOW_ANGLES
  Culvert 1 has no OUTFLOW_ANGLES value, and it has no default
  Line 4: CULVERT_BEGIN
  File: culvert_values.zfcards" 'CULVERT_BEGIN' 'NUMBER_CULVERTS 1' 'CELLS 2 8' 'WIDTH 1' 'HEIGHT 1' 'LENGTH 10' \
  'INVERT_ELEVATIONS -1 -1' 'CULVERT_END'
check mesh channel.2dm "ERROR: Weir 1 needs side codes, which a mesh does not have
  Cell: 2
  Tide gates and weirs need a Cartesian or telescoping grid
  At: card WEIR, line 4 of mesh.zfcards" "$weir"

# An unknown sub-card (lower case) warns naming the block, the line and the file, waits for one line (here
# the end of input) and goes on; the weir is read whole, summarised and run for an hour of
# 60 s steps, one line of its discharge file per step.
printf '%s\n' 'GRID_FILE "grid.cart"' 'HYDRO_TIMESTEP 60 sec' 'DURATION_RUN 1 hrs' \
  'WEIR_BEGIN' 'nUMBER_WEIRS 1' 'NUMBER_WEIRS 1' 'NUM_CELL_WEIRS 1' 'CELLS 6' 'DISTRIBUTION_COEFFICIENT 1' \
  'ORIENTATION 2' 'FLOW_COEFFICIENT 0.5 0.5' 'CREST_ELEVATION -1' 'METH 1' 'WEIR_END' END_PARAMETERS > lower_case.zfcards
"$zefrin" lower_case.zfcards > lower_case.txt 2>&1 <&- || { echo "lower_case: the run failed"; tail -n 20 lower_case.txt; status=1; }
[ "$(wc -l < fort.108)" -eq 60 ] || { echo "lower_case: fort.108 has not 60 lines"; status=1; }
warning="WARNING: Card nUMBER_WEIRS not found in block WEIR_BEGIN, line 5 of lower_case.zfcards"
grep -qxF -- "$warning" lower_case.txt && grep -A2 -xF -- "$warning" lower_case.txt | grep -qxF "Press any key to continue." \
  || { echo "lower_case: no warning and prompt on the console"; cat lower_case.txt; status=1; }
grep -qxF -- "$warning" ZEFRIN_DIAG.txt || { echo "lower_case: the warning is not in the log"; status=1; }
grep -qxF "    Number of Weirs:        1" lower_case.txt \
  || { echo "lower_case: no summary before the stop"; cat lower_case.txt; status=1; }

case_end
