#!/usr/bin/env bash
# Mistakes a user makes in the input are caught with a located message: each stops with exit status 1
# naming the card, the file, the line or the dataset and index (or, where the run can go on, warns once),
# and none hangs. Inputs are the examples' files, edited here.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
cp "$examples/basin/basin.cart" "$examples/explicit_basin/"* "$examples/dredge/channel.cart" \
  "$examples/dredge/dredge.h5" "$examples/salt_estuary/salt_bid.h5" "$examples/salt_estuary/salt_estuary.cart" \
  "$examples/coupled/beach.cart" "$examples/coupled/beach_datasets.h5" .
mkdir sed && cp "$examples/sediment/"* sed/

# fails NAME LINE...: NAME.zfcards stops within 60 s with exit status 1 and shows each LINE whole.
fails() {
  local name="$1" rc; shift
  timeout 60 "$zefrin" "$name.zfcards" > "$name.txt" 2>&1 <&-
  rc=$?
  if [ $rc -ne 1 ]; then echo "$name: exit status $rc, expected 1"; tail -n 20 "$name.txt"; status=1; return; fi
  case_lines "$name.txt" "$@"
}
# hour NAME CARDS LINE...: one hour on the basin with CARDS (printf escapes), which must fail with LINE...
hour() {
  local name="$1"
  case_hour "$name" "$2"
  shift 2
  fails "$name" "$@"
}
# set H5 DATASET INDEX VALUE: one value of an ORVID dataset of a copy made here.
set_value() {
  /usr/bin/python3 - "$@" <<'PY' || exit 1
import sys
import h5py
with h5py.File(sys.argv[1], "r+") as f:
    d = f[sys.argv[2]]
    v = d[...]
    v.flat[int(sys.argv[3])] = float(sys.argv[4])
    d[...] = v
PY
}

# Time step, duration and time lists.
case_hour no_step_implicit ""
sed -i '/HYDRO_TIMESTEP/d' no_step_implicit.zfcards
fails no_step_implicit "ERROR: Hydrodynamic time step not given" "  Card HYDRO_TIMESTEP is required" \
  "  File: no_step_implicit.zfcards"
grep -v HYDRO_TIMESTEP explicit_basin.zfcards > no_step_explicit.zfcards
fails no_step_explicit "ERROR: Hydrodynamic time step not given" "  File: no_step_explicit.zfcards"
sed 's/^HYDRO_TIMESTEP.*/HYDRO_TIMESTEP -2 sec/' explicit_basin.zfcards > negative_step.zfcards
fails negative_step "ERROR: Invalid time step: -2" "  Card: HYDRO_TIMESTEP" "  File: negative_step.zfcards"
printf 'GRID_FILE "basin.cart"\nHYDRO_TIMESTEP 600.0 sec\nEND_PARAMETERS\n' > no_duration.zfcards
fails no_duration "ERROR: Run duration not after the start: 0 hrs" "  Card: DURATION_RUN"
printf 'GRID_FILE "basin.cart"\nHYDRO_TIMESTEP 7200.0 sec\nDURATION_RUN 1.0 hrs\nEND_PARAMETERS\n' > long_step.zfcards
fails long_step "ERROR: Time step longer than the run: 7200 s" "  Card: HYDRO_TIMESTEP"
# Time-list rows that run backwards or have no increment give their start alone (or nothing): the run goes
# on, with one warning naming the row.
warns() {
  local name="$1"
  case_hour "$name" "$2"
  shift 2
  case_zefrin "$name.zfcards" "$name" && case_lines console.txt "$@"
}
warns reversed_list "TIME_LIST_1 1 1.0 0.0 0.5\nWSE_OUT_TIMES_LIST 1\n" \
  "WARNING: TIME_LIST_1 row 1 runs from 1 to 0 by 0.5: it gives no time" "  File: reversed_list.zfcards"
warns zero_increment "TIME_LIST_1 1 0.0 1.0 0.0\nWSE_OUT_TIMES_LIST 1\n" \
  "WARNING: TIME_LIST_1 row 1 runs from 0 to 1 by 0: it gives its start only"
# A list whose times all lie outside the run writes nothing for the groups that follow it.
warns outside_list "TIME_LIST_1 1 2.0 3.0 0.5\nWSE_OUT_TIMES_LIST 1\n" \
  "WARNING: TIME_LIST_1 has no time inside the run (0 to 1 hrs): its times run from 2 to 3 hrs" \
  "  Line 4: TIME_LIST_1 1 2.0 3.0 0.5" "  File: outside_list.zfcards"
hour latitude "AVERAGE_LATITUDE 152\n" "AVERAGE_LATITUDE" "  Value must be a latitude from -90 to 90 degrees"

# Counts that would size tables beyond what the control file holds stop at once, naming card and file.
hour layers "CALC_SEDIMENT_TRANSPORT ON\nSEDIMENT_GRAIN_SIZE 0.2 mm\nBED_LAYER_BEGIN\n  LAYER_NUMBER 1000000000\nBED_LAYER_END\n" \
  "LAYER_NUMBER" "  Value must be a layer count or number of at most 1000" "  File: layers.zfcards"
hour weirs "WEIR_BEGIN\n  NUMBER_WEIRS 1000000000\nWEIR_END\n" "NUMBER_WEIRS" "  File: weirs.zfcards"
hour culverts "CULVERT 2147483647 1 2\n" "CULVERT" "  File: culverts.zfcards"
hour gates "TIDE_GATE_BEGIN\n  NUMBER_TIDE_GATE 1\n  NUM_CELL_TIDE_GATE 2147483647\nTIDE_GATE_END\n" \
  "NUM_CELL_TIDE_GATE" "  File: gates.zfcards"
hour grains "CALC_SEDIMENT_TRANSPORT ON\nMULTIPLE_GRAIN_SIZES 1000000000 0.1 0.2\n" \
  "MULTIPLE_GRAIN_SIZES" "  File: grains.zfcards"
hour mounds "RUBBLE_MOUND 2147483647 1\n" "RUBBLE_MOUND" "  File: mounds.zfcards"

# Numbers of series and datasets: not finite, or out of their range.
dredge() {
  printf '%s\n' 'GRID_FILE "channel.cart"' 'HYDRO_TIMESTEP 60 sec' 'DURATION_RUN 1 hrs' DREDGE_OPERATION_BEGIN \
    DREDGE_BEGIN 'DEPTH_DATASET "bad_dredge.h5" "Dredge/Channel"' DREDGE_END PLACEMENT_BEGIN \
    'AREA "dredge.h5" "Place/Offshore"' PLACEMENT_END DREDGE_OPERATION_END END_PARAMETERS > "$1.zfcards"
}
cp dredge.h5 bad_dredge.h5
/usr/bin/python3 -c 'import h5py, numpy as np; f = h5py.File("bad_dredge.h5", "r+"); f["Dredge/Channel/Values"][...] = np.inf' || exit 1
dredge dredge_inf
fails dredge_inf "ERROR: Dataset value is not a finite number: Inf" "   File: bad_dredge.h5" "   Path: Dredge/Channel" \
  "   Index: 1"
estuary() {
  sed -e 's/salt_bid.h5/bad_bid.h5/' -e '/CALC_HEAT/d' -e '/HEAT_OUT/d' "$examples/salt_estuary/salt_estuary.zfcards" \
    > "$1.zfcards"
}
cp salt_bid.h5 bad_bid.h5 && set_value bad_bid.h5 Sea/Salinity 1 nan
estuary salt_nan
fails salt_nan "ERROR: Invalid boundary series: Salinity is not a finite number at index 2" "  File: bad_bid.h5" \
  "  Path: Sea"
cp salt_bid.h5 bad_bid.h5 && set_value bad_bid.h5 Sea/Salinity 0 -3
estuary salt_negative
fails salt_negative "ERROR: Invalid boundary series: Salinity is below zero at index 1: -3.000000" "  File: bad_bid.h5"
cp beach_datasets.h5 bad_waves.h5 && set_value bad_waves.h5 Waves/Height/Values 2000 nan
{
  printf 'GRID_FILE "beach.cart"\nHYDRO_TIMESTEP 10.0 sec\nDURATION_RUN 0.1 hrs\n'
  for d in Height Period Direction Dissipation; do
    c="$d"; [ "$d" = Dissipation ] && c=Diss
    printf 'WAVE_%s_DATASET "bad_waves.h5" "Waves/%s"\n' "$(echo "$c" | tr a-z A-Z)" "$d"
  done
  printf 'WAVE_RSTRESS_DATASET "bad_waves.h5" "Waves/Forcing"\nEND_PARAMETERS\n'
} > wave_nan.zfcards
fails wave_nan "ERROR: Dataset value is not a finite number: NaN" "   File: bad_waves.h5" "   Path: Waves/Height"
hour wave_height "CONSTANT_WAVE_HEIGHT -1 m\nCONSTANT_WAVE_PERIOD 8 s\n" "CONSTANT_WAVE_HEIGHT" \
  "  Value must be a wave height of 0 m or more"
for p in 0 900; do
  hour "wave_period_$p" "CONSTANT_WAVE_HEIGHT 1 m\nCONSTANT_WAVE_PERIOD $p s\n" "CONSTANT_WAVE_PERIOD" \
    "  Value must be a wave period above 0 s and at most 30.0 s"
done
cd sed
cp inflow.h5 bad_inflow.h5 && set_value bad_inflow.h5 River/Sediment/Sediment 1 -5
sed -e 's/"inflow.h5"/"bad_inflow.h5"/' inflow.zfcards > inflow_negative.zfcards
fails inflow_negative "ERROR: Sediment inflow rate below zero" "  File: bad_inflow.h5" \
  "  Dataset: Sediment, index 2: -5.000000"
sed -e '0,/^  THICKNESS .*/s//  THICKNESS -0.21 m/' mixed.zfcards > thickness.zfcards
fails thickness "ERROR: Bed layer thickness below zero: -0.21 m" "  Bed Layer: 1"
printf 'SED_TRAN_CALC_INTERVAL -1\n' | cat - "$examples/explicit_basin/explicit_basin.zfcards" > ../interval.zfcards
# A morphologic factor far above its limit warns and runs to its end (it once asked for 10^7 sediment
# iterations a step).
sed -e 's/^DURATION_RUN.*/DURATION_RUN 0.1 hrs/' -e 's/^CALC_SEDIMENT_TRANSPORT.*/&\nMORPH_ACCEL_FACTOR 2147483647/' \
  mixed.zfcards > morph.zfcards
timeout 60 "$zefrin" morph.zfcards > morph.txt 2>&1 <&- || { echo "morph: exit status $?"; tail -n 5 morph.txt; status=1; }
case_lines morph.txt "WARNING: Morphologic acceleration factor set above" "    Maximum transport iterations:999"
cd ..
fails interval "  Value must be an interval of 0 s or more"

# A boundary series that ends before the run, and a cell string partly off the open edge, each draw one
# warning at set-up (the runs then stop at their too long time step).
sed -e 's/^DURATION_RUN.*/DURATION_RUN 60.0 hrs/' -e 's/^HYDRO_TIMESTEP.*/HYDRO_TIMESTEP 300000 sec/' \
  -e '/CALC_HEAT/d' -e '/HEAT_OUT/d' "$examples/salt_estuary/salt_estuary.zfcards" > series_end.zfcards
fails series_end "WARNING: Boundary series ends before the run: its last value is held" "  File: salt_bid.h5" \
  "  Path: Sea" "  Last time: 48 hrs, the run ends at 60 hrs" "ERROR: Time step longer than the run: 300000 s"
printf '1\n4 !# of cells\n1 65 129 130\n' > edge.bid
hour trimmed "HYDRO_TIMESTEP 7200 sec\nBOUNDARY_BEGIN\n  CELLSTRING edge.bid 1\n  WSE_BEGIN\n    WSE_CONSTANT 0.0\n  WSE_END\nBOUNDARY_END\n" \
  "WARNING: Cellstring cells not at the boundary edge are left out: 1 of 4" "  File: edge.bid" "  Boundary ID: 1"

# The explicit pass reports only cards that neither it nor the card loop's readers take: none in a run
# whose cards are all correct (an explicit card among them, which the card loop does not call "not
# found" either), exactly one for one misspelt card.
sed 's/^DURATION_RUN.*/DURATION_RUN 0.05 hrs\nBOUND_ADVECTION_EXTRAP_COEFFIC 1.0/' explicit_basin.zfcards > correct.zfcards
case_zefrin correct.zfcards correct && [ "$(grep -c 'UNRECOGNIZED\| not found' console.txt)" = 0 ] ||
  { echo "correct: cards reported"; grep 'UNRECOGNIZED\| not found' console.txt; status=1; }
sed 's/^MANNINGS_N_CONSTANT/MANNINGS_N_CONSTAN/' correct.zfcards > misspelt.zfcards
case_zefrin misspelt.zfcards misspelt && [ "$(grep -c 'UNRECOGNIZED' console.txt)" = 1 ] &&
  case_lines console.txt " WARNING: UNRECOGNIZED CARD: MANNINGS_N_CONSTAN" ||
  { echo "misspelt: not one UNRECOGNIZED line"; grep UNRECOGNIZED console.txt; status=1; }

# A misspelt card inside a block is reported like a top-level one, naming the block, the line and the file;
# the run goes on.
printf '%s\n' 'GRID_FILE "basin.cart"' 'HYDRO_TIMESTEP 600.0 sec' 'DURATION_RUN 1.0 hrs' BOUNDARY_BEGIN \
  '  CELLSTRING "sea.bid" 1' '  WSE_BEGIN' '    WSE_CONSTANT 0.0' '    WSE_CURV "sea.xys"' '  WSE_END' \
  BOUNDARY_END END_PARAMETERS > block.zfcards
printf '1\n3 !# of cells\n1 65 129\n' > sea.bid
case_zefrin block.zfcards block &&
  case_lines console.txt "WARNING: Card WSE_CURV not found in block WSE_BEGIN, line 8 of block.zfcards"

# Unknown words in the parent, dredge and structure blocks are reported like those of the boundary blocks,
# naming the block, the line and the file; the runs go on.
mkdir nest && cp "$examples/nested/"* nest/ && cd nest
sed -e 's/^DURATION_RUN .*/DURATION_RUN 1.0 hrs/' -e 's/^    CONTROL_FILE .*/&\n    PARENT_GRIDFILE "x.cart"/' \
  child.zfcards > nest_word.zfcards
case_zefrin nest_word.zfcards nest_word &&
  case_lines console.txt "WARNING: Card PARENT_GRIDFILE not found in block PARENT_BEGIN, line 27 of nest_word.zfcards"
cd ..
mkdir dredge && cp "$examples/dredge/"* dredge/ && cd dredge
sed -e 's/^DURATION_RUN .*/DURATION_RUN 0.1 hrs/' -e '0,/^ *DREDGE_BEGIN/s//&\n    TRIGER_DEPTH 4.5/' \
  -e '0,/^ *PLACEMENT_BEGIN/s//&\n    THICKNES_LIMIT 1.0/' -e '0,/^ *DREDGE_OPERATION_BEGIN/s//&\n  NAMES "x"/' \
  channel.zfcards > dredge_words.zfcards
case_zefrin dredge_words.zfcards dredge_words &&
  for b in DREDGE_OPERATION_BEGIN:NAMES DREDGE_BEGIN:TRIGER_DEPTH PLACEMENT_BEGIN:THICKNES_LIMIT; do
    n=$(grep -n "^ *${b#*:} " dredge_words.zfcards | head -n 1 | cut -d: -f1)
    case_lines console.txt "WARNING: Card ${b#*:} not found in block ${b%%:*}, line $n of dredge_words.zfcards" || break
  done
cd ..
mkdir weir && cp "$examples/reservoir/"* weir/ && cd weir
sed -e 's/^DURATION_RUN .*/DURATION_RUN 0.1 hrs/' -e 's/^  CREST_ELEVATION .*/&\n  CREST_ELEVATON 0.0/' \
  reservoir.zfcards > weir_word.zfcards
case_zefrin weir_word.zfcards weir_word &&
  case_lines console.txt "WARNING: Card CREST_ELEVATON not found in block WEIR_BEGIN, line 22 of weir_word.zfcards" \
    "Press any key to continue." &&
  case_lines ZEFRIN_DIAG.txt "WARNING: Card CREST_ELEVATON not found in block WEIR_BEGIN, line 22 of weir_word.zfcards"
cd ..

# A tide gate or weir whose sea or bay side is the grid's edge (or an inactive cell) would pass water
# through a wall: set-up stops naming it.
hour weir_edge "WEIR_BEGIN\n  NUMBER_WEIRS 1\n  NUM_CELL_WEIRS 1\n  CELLS 1\n  DISTRIBUTION_COEFFICIENT 1.0\n  ORIENTATION 3\n  TYPE 1\n  FLOW_COEFFICIENT 0.5 0.5\n  CREST_ELEVATION 0.0\n  METH 1\nWEIR_END\n" \
  "ERROR: Weir 1 has no active cell on its sea side" "  Cell: 1" "  Side code: 3"
case_end
