#!/usr/bin/env bash
# Field-file input faults stop the run with exit status 1 and their own text on the console and in the log.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
src="$examples/wind"
cp "$src/wind.cart" .
base='GRID_FILE "wind.cart"
HYDRO_TIMESTEP 60 sec
DURATION_RUN 1 hrs'
grid='WIND_GRID_PARAMETERS 2 2 1000 -1000 2000 12000'
# 2 x 2 records of x, y, pressure.
printf '5 0 101000\n5 0 101000\n5 0 101000\n5 0 101000\n' > good.txt
printf '5 0 101000\n5 calm 101000\n' > bad.txt
printf 'Oceanweather WIN file of one line\n' > short.win
printf '0 0\n10000 0\nx 0\n0 500\n' > bad.xy

check() {  # name, expected text, control-file lines
  local name="$1" text="$2"; shift 2
  printf '%s\n' "$base" "$@" END_PARAMETERS > "$name.zfcards"
  rm -f ZEFRIN_DIAG.txt
  "$zefrin" "$name.zfcards" > "$name.txt" 2>&1 <&-
  local status=$?
  [ $status -eq 1 ] || { echo "$name: exit status $status"; cat "$name.txt"; exit 1; }
  grep -qF -- "ERROR: $text" "$name.txt" || { echo "$name: no '$text' on the console"; cat "$name.txt"; exit 1; }
  grep -qF -- "ERROR: $text" ZEFRIN_DIAG.txt || { echo "$name: no '$text' in the log"; exit 1; }
}
check single "Invalid format for Meteorologic Single File" "WIND_PRESSURE_SINGLE_FILE bad.txt" "WIND_TIME_INCREMENT 1 hrs" "$grid"
printf '5 0 101000\n5 inf 101000\n5 0 101000\n5 0 101000\n' > inf.txt
check single_inf "Value is not a finite number in Meteorologic Single File" "WIND_PRESSURE_SINGLE_FILE inf.txt" \
  "WIND_TIME_INCREMENT 1 hrs" "$grid"
grep -qxF "   at line 2" single_inf.txt && grep -qxF "  Value: inf" single_inf.txt ||
  { echo "single_inf: line and value not named"; cat single_inf.txt; exit 1; }
check owi "Problem reading wind grid from Oceanweather file" "OCEANWEATHER_WIND_FILE short.win"
check missing "Could not find wind/pressure file: " "WIND_PRESSURE_SINGLE_FILE none.txt" "WIND_TIME_INCREMENT 1 hrs" "$grid"
check size "Must specify wind grid size" "WIND_PRESSURE_SINGLE_FILE good.txt" "WIND_TIME_INCREMENT 1 hrs"
grep -qF "  File: " size.txt || { echo "size: file not named"; cat size.txt; exit 1; }
# A grid size the file cannot hold stops before it is allocated, naming card, line and file.
check huge "Wind grid is larger than the wind file holds" "WIND_PRESSURE_SINGLE_FILE good.txt" \
  "WIND_TIME_INCREMENT 1 hrs" "WIND_GRID_PARAMETERS 2147483647 2 1000 -1000 2000 12000"
grep -qxF "  Card: WIND_GRID_PARAMETERS  Line 6" huge.txt && grep -qF "good.txt" huge.txt ||
  { echo "huge: card, line and file not named"; cat huge.txt; exit 1; }
check increment "Wind time increment must be positive for file: " "WIND_PRESSURE_SINGLE_FILE good.txt" "$grid"
check coords "Problem reading wind location/coordinate file: " "WIND_PRESSURE_SINGLE_FILE good.txt" \
  "WIND_TIME_INCREMENT 1 hrs" "$grid" "WIND_PRESSURE_XY_FILE bad.xy"
grep -qF "bad.xy" coords.txt && grep -qF "at line 3" coords.txt || { echo "coords: file and line not named"; cat coords.txt; exit 1; }
echo "met_errors: ok"
