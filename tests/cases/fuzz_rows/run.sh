#!/usr/bin/env bash
# One-line changes to the inputs of the examples and cases, as scripts/fuzz makes them: each stops with exit
# status 1 and an error naming the card, the file, the line or the dataset it comes from, or, where the
# changed input is still valid, runs to its end. Each row is an example copied into a folder of its own,
# one edit, and the lines the console must show whole.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
cases="$here/.."

# seed NAME SOURCE: a fresh folder NAME, made current, holding examples/SOURCE or the inputs of the case
# tests/cases/SOURCE (made by its make_inputs.py for one thread).
seed() {
  cd "$work" && rm -rf "$1" && mkdir "$1" && cd "$1" || exit 1
  if [ -d "$examples/$2" ]; then
    cp "$examples/$2"/* . || exit 1
  else
    /usr/bin/python3 "$cases/$2/make_inputs.py" 1 > /dev/null || exit 1
  fi
}
# stops INPUT LINE...: INPUT stops within 120 s with exit status 1 and shows each LINE whole.
stops() {
  local input="$1" rc; shift
  timeout 120 "$zefrin" "$input" > out.txt 2>&1 <&-
  rc=$?
  if [ $rc -ne 1 ]; then echo "$(basename "$PWD"): exit status $rc, expected 1"; tail -n 20 out.txt; status=1; return; fi
  case_lines out.txt "$@"
}
# set_values H5 DATASET INDEX VALUE: one value of an ORVID dataset, or every value when INDEX is "all".
set_values() {
  /usr/bin/python3 - "$@" <<'PY' || exit 1
import sys
import h5py
with h5py.File(sys.argv[1], "r+") as f:
    d = f[sys.argv[2]]
    v = d[...]
    if sys.argv[3] == "all":
        v[...] = float(sys.argv[4])
    else:
        v.flat[int(sys.argv[3])] = float(sys.argv[4])
    d[...] = v
PY
}

# Card values and cards left out.
seed density met_inverse_barometer
/usr/bin/python3 "$examples/wind/make_wind_grid.py" > /dev/null || exit 1
sed -i 's/^WATER_DENSITY.*/WATER_DENSITY 1e-7/' barometer.zfcards
stops barometer.zfcards "WATER_DENSITY" "  Value must be a water density from 900 to 1300 kg/m^3" \
  "  Line 5: WATER_DENSITY 1e-7" "  File: barometer.zfcards"
seed grain explicit_estuary
sed -i '/^SEDIMENT_GRAIN_SIZE/d' explicit_estuary_watanabe.zfcards
stops explicit_estuary_watanabe.zfcards "ERROR: No sediment grain size specified" \
  "  Give SEDIMENT_GRAIN_SIZE, MULTIPLE_GRAIN_SIZES, a size class block or a D50 dataset" \
  "  File: explicit_estuary_watanabe.zfcards"
seed wind_speeds wind
sed -i '/^WIND_SPEED_CURVE/d' wind.zfcards
stops wind.zfcards "ERROR: Wind curve has no speeds: no file of wind speeds is named" \
  "  Give the speeds with the card WIND_SPEED_CURVE (or WIND_INPUT_CURVE)" "  File: wind.zfcards"
seed wind_kind wind
sed -i 's/^WIND_SPEED_CURVE.*/WIND_SPEED_CURVE speed.xyz/' wind.zfcards
stops wind.zfcards "ERROR: Wind curve file of an unknown kind: speed.xyz" \
  "  Card: WIND_SPEED_CURVE or WIND_INPUT_CURVE" "  File: wind.zfcards"
seed fractions sediment
sed -i '0,/^  FRACTIONS .*/s//  FRACTIONS 3 0.2 0.4 inf/' mixed.zfcards
stops mixed.zfcards "ERROR: Sediment size class fraction for bed layer 1 must be a finite number of 0 or more" \
  "  Size class: 3" "  Value: inf" "  Card: FRACTIONS, line 39" "  File: mixed.zfcards"

# Structure cells; a structure left out is a valid run.
seed culvert_cell salt_structures
sed -i 's/^CULVERT 1 112/CULVERT 1 -999/' salt.zfcards
stops salt.zfcards "ERROR: Could not read ZEFRIN-Flow Control file card:" "CULVERT" \
  "  Value 2 of the card (-999) must be a grid-file cell number of 1 or more" "  File: salt.zfcards"
seed weir_coefficient weir_drain
sed -i 's/^WEIR 1 1 35 1.0 3 1 0.5443/WEIR 1 1 35 1.0 3 1 -1/' drain.zfcards
stops drain.zfcards "ERROR: Could not read ZEFRIN-Flow Control file card:" "WEIR" \
  "  Value 7 of the card (-1) must be a discharge coefficient of 0 or more" "  File: drain.zfcards"
seed no_culvert salt_structures
sed -i '/^CULVERT/d' salt.zfcards
case_zefrin salt.zfcards no_culvert && case_lines console.txt "  END OF SIMULATION " && [ -s salt_sol.h5 ] ||
  { echo "no_culvert: no solution file"; ls; status=1; }

# Files the cards name.
seed parent_grid nested
sed -i 's/parent_grid.h5/parent_grid.h2147483648/' parent.zfcards
stops child.zfcards "ERROR: Could not find parent grid: parent_grid.h2147483648" "  Card: GRID_FILE, line 2" \
  "  File: parent.zfcards"
seed parent_control nested
sed -i 's/"parent.zfcards"/"parent.zfcards9"/' child.zfcards
stops child.zfcards "ERROR: Could not find Parent Control File:" "parent.zfcards9" \
  "  Card: GRID_FILE or CONTROL_FILE of the PARENT_BEGIN block in child.zfcards"

# Grid files: a telescoping cell whose size does not fit its neighbours, a line out of place.
seed tel_size telescoping
awk 'NR == 20 { $4 = "99999999999" } { print }' bay.tel > t && mv t bay.tel
stops bay.zfcards "ERROR: Problem reading telescoping file" "  in file: bay.tel" "   at line 20" "  Cell: 18" \
  "  Its east neighbor 19 (line 21) does not touch it: centres 40 apart, half their sizes add up to 5e+10"
seed tel_swap telescoping
awk 'NR == 20 { l = $0; next } NR == 21 { print; print l; next } { print }' bay.tel > t && mv t bay.tel
stops bay.zfcards "ERROR: Problem reading telescoping file" "  in file: bay.tel" "   at line 20"

seed cart_depth sediment
sed -i '63s/.*/1e30/' channel.cart
stops channel.zfcards "ERROR: Problem reading water depths" "  in file: channel.cart" "   at line 63" \
  "  Depths must lie within 100000 m: 1e30"
seed tel_nan telescoping
awk 'NR == 5 { $14 = "nan" } { print }' bay.tel > t && mv t bay.tel
stops bay.zfcards "ERROR: Problem reading telescoping file" "   at line 5" "  Cell: 3" "  Not a finite number: nan"

# Wave model inputs: values that are not finite numbers.
seed wave_depth waves
awk 'NR == 3 { print "nan nan" } { print }' beach.dep > t && mv t beach.dep
stops beach.sim "ERROR: Wave input value is not a finite number: depth row j = 19" "  Value: nan" \
  "  File: beach.dep, line 3"
seed wave_spectrum waves
awk 'NR == 5 { $3 = "nan" } { print }' beach.spc > t && mv t beach.spc
stops beach.sim "ERROR: Wave input value is not a finite number: spectral density (frequency 2, direction 3)" \
  "  File: beach.spc, line 5"

seed wave_option waves
echo 'nan !bf' >> beach.opt
stops beach.sim "ERROR: Wave input value is not a finite number: bf" "  File: beach.opt, line 6"
seed wave_origin waves
sed -i '1s/0\.0/nan/' beach.sim
stops beach.sim "ERROR: Wave input value is not a finite number: grid origin x" "  File: beach.sim, line 1"

# Output times that are not numbers.
seed time_list basin
sed -i 's/^TIME_LIST_1 .*/TIME_LIST_1 1 0 nan 0.5/' basin.zfcards
stops basin.zfcards "  Value must be finite numbers: the start, end and increment of each row" \
  "  File: basin.zfcards"

# Sediment datasets: a hard bottom no bed can reach, percentile diameters that are no grain size.
seed hard_bottom sediment
set_values hard.h5 Channel/Hard_Bottom/Values all 1e30
stops channel.zfcards "ERROR: Could not calculate hard bottom ID" "  File: hard.h5" "  Path: Channel/Hard_Bottom"
seed percentiles sediment
/usr/bin/python3 - <<'PY' || exit 1
import h5py
with h5py.File("hard.h5", "r") as src, h5py.File("pct.h5", "w") as f:
    for k in ("File Type", "File Version"):
        src.copy(k, f)
    for p, v in (("D16", 0.1), ("D50", 0.2), ("D84", 0.4)):
        src.copy("Channel/Hard_Bottom", f, name="Bed/" + p)
        for d in ("Values", "Maxs", "Mins"):
            f["Bed/" + p + "/" + d][...] = v
PY
sed -e 's|^SEDIMENT_GRAIN_SIZE.*|SEDIMENT_SIZE_CLASS_NUMBER 3\nBED_COMPOSITION_INPUT D16_D50_D84|' \
  -e 's|^HARDBOTTOM_DATASET.*|D16_DATASET "pct.h5" "Bed/D16"\nD50_DATASET "pct.h5" "Bed/D50"\nD84_DATASET "pct.h5" "Bed/D84"|' \
  channel.zfcards > pct.zfcards
cp pct.h5 good.h5
for row in "D84 all -1 -1" "D16 0 2147483647 2147483648"; do
  set -- $row
  cp good.h5 pct.h5 && set_values pct.h5 "Bed/$1/Values" "$2" "$3"
  stops pct.zfcards "ERROR: Percentile diameter is not a grain size: $4 mm" "  Cell: 1" \
    "  Values must be above 0 and at most 1000 mm" "       File: pct.h5" "       Path: Bed/$1"
done

# Boundary series: a value that is not a finite number, or one beyond what any water takes, stops naming the
# dataset; so does an empty output file name, a version that is no number, a culvert loss below zero, a mesh
# cell whose sides cross and a wind no storm reaches.
seed level_nan salinity_beach
set_values beach_bid.h5 Sea/WaterLevel 3 nan
stops beach.zfcards "ERROR: Invalid boundary series: WaterLevel at index 4 is not a finite number: nan" \
  "  File: beach_bid.h5" "  Path: Sea"
seed river_flow salt_estuary
set_values salt_bid.h5 River/Flow all 2147483647
stops salt_estuary.zfcards "ERROR: Invalid boundary series: Flow at index 1 is beyond +/-1e+08 m^3/s: 2.14748e+09" \
  "  File: salt_bid.h5" "  Path: River"
seed sea_temperature salt_estuary
set_values salt_bid.h5 Sea/Temperature 0 99999999999
stops salt_estuary.zfcards "ERROR: Invalid boundary series: Temperature is above 100 C at index 1: 1e+11" \
  "  File: salt_bid.h5" "  Path: Sea"
seed output_name basin
sed -i 's/^END_PARAMETERS/WSE_OUT_FILE ""\n&/' basin.zfcards
stops basin.zfcards "WSE_OUT_FILE" "  Value must be a file name" "  Line 16: WSE_OUT_FILE \"\"" "  File: basin.zfcards"
seed version basin
sed -i 's/^ZEFRIN_VERSION.*/ZEFRIN_VERSION nan/' basin.zfcards
stops basin.zfcards "ZEFRIN_VERSION" "  Value must be a number" "  Line 3: ZEFRIN_VERSION nan" "  File: basin.zfcards"
seed culvert_loss salinity_culvert
sed -i 's/^\(CULVERT 1 .* 0\.5 0\.5 0\.5 \)0\.5 /\1-999 /' culvert.zfcards
stops culvert.zfcards "ERROR: Could not read ZEFRIN-Flow Control file card:" "CULVERT" \
  "  Value 14 of the card (-999) must be a loss coefficient of 0 or more" "  File: culvert.zfcards"
seed mesh_node mesh
sed -i '69s/50\.000/-1/' channel.2dm
stops channel.zfcards "ERROR: Mesh cell whose sides cross" "  Cell: 28" "  in file: channel.2dm"
seed wind_speed wind
/usr/bin/python3 make_wind_grid.py > /dev/null || exit 1
sed -i '2s/10\.0/2147483648/' speed.xys
stops wind.zfcards "ERROR: Wind curve speed beyond 200 m/s (at 10 m) at point 1: 2.14748e+09" "  Curve file: speed.xys" \
  "  Card: WIND_SPEED_CURVE" "  File: wind.zfcards"
seed block_level rubble_channel
sed -i '16s/WSE_VALUE .*/WSE_VALUE 2147483647/' channel.zfcards
stops channel.zfcards "WSE_VALUE" "  Value must be a water level within +/-100000 m" "  Line 16:     WSE_VALUE 2147483647" \
  "  File: channel.zfcards"
seed start_current wetdry_bowl
set_values ic.h5 Datasets/u/Values all 2147483647
stops bowl.zfcards "ERROR: Initial current velocity (x) is beyond +/-1000 m/s at cell 1: 2.14748e+09" "  File: ic.h5" \
  "  Path: Datasets/u"
# A grid cell made inactive under a dredging placement area: the area's dataset is named.
seed dredge_cell explicit_dredge_clock
sed -i '190s/.*/-999/' basin.cart
stops dredge.zfcards "ERROR: Dredging area cell not an active cell of the grid: 57" "  File: areas.h5" "  Path: Place/Site"

case_end
