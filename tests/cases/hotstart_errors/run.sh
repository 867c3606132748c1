#!/usr/bin/env bash
# Initial-condition files that cannot give a start, a hot-start interval of zero and an observation cell
# outside the active grid: each run stops with its exact error text and exit status 1.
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
expect zero_interval 'HOT_START_INTERVAL 0.0' "ERROR: HOT_START_INTERVAL must be greater than zero" "  Value:     0.0000"

prepare obs_cell
sed -i 's/^END_PARAMETERS/ELEV_OBS_CELLS_BEGIN\n  3\n  999\nELEV_OBS_CELLS_END\nEND_PARAMETERS/' "$work/obs_cell/seiche.zfcards"
expect obs_cell 'INITIAL_CONDITION_FILE "seiche_ic.dat"' "ERROR: Observation cell is not an active cell:" "999"

exit $fail
