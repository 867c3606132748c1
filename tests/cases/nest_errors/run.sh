#!/usr/bin/env bash
# Nesting inputs that cannot give a run stop with exit status 1 and the error's text, on console and log:
# a missing parent control file or grid, parent and child projections that do not match, a solution file
# of an unknown kind, and a parent whose output ends before the child does. Inputs from examples/nested.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
src="$examples/nested"
utm='HORIZONTAL_PROJECTION_BEGIN\n  DATUM NAD83\n  SYSTEM UTM\n  ZONE 18\n  UNITS METERS\nHORIZONTAL_PROJECTION_END\n'
fail=0
# expect NAME "error line" [text of a further line]: runs child.zfcards of folder NAME. Lines are compared
# without trailing blanks; a further line needs only to hold its text.
expect() {
  local d="$work/$1"
  (cd "$d" && "$zefrin" child.zfcards > console.txt 2>&1 <&-)
  local status=$?
  if [ $status -ne 1 ]; then echo "$1: exit status $status"; tail -5 "$d/console.txt"; fail=1; return; fi
  for f in console.txt ZEFRIN_DIAG.txt; do sed 's/[[:space:]]*$//' "$d/$f" > "$d/$f.trim"; done
  grep -qxF -- "$2" "$d/console.txt.trim" && grep -qxF -- "$2" "$d/ZEFRIN_DIAG.txt.trim" ||
    { echo "$1: missing line: $2"; tail -8 "$d/console.txt"; fail=1; }
  for line in "${@:3}"; do
    grep -qF -- "$line" "$d/console.txt.trim" && grep -qF -- "$line" "$d/ZEFRIN_DIAG.txt.trim" ||
      { echo "$1: missing text: $line"; tail -8 "$d/console.txt"; fail=1; }
  done
}
case_dir() {
  local d="$work/$1"; mkdir -p "$d"; cp "$src"/*.py "$src/child.zfcards" "$d/"
  (cd "$d" && /usr/bin/python3 make_nested.py) || exit 1
}

case_dir control_missing
sed -i 's/CONTROL_FILE .*/GRID_FILE "parent_grid.h5"\n    CONTROL_FILE "gone.zfcards"/' "$work/control_missing/child.zfcards"
expect control_missing "ERROR: Could not find Parent Control File:" "gone.zfcards"

case_dir grid_missing
sed -i 's/parent_grid.h5/gone_grid.h5/' "$work/grid_missing/parent.zfcards"
sed -i 's/CONTROL_FILE .*/GRID_FILE "gone_grid.h5"\n    CONTROL_FILE "parent.zfcards"/' "$work/grid_missing/child.zfcards"
expect grid_missing "ERROR: Could not find Parent Grid File:" "gone_grid.h5"

case_dir parent_projected
printf "$utm" >> "$work/parent_projected/parent.zfcards"
expect parent_projected "ERROR: If the child ZEFRIN-Flow simulation has a local projection"

case_dir child_projected
sed -i "s/^END_PARAMETERS/$(printf "$utm" | sed 's/$/\\n/' | tr -d '\n')END_PARAMETERS/" "$work/child_projected/child.zfcards"
expect child_projected "ERROR: If the child ZEFRIN-Flow simulation does not have a local projection"

case_dir upper_h5
cp "$work/upper_h5/parent_sol.h5" "$work/upper_h5/parent_sol.H5"
echo 'GLOBAL_WATER_LEVEL_OUTPUT parent_sol.H5' >> "$work/upper_h5/parent.zfcards"
expect upper_h5 "ERROR: Format not understood for file:" "parent_sol.H5"

case_dir parent_ends
sed -i 's/^DURATION_RUN .*/DURATION_RUN                 30.0 hrs/' "$work/parent_ends/child.zfcards"
expect parent_ends "ERROR: Dataset not found:" "Water Elevation" "Simulation/Water_Elevation"

[ $fail -eq 0 ] && echo "nest_errors: ok"
exit $fail
