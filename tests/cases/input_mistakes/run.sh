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
# Time-list rows that run backwards or have no increment would give their start alone (or nothing), and the
# output on the list would be missing: they stop, naming the row, before any output is written. A row
# shorter than its increment gives its start, which may be meant: it warns and the run goes on.
warns() {
  local name="$1"
  case_hour "$name" "$2"
  shift 2
  case_zefrin "$name.zfcards" "$name" && case_lines console.txt "$@"
}
list_row="  Value must be a row whose end is after its start, with an increment above 0"
hour reversed_list "TIME_LIST_1 1 1.0 0.0 0.5\nWSE_OUT_TIMES_LIST 1\n" \
  "ERROR: TIME_LIST_1 row 1 runs from 1 to 0 by 0.5: it gives no time" "$list_row" \
  "  Line 4: TIME_LIST_1 1 1.0 0.0 0.5" "  File: reversed_list.zfcards"
hour zero_increment "TIME_LIST_1 1 0.0 1.0 0.0\nWSE_OUT_TIMES_LIST 1\n" \
  "ERROR: TIME_LIST_1 row 1 runs from 0 to 1 by 0: it gives its start only" "$list_row"
hour negative_increment "TIME_LIST_2 2 0.0 1.0 0.5 1.0 2.0 -0.5\nWSE_OUT_TIMES_LIST 2\n" \
  "ERROR: TIME_LIST_2 row 2 runs from 1 to 2 by -0.5: it gives its start only" "$list_row"
for f in reversed_list zero_increment negative_increment; do
  ! ls "$f"_*.h5 > /dev/null 2>&1 || { echo "$f: an output file was written"; ls "$f"_*.h5; status=1; }
done
warns short_row "TIME_LIST_1 1 0.0 0.5 1.0\nWSE_OUT_TIMES_LIST 1\n" \
  "WARNING: TIME_LIST_1 row 1 runs from 0 to 0.5 by 1: it gives its start only"
# A list whose times all lie outside the run writes nothing for the groups that follow it.
warns outside_list "TIME_LIST_1 1 2.0 3.0 0.5\nWSE_OUT_TIMES_LIST 1\n" \
  "WARNING: TIME_LIST_1 has no time inside the run (0 to 1 hrs): its times run from 2 to 3 hrs" \
  "  Line 4: TIME_LIST_1 1 2.0 3.0 0.5" "  File: outside_list.zfcards"
# A ramp longer than the run (a bare number is in days) never gives the full forcing: it warns at set-up
# with both durations in hours; one given in hours that fits the run says nothing.
warns long_ramp "DURATION_RAMP 0.5\n" \
  "WARNING: DURATION_RAMP of 12 hrs is longer than the run (1 hrs): the forcing never reaches its full value" \
  "  A number without a unit is in days" "  Line 4 of long_ramp.zfcards"
# Given with its unit, the warning says nothing of bare numbers.
warns hour_ramp "DURATION_RAMP 2 hrs\n" \
  "WARNING: DURATION_RAMP of 2 hrs is longer than the run (1 hrs): the forcing never reaches its full value" \
  "  Line 4 of hour_ramp.zfcards"
! grep -qF "without a unit" console.txt || { echo "hour_ramp: the warning speaks of a number without a unit"; status=1; }
case_hour short_ramp "DURATION_RAMP 0.5 hrs\n"
case_zefrin short_ramp.zfcards short_ramp && ! grep -q "longer than the run" console.txt ||
  { echo "short_ramp: warned of a ramp that fits the run"; status=1; }
# Gravity of zero or below is a range error like any other value out of its range.
for g in 0 -9.81; do
  hour "gravity_$g" "GRAVITY $g\n" "GRAVITY" "  Value must be a gravitational acceleration above 0 m/s^2" \
    "  File: gravity_$g.zfcards"
done
hour latitude "AVERAGE_LATITUDE 152\n" "AVERAGE_LATITUDE" "  Value must be a latitude from -90 to 90 deg"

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
fails salt_negative "ERROR: Invalid boundary series: Salinity is below 0 ppt at index 1: -3" "  File: bad_bid.h5"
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
    "  Value must be a wave period above 0 and at most 30 s"
done
cd sed
cp inflow.h5 bad_inflow.h5 && set_value bad_inflow.h5 River/Sediment/Sediment 1 -5
sed -e 's/"inflow.h5"/"bad_inflow.h5"/' inflow.zfcards > inflow_negative.zfcards
fails inflow_negative "ERROR: Sediment inflow rate below zero" "  File: bad_inflow.h5" \
  "  Dataset: Sediment, index 2: -5"
# Rates no river brings (a missing-value marker, a number run into another) stop where the series is read,
# instead of ending the run as a failed sediment solve or a divergent step.
for v in 1e30 2147483648; do
  cp inflow.h5 bad_inflow.h5 && set_value bad_inflow.h5 River/Sediment/Sediment 1 "$v"
  sed -e 's/"inflow.h5"/"bad_inflow.h5"/' inflow.zfcards > "inflow_$v.zfcards"
  fails "inflow_$v" "ERROR: Sediment rate beyond +/-1e+08 kg/s" "  File: bad_inflow.h5" "  Path: River/Sediment" \
    "  Dataset: Sediment, index 2: $(/usr/bin/python3 -c "print('%g' % float('$v'))")"
done
sed -e '0,/^  THICKNESS .*/s//  THICKNESS -0.21 m/' mixed.zfcards > thickness.zfcards
fails thickness "THICKNESS" "  Value must be a layer thickness from 0 to 1000 m" "  Line 38:   THICKNESS -0.21 m"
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

# Cards this build reads and drops say so, each once, naming its line and file; the run goes on.
curves=""
for c in RAIN_INPUT_CURVE PRECIPITATION_INPUT_CURVE RAIN_CURVE PRECIPITATION_CURVE EVAP_INPUT_CURVE \
  EVAPORATION_INPUT_CURVE EVAP_CURVE EVAPORATION_CURVE; do curves="$curves$c nosuchfile.txt\n"; done
warns dropped "${curves}COHESIVE_SEDIMENT 1 $(printf '1 %.0s' $(seq 19))\nCOHESIVE_SEDIMENT_SIMPLE 1 1 2 3 4 5 6 7 8\nBED_CONSOLIDATION 1 1 2 3 4 5 6 1 7 8 9 10\nCOHESIVE_SEDIMENT 0\n" \
  "WARNING: RAIN_INPUT_CURVE is read, not used by this build: the rain rate stays 0 unless RAIN_EVAP_INPUT_CURVE or the constant rates give it, line 4 of dropped.zfcards" \
  "WARNING: EVAPORATION_CURVE is read, not used by this build: the evaporation rate stays 0 unless RAIN_EVAP_INPUT_CURVE or the constant rates give it, line 11 of dropped.zfcards" \
  "WARNING: COHESIVE_SEDIMENT is read, not used by this build: the sediment is transported as non-cohesive, line 12 of dropped.zfcards" \
  "WARNING: COHESIVE_SEDIMENT_SIMPLE is read, not used by this build: the sediment is transported as non-cohesive, line 13 of dropped.zfcards" \
  "WARNING: BED_CONSOLIDATION is read, not used by this build: the bed layers do not consolidate, line 14 of dropped.zfcards" &&
  { [ "$(grep -c 'is read, not used by this build' console.txt)" = 11 ] ||
    { echo "dropped: not one warning per card given on"; grep 'is read, not used' console.txt; status=1; }; }

# A save point off the grid (the basin spans 0 to 1600 m by 0 to 1000 m) stops before any file is
# written, naming the point, its coordinates and its card.
hour savept_off "SAVE_POINT P1 1 -81.0 27.0 HYDRO\n" "ERROR: Save point outside the grid: \"P1\"" \
  "  Coordinates: -81.000 27.000 m" "  Active cells from x = 0.000 to 1600.000 m, y = 0.000 to 1000.000 m" \
  "  Card SAVE_POINT, line 4 of savept_off.zfcards"
hour savept_block_off "SAVE_POINT_BEGIN\n  NAME \"Far\"\n  COORDINATES 800.0 -5000.0\n  GROUPS HYDRO\nSAVE_POINT_END\n" \
  "ERROR: Save point outside the grid: \"Far\"" "  Card COORDINATES, line 6 of savept_block_off.zfcards"
! ls savept_off*.sp savept_off.spx > /dev/null 2>&1 || { echo "savept_off: save-point files written"; status=1; }

# A met station a world away from the grid (a west longitude written negative on a UTM grid) stops, naming
# the station and where it landed; the same station written as the card takes it runs.
mkdir utm && cd utm
sed -e 's/^GRID_ORIGIN_X .*/GRID_ORIGIN_X 499000.0 m/' -e 's/^GRID_ORIGIN_Y .*/GRID_ORIGIN_Y 2986000.0 m/' \
  "$examples/basin/basin.cart" > basin.cart
printf 'XYS 1 2\n0.0 5.0\n10.0 5.0\n' > speed.xys
printf 'XYS 1 2\n0.0 90.0\n10.0 90.0\n' > dir.xys
station() {
  case_hour "$1" "HORIZONTAL_PROJECTION_BEGIN\n DATUM NAD83\n SYSTEM UTM\n ZONE 17\n UNITS METERS\nEND\nMET_STATION_BEGIN\n NAME AIRPORT\n WIND_SPEED_CURVE speed.xys\n WIND_DIRECTION_CURVE dir.xys\n LATITUDE_LONGITUDE 27.0 $2\nMET_STATION_END\n"
}
station lon_sign -81.0
fails lon_sign "ERROR: Met station far outside the grid: AIRPORT" \
  "  Latitude 27.0000, longitude taken as 81.0000 E: the card takes west longitudes as positive numbers" \
  "  Card LATITUDE_LONGITUDE, line 14 of lon_sign.zfcards"
station lon_west 81.0
case_zefrin lon_west.zfcards lon_west && case_lines console.txt "  END OF SIMULATION "
cd ..

# A hard bottom above the bed (elevations given where the card takes depths) freezes the bed: the first
# cells are named, then one warning counts them all and says what the card takes.
sed_hard() {
  /usr/bin/python3 - "$1" "$2" <<'PY' || exit 1
import sys
import h5py
import numpy as np
with h5py.File(sys.argv[1], "w") as f:
    f.create_dataset("File Type", data=np.array([b"Orvid"], dtype="S6"))
    f.create_dataset("File Version", data=np.array([1.0], dtype="f4"))
    g = f.create_group("Bed/Hard")
    g.attrs["Grouptype"] = np.bytes_("DATASET SCALAR")
    g.attrs["TimeUnits"] = np.bytes_("Hours")
    v = float(sys.argv[2])
    g.create_dataset("Times", data=np.array([0.0], dtype="f8"))
    g.create_dataset("Values", data=np.full((1, 64 * 40), v, dtype="f4"))
    g.create_dataset("Mins", data=np.array([v], dtype="f4"))
    g.create_dataset("Maxs", data=np.array([v], dtype="f4"))
PY
}
sed_hard hard_up.h5 -10.0
sed_hard hard_down.h5 10.0
sed_on='CALC_SEDIMENT_TRANSPORT ON\nSEDIMENT_GRAIN_SIZE 0.2 mm\n'
warns hard_above "${sed_on}HARDBOTTOM_DATASET \"hard_up.h5\" Bed/Hard\n" \
  "WARNING: Hard bottom above the bed in 2560 of 2560 cells with a hard bottom: set to the bed" \
  "  Cells above the bed not named: 2555" \
  "  Cells whose bed is frozen (hard bottom at the bed, no erosion): 2560 of 2560" \
  "  The hard bottom is a depth below the datum, positive down like the grid's depths" \
  "  Card HARDBOTTOM_DATASET, line 6 of hard_above.zfcards" &&
  { [ "$(grep -c '^WARNING: Specified hard bottom above bed elevation' console.txt)" = 5 ] ||
    { echo "hard_above: not five cells named"; status=1; }; }
case_hour hard_below "${sed_on}HARDBOTTOM_DATASET \"hard_down.h5\" Bed/Hard\n"
case_zefrin hard_below.zfcards hard_below && ! grep -q "hard bottom above\|Hard bottom above" console.txt ||
  { echo "hard_below: warned of a hard bottom below the bed"; status=1; }

# A residual target no step can meet halves the step to a sixteenth and keeps it there: one warning names
# the residual reached, the target and its card, and every output time is still written.
mkdir inlet && cd inlet && cp "$examples/tidal_inlet/"* .
sed -e 's/^DURATION_RUN .*/DURATION_RUN 3.0 hrs/' -e 's/^END_PARAMETERS/PRESSURE_TARGET_RESIDUAL 1e-12\n&/' inlet.zfcards \
  > target.zfcards
case_zefrin target.zfcards target &&
  case_lines console.txt \
    "WARNING: Residual target not met at the shortest time step: the step stays at 18.75 s (300 s halved 4 times)" \
    "  Card: PRESSURE_TARGET_RESIDUAL, line 26 of target.zfcards" &&
  { [ "$(grep -c '^WARNING: Residual target not met' console.txt)" = 1 ] || { echo "target: not one warning"; status=1; }; } &&
  { /usr/bin/python3 -c 'import h5py, sys; t = h5py.File("target_wse.h5")["Simulation/Water_Elevation/Times"][...]; sys.exit(list(t) != [0, 1, 2, 3])' ||
    { echo "target: water-level times missing"; status=1; }; }
cd ..

# An ASCII dataset the program wrote is read back as the initial condition of a grid with inactive cells
# (the file holds the active cells; written in debug mode, the ghost cells after them): the rerun starts
# from the written levels exactly.
mkdir ascii && cd ascii
awk 'NR >= 2574 && NR <= 2583 { print "0"; next } { print }' "$examples/basin/basin.cart" > basin.cart
printf 'XYS 1 2\n0.0 15.0\n10.0 15.0\n' > speed.xys
printf 'XYS 1 2\n0.0 90.0\n10.0 90.0\n' > dir.xys
for mode in OFF ON; do
  printf 'ZEFRIN_VERSION 5.0\nGRID_FILE "basin.cart"\nHYDRO_TIMESTEP 600.0 sec\nDURATION_RUN 1.0 hrs\nDURATION_RAMP 0.5 hrs\nWIND_SPEED_CURVE speed.xys\nWIND_DIRECTION_CURVE dir.xys\nTIME_LIST_1 1 0 1 1 hrs\nWSE_OUT_TIMES_LIST 1\nGLOBAL_SUPER_FILES ON\nDEBUG_MODE %s\nEND_PARAMETERS\n' "$mode" > "first_$mode.zfcards"
  case_zefrin "first_$mode.zfcards" "first_$mode" || continue
  mv "first_${mode}_eta.dat" "ic_$mode.dat"
  sed -e "s/^ZEFRIN_VERSION.*/&\nINITIAL_CONDITION_FILE \"ic_$mode.dat\"/" -e 's/^DURATION_RUN.*/DURATION_RUN 2.0 hrs/' \
    -e 's/^TIME_LIST_1.*/TIME_LIST_1 1 0 2 1 hrs/' -e 's/^DEBUG_MODE.*/DEBUG_MODE OFF/' "first_$mode.zfcards" > "again_$mode.zfcards"
  case_zefrin "again_$mode.zfcards" "again_$mode" || continue
  /usr/bin/python3 - "ic_$mode.dat" "again_${mode}_eta.dat" <<'PY' || { echo "ascii $mode: the rerun did not start from the file"; status=1; }
import sys
def steps(name):
    out, cur = [], None
    for line in open(name):
        if line.startswith("TS"):
            cur = [float(line.split()[2])]
            out.append(cur)
        elif line.startswith("ENDDS"):
            cur = None
        elif cur is not None:
            cur.append(float(line.split()[0]))
    return out
last, first = steps(sys.argv[1])[-1], steps(sys.argv[2])[0]
n = len(first) - 1  # the active cells
ok = n == 2550 and len(last) - 1 >= n and last[0] == first[0] == 1.0 and last[1:n + 1] == first[1:]
sys.exit(0 if ok else 1)
PY
done
cd ..

# A rerun from an initial condition in a folder that holds the solution files of its first run continues
# them: their steps after its start are dropped (it says so) and written again, so the files hold each time
# once, with the new run's values, as a run in a fresh folder writes them.
mkdir rerun && cd rerun
cp "$examples/basin/basin.cart" .
printf 'XYS 1 2\n0.0 15.0\n10.0 15.0\n' > speed.xys
printf 'XYS 1 2\n0.0 90.0\n10.0 90.0\n' > dir.xys
printf 'ZEFRIN_VERSION 5.0\nGRID_FILE "basin.cart"\nHYDRO_TIMESTEP 600.0 sec\nDURATION_RUN 1.0 hrs\nDURATION_RAMP 0.5 hrs\nWIND_SPEED_CURVE speed.xys\nWIND_DIRECTION_CURVE dir.xys\nTIME_LIST_1 1 0 1 1 hrs\nWSE_OUT_TIMES_LIST 1\nHOT_START_TIME 1.0 hrs\nEND_PARAMETERS\n' > cold.zfcards
case_zefrin cold.zfcards cold
sed -e 's/^ZEFRIN_VERSION.*/&\nINITIAL_CONDITION_FILE "Hot_Start.h5"/' -e 's/^DURATION_RUN.*/DURATION_RUN 2.0 hrs/' \
  -e 's/^TIME_LIST_1.*/TIME_LIST_1 1 0 2 1 hrs/' -e '/^HOT_START_TIME/d' -e 's/^END_PARAMETERS/GLOBAL_SUPER_FILES ON\n&/' \
  cold.zfcards > again.zfcards
case_zefrin again.zfcards again
before="$(md5sum again_wse.h5)"
printf 'XYS 1 2\n0.0 25.0\n10.0 25.0\n' > speed.xys
case_zefrin again.zfcards again_windier &&
  case_lines console.txt "Continuing solution file again_wse.h5" "  1 step after 1 hrs dropped: this run writes it again" \
    "Continuing solution file again_eta.dat"
[ "$(md5sum again_wse.h5)" != "$before" ] || { echo "rerun: the solution file is unchanged"; status=1; }
mkdir fresh && cp basin.cart speed.xys dir.xys Hot_Start.h5 again.zfcards fresh/ && (cd fresh && "$zefrin" again.zfcards > console.txt 2>&1 <&-) ||
  { echo "rerun: the run in a fresh folder failed"; status=1; }
/usr/bin/python3 - <<'PY' || { echo "rerun: the files do not hold the new run once"; status=1; }
import sys
import h5py
import numpy as np
def wse(name):
    with h5py.File(name) as f:
        d = f["Simulation/Water_Elevation"]
        return d["Times"][...], d["Values"][...]
t, v = wse("again_wse.h5")
tf, vf = wse("fresh/again_wse.h5")
ascii_again, ascii_fresh = open("again_eta.dat").read(), open("fresh/again_eta.dat").read()
sup = open("again_sol.sup").read()
sys.exit(0 if list(t) == [1.0, 2.0] and np.array_equal(v, vf) and ascii_again == ascii_fresh and
         sup.count("again_eta.dat") == 1 else 1)
PY
cd ..

# A tide gate or weir whose sea or bay side is the grid's edge (or an inactive cell) would pass water
# through a wall: set-up stops naming it.
hour weir_edge "WEIR_BEGIN\n  NUMBER_WEIRS 1\n  NUM_CELL_WEIRS 1\n  CELLS 1\n  DISTRIBUTION_COEFFICIENT 1.0\n  ORIENTATION 3\n  TYPE 1\n  FLOW_COEFFICIENT 0.5 0.5\n  CREST_ELEVATION 0.0\n  METH 1\nWEIR_END\n" \
  "ERROR: Weir 1 has no active cell on its sea side" "  Cell: 1" "  Side code: 3"
case_end
