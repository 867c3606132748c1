#!/usr/bin/env bash
# Initial-condition files that cannot give a start (ORVID and ASCII, the super file among them), a hot-start
# interval of zero and an observation cell outside the active grid: each run stops with its exact error text
# and exit status 1.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
make="$here/../restart_seiche/make_inputs.py"
fail=0
# folder, card line replacing INITIAL_CONDITION_FILE, expected error lines...
expect() {
  local name="$1" dir="$work/$1" card="$2"; shift 2
  sed -i "s|^INITIAL_CONDITION_FILE .*|$card|" "$dir/seiche.zfcards"
  (cd "$dir" && "$zefrin" seiche.zfcards > console.txt 2>&1 <&-)
  local status=$?
  local ok=1
  [ "$status" -eq 1 ] || ok=0
  for line in "$@"; do grep -qxF -- "$line" "$dir/console.txt" || ok=0; done
  if [ "$ok" -eq 1 ]; then echo "$name: ok"; else echo "$name: FAILED (exit $status)"; cat "$dir/console.txt"; fail=1; fi
}
prepare() { mkdir -p "$work/$1" && (cd "$work/$1" && /usr/bin/python3 "$make" 1 first); }

# A hot-start file to cut in half.
prepare source
(cd "$work/source" && "$zefrin" seiche.zfcards > console.txt 2>&1 <&-) || { cat "$work/source/console.txt"; exit 1; }

prepare missing
expect missing "INITIAL_CONDITION_TIME 0.0" "ERROR: Unable to find Initial Condition File:" "Initial_Cond_File.h5"

prepare random
head -c 4096 /dev/urandom > "$work/random/random.h5"
expect random 'INITIAL_CONDITION_FILE "random.h5" Datasets/' "ERROR: Could not open initial condition file:" "random.h5"

prepare halved
size=$(stat -c %s "$work/source/Hot_Start.h5")
head -c $((size / 2)) "$work/source/Hot_Start.h5" > "$work/halved/half.h5"
expect halved 'INITIAL_CONDITION_FILE "half.h5" Datasets/' "ERROR: Could not open initial condition file:" "half.h5"

prepare wrong_size
sed -i 's/^ND 90$/ND 89/; s/^NC 90$/NC 89/' "$work/wrong_size/seiche_ic.dat"
sed -i '$d' "$work/wrong_size/seiche_ic.dat"; sed -i '$d' "$work/wrong_size/seiche_ic.dat"; echo ENDDS >> "$work/wrong_size/seiche_ic.dat"
expect wrong_size 'INITIAL_CONDITION_FILE "seiche_ic.dat"' "ERROR: Invalid initial conditions size" \
  "  Size of dataset does not match grid."

prepare zero_interval
expect zero_interval 'HOT_START_INTERVAL 0.0' "HOT_START_INTERVAL" "  Value must be an interval above 0 hrs" "  Line 7: HOT_START_INTERVAL 0.0"

prepare obs_cell
sed -i 's/^END_PARAMETERS/ELEV_OBS_CELLS_BEGIN\n  3\n  999\nELEV_OBS_CELLS_END\nEND_PARAMETERS/' "$work/obs_cell/seiche.zfcards"
expect obs_cell 'INITIAL_CONDITION_FILE "seiche_ic.dat"' "ERROR: Observation cell is not an active cell:" "999"

# The hot-start file of a 30 x 3 grid given to a 20 x 3 grid: its first 60 values would land on cells
# they do not belong to.
prepare other_grid
cp "$work/source/Hot_Start.h5" "$work/other_grid/ic.h5"
(cd "$work/other_grid" && /usr/bin/python3 -c "
import sys; sys.path.insert(0, '$here/../lib'); import caseinputs
caseinputs.write_cart('seiche.cart', 20, 3, 20.0, 20.0, lambda i, j: 4.0)")
expect other_grid 'INITIAL_CONDITION_FILE "ic.h5" Datasets/' "ERROR: Invalid initial conditions size" \
  "  Size of dataset does not match grid." "  Path: Datasets/Water_Elevation" "  Values: 90  Grid cells: 60"

# A path under which no water level lies: no start from still water at time 0.
prepare wrong_path
cp "$work/source/Hot_Start.h5" "$work/wrong_path/ic.h5"
expect wrong_path 'INITIAL_CONDITION_FILE "ic.h5" Nowhere/' "  Path: Nowhere/Water_Elevation"
grep -q "^ERROR: Unable to find initial water levels in: .*ic.h5$" "$work/wrong_path/console.txt" ||
  { echo "wrong_path: the file is not named"; fail=1; }

# Values that are not numbers, in the ORVID and in the ASCII file.
prepare nan_h5
cp "$work/source/Hot_Start.h5" "$work/nan_h5/ic.h5"
/usr/bin/python3 -c "
import h5py, math
with h5py.File('$work/nan_h5/ic.h5', 'r+') as f:
    f['Datasets/Water_Elevation/Values'][-1, 4] = math.nan" || fail=1
expect nan_h5 'INITIAL_CONDITION_FILE "ic.h5" Datasets/' \
  "ERROR: Dataset value is not a finite number: NaN" "   File: ic.h5" "   Path: Datasets/Water_Elevation" \
  "   Index: 5"

prepare nan_dat
sed -i '13s/.*/inf/' "$work/nan_dat/seiche_ic.dat"
expect nan_dat 'INITIAL_CONDITION_FILE "seiche_ic.dat"' "ERROR: Value is not a finite number in dataset:" \
  "Water_Elevation" "   at line 13" "  Value: inf"

# An ASCII initial condition that gives nothing to start from: the super file (it only lists its dataset
# files), a file of another kind (text, or an ORVID file named ".H5", which the extension sends to the ASCII
# reader), datasets that are neither levels nor currents, and a level without a time step. Each names the
# file and what it lacks; none starts from rest at time 0 under "Start Mode: HOT".
prepare super
printf 'SUPER\nSCAT2D\t"seiche.xy"\nDATA    "seiche_eta.dat"\nDATA    "seiche_vel.dat"\n' > "$work/super/seiche_sol.sup"
expect super 'INITIAL_CONDITION_FILE "seiche_sol.sup"' \
  "ERROR: Initial condition file is a super file, which holds no dataset: seiche_sol.sup" \
  "  It lists the dataset files seiche_eta.dat, seiche_vel.dat" \
  "  such as the super files' <case>_eta.dat and <case>_vel.dat, or both in one file:"
prepare text
printf 'levels of the seiche\n0.1 0.2 0.3\n' > "$work/text/notes.txt"
expect text 'INITIAL_CONDITION_FILE "notes.txt"' "ERROR: Initial condition file holds no ASCII dataset: notes.txt"
prepare upper_h5
cp "$work/source/Hot_Start.h5" "$work/upper_h5/ic.H5"
expect upper_h5 'INITIAL_CONDITION_FILE "ic.H5" Datasets/' "ERROR: Initial condition file holds no ASCII dataset: ic.H5"
prepare neither
sed -i 's/^NAME "Water_Elevation"/NAME "Depth"/' "$work/neither/seiche_ic.dat"
expect neither 'INITIAL_CONDITION_FILE "seiche_ic.dat"' \
  "ERROR: Initial condition file holds neither water levels nor currents: seiche_ic.dat" "  Its datasets: Depth"
prepare no_step
printf 'DATASET\nOBJTYPE "grid2d"\nBEGSCL\nND 90\nNC 90\nNAME "Water_Elevation"\nTIMEUNITS hours\nENDDS\n' \
  > "$work/no_step/seiche_ic.dat"
expect no_step 'INITIAL_CONDITION_FILE "seiche_ic.dat"' \
  "ERROR: Initial condition file holds no time step of its water levels: seiche_ic.dat" "  Dataset: Water_Elevation"
# Levels alone: the run starts from them, and says that the currents start as the set-up made them.
(cd "$work/source" && "$zefrin" seiche.zfcards > console.txt 2>&1 <&-) || { echo "levels alone: the run failed"; fail=1; }
grep -qxF "WARNING: Initial condition file holds no currents: seiche_ic.dat" "$work/source/console.txt" ||
  { echo "levels alone: no warning that the file holds no currents"; fail=1; }

exit $fail
