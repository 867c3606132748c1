#!/usr/bin/env bash
# An output named after one of the run's inputs stops the run with exit status 1 before the input is
# touched: the log, the hot start and the wave model's result file; outputs named after datasets that
# are read late in the set-up or not at all before the first output (a hard-bottom dataset, a rubble-mound
# dataset, a wave dataset), which a cold start's clean-up would otherwise delete; a restart's
# initial-condition file (by name, "./" or a link); a nested run's parent files and boundary-ID file; and an
# earlier result made read-only; the morphology file dredging writes, and names through a folder.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
cp "$examples/basin/basin.cart" .
unchanged() {  # label, file, checksum before
  [ "$(md5sum < "$2")" = "$3" ] || { echo "$1: $2 was changed"; status=1; }
}
grid_sum="$(md5sum < basin.cart)"

# The log named after the control file.
case_hour log "DIAGNOSTIC_FILE log.zfcards\n"
ctl_sum="$(md5sum < log.zfcards)"
case_fails log.zfcards "ERROR: Could not access output file" "log.zfcards"
unchanged log log.zfcards "$ctl_sum"

# The hot start named after the grid file.
case_hour hot "HOT_START_FILE basin.cart\nHOT_START_TIME 0.5 hrs\n"
case_fails hot.zfcards "ERROR: Could not access output file" "basin.cart"
unchanged hot basin.cart "$grid_sum"

# The wave model's result file named after its depth file.
printf 'ZEFRIN    0 0 0\nOPTS  w.opt\nDEP   w.dep\nSPEC  w.spc\nWAVE  w.dep\n' > w.sim
printf '0 !iprp\n' > w.opt
printf '3 2 10\n5 5 5\n5 5 5\n' > w.dep
printf '3 2\n0.08 0.1 0.12\n1 0 0 0.1 0\n0.1 0.1\n0.2 0.2\n0.1 0.1\n' > w.spc
dep_sum="$(md5sum < w.dep)"
case_fails w.sim "ERROR: Could not access output file" "w.dep"
unchanged wave w.dep "$dep_sum"

# A scalar dataset of the basin grid (64 x 40 cells), every value v: dataset FILE PATH V.
dataset() {
  /usr/bin/python3 - "$@" <<'PY' || exit 1
import sys
import h5py
import numpy as np
name, path, v = sys.argv[1], sys.argv[2], float(sys.argv[3])
with h5py.File(name, "w") as f:
    f.create_dataset("File Type", data=np.array([b"Orvid"], dtype="S6"))
    f.create_dataset("File Version", data=np.array([1.0], dtype="f4"))
    g = f.create_group(path)
    g.attrs["Grouptype"] = np.bytes_("DATASET SCALAR")
    g.attrs["TimeUnits"] = np.bytes_("Hours")
    g.create_dataset("Times", data=np.array([0.0], dtype="f8"))
    g.create_dataset("Values", data=np.full((1, 64 * 40), v, dtype="f4"))
    g.create_dataset("Mins", data=np.array([v], dtype="f4"))
    g.create_dataset("Maxs", data=np.array([v], dtype="f4"))
PY
}
wse_out='ZEFRIN_VERSION 5.0\nUSE_COMMON_SOLUTION_FILE OFF\nTIME_LIST_1 1 0.0 1.0 0.5\nWSE_OUT_TIMES_LIST 1\nWSE_OUT_FILE'

# The hot start named after the hard-bottom dataset.
dataset hard.h5 Bed/Hard 100.0
hard_sum="$(md5sum < hard.h5)"
case_hour hardbottom "HOT_START_FILE hard.h5\nHOT_START_TIME 0.5 hrs\nCALC_SEDIMENT_TRANSPORT ON\nSEDIMENT_GRAIN_SIZE 0.2 mm\nHARDBOTTOM_DATASET \"hard.h5\" Bed/Hard\n"
case_fails hardbottom.zfcards "ERROR: Could not access output file" "hard.h5"
unchanged hardbottom hard.h5 "$hard_sum"

# The water-level output named after the rubble-mound dataset (no mound cell in it).
dataset mound.h5 Structures/Mound 0.0
mound_sum="$(md5sum < mound.h5)"
case_hour rubble "${wse_out} mound.h5\nRUBBLE_MOUND_BEGIN\n  RUBBLE_MOUND_DATASET mound.h5 Structures/Mound\n  ROCK_DIAMETER_CONSTANT 0.5\n  STRUCTURE_POROSITY_CONSTANT 0.4\n  STRUCTURE_BASE_DEPTH_CONSTANT 1.0\n  FORCHHEIMER_COEFF_METHOD 1\nRUBBLE_MOUND_END\n"
case_fails rubble.zfcards "ERROR: Could not access output file" "mound.h5"
unchanged rubble mound.h5 "$mound_sum"

# The water-level output named after a wave dataset, which is read only at the wave start-up.
cp "$examples/coupled/beach.cart" "$examples/coupled/beach_datasets.h5" .
waves_sum="$(md5sum < beach_datasets.h5)"
{
  printf 'GRID_FILE "beach.cart"\nHYDRO_TIMESTEP 10.0 sec\nDURATION_RUN 0.1 hrs\n'
  printf "${wse_out} beach_datasets.h5\n"
  for d in Height Period Direction; do
    printf 'WAVE_%s_DATASET "beach_datasets.h5" "Waves/%s"\n' "$(echo "$d" | tr a-z A-Z)" "$d"
  done
  printf 'WAVE_DISS_DATASET "beach_datasets.h5" "Waves/Dissipation"\n'
  printf 'WAVE_RSTRESS_DATASET "beach_datasets.h5" "Waves/Forcing"\nEND_PARAMETERS\n'
} > wave.zfcards
case_fails wave.zfcards "ERROR: Could not access output file" "beach_datasets.h5"
unchanged wave beach_datasets.h5 "$waves_sum"

# ---- A restart never replaces its initial-condition file nor adds datasets to it: ic.h5 is the hot start
# of a first half hour.
case_hour first "HOT_START_TIME 0.5 hrs\nHOT_START_FILE ic.h5\n"
"$zefrin" first.zfcards > first.txt 2>&1 <&- || { echo "first run failed"; tail first.txt; status=1; }
ic_sum="$(md5sum < ic.h5)"
ln -sf ic.h5 link.h5
# The continued run's hot start due at 1 h, named like the file: as written, through "./" and a link.
for name in ic.h5 ./ic.h5 link.h5; do
  case_hour chain "INITIAL_CONDITION_FILE \"ic.h5\" Datasets/\nHOT_START_INTERVAL 0.5\nHOT_START_FILE \"$name\"\n"
  case_fails chain.zfcards "ERROR: Could not access output file" "$name" \
    "  It is the initial-condition file of the run, and the hot start at 1.0000 hrs would replace it"
  unchanged "chain $name" ic.h5 "$ic_sum"
done
# A solution file named like it would get a "Simulation" group.
for name in ic.h5 ./ic.h5 link.h5; do
  case_hour solution "INITIAL_CONDITION_FILE \"ic.h5\" Datasets/\n${wse_out} \"$name\"\n"
  case_fails solution.zfcards "ERROR: Could not access output file" "$name"
  unchanged "solution $name" ic.h5 "$ic_sum"
done

# ---- A nested run: the parent's solution and grid files and the child's boundary-ID file are inputs.
mkdir -p "$work/nested" && cd "$work/nested" && cp "$examples/nested"/* . || exit 1
parent_sums="$(md5sum parent_sol.h5 parent_grid.h5 parent.zfcards child.bid)"
sed 's/^END_PARAMETERS/WSE_OUT_FILE "parent_sol.h5"\nEND_PARAMETERS/' child.zfcards > sol.zfcards
case_fails sol.zfcards "ERROR: Could not access output file" "parent_sol.h5"
sed 's/^END_PARAMETERS/HOT_START_FILE ".\/parent_grid.h5"\nHOT_START_TIME 1.0 hrs\nEND_PARAMETERS/' child.zfcards > grid.zfcards
case_fails grid.zfcards "ERROR: Could not access output file" "./parent_grid.h5"
# The log named by a card before the boundary block: no line reaches the boundary-ID file.
sed 's/^GRID_FILE /DIAGNOSTIC_FILE "child.bid"\nGRID_FILE /' child.zfcards > log.zfcards
case_fails log.zfcards "ERROR: Could not access output file" "child.bid"
[ "$(md5sum parent_sol.h5 parent_grid.h5 parent.zfcards child.bid)" = "$parent_sums" ] ||
  { echo "nested: a file of the parent or the boundary-ID file was changed"; status=1; }

# ---- Every output of the run against every input, whichever card names it: the morphology file that
# dredging writes with the morphology group off, named like the dredging dataset (written into it before),
# and outputs named through a folder (relative to the control file's) like inputs named without one. The
# clash names both cards and their lines.
mkdir -p "$work/dredge" && cd "$work/dredge" && cp "$examples/dredge"/* . || exit 1
sums="$(md5sum dredge.h5 channel.cart)"
sed 's/^END_PARAMETERS/MORPH_OUT_FILE "dredge.h5"\nEND_PARAMETERS/' channel.zfcards > morph.zfcards
line="$(grep -n '^MORPH_OUT_FILE' morph.zfcards | cut -d: -f1)"
case_fails morph.zfcards "ERROR: Could not access output file" "dredge.h5" "  It is an input of the run: dredge.h5" \
  "  The output is named by MORPH_OUT_FILE, line $line of morph.zfcards" \
  "  The input is named by DEPTH_DATASET, line 24 of morph.zfcards"
mkdir -p sub && cp channel.cart sub/
sed 's/^GRID_FILE .*/GRID_FILE "sub\/channel.cart"/; s/^END_PARAMETERS/HOT_START_FILE "..\/dredge\/sub\/channel.cart"\nHOT_START_TIME 1.0 hrs\nEND_PARAMETERS/' \
  channel.zfcards > folders.zfcards
case_fails folders.zfcards "ERROR: Could not access output file" "../dredge/sub/channel.cart" \
  "  The input is named by GRID_FILE, line 7 of folders.zfcards"
[ "$(md5sum dredge.h5 channel.cart)" = "$sums" ] || { echo "dredge: an input was changed"; status=1; }
cmp -s channel.cart sub/channel.cart || { echo "dredge: sub/channel.cart was changed"; status=1; }

# ---- An earlier result made read-only is neither deleted nor written over, and a run that stops in its
# set-up leaves the others too.
mkdir -p "$work/readonly" && cd "$work/readonly" && cp "$examples/basin/basin.cart" .
case_hour ro "ZEFRIN_VERSION 5.0\nTIME_LIST_1 1 0.0 1.0 0.5\nWSE_OUT_TIMES_LIST 1\nVEL_OUT_TIMES_LIST 1\n"
"$zefrin" ro.zfcards > first.txt 2>&1 <&- || { echo "read-only: first run failed"; tail first.txt; status=1; }
chmod a-w ro_vel.h5
results="$(md5sum ro_wse.h5 ro_vel.h5)"
case_fails ro.zfcards "ERROR: Could not access output file" "ro_vel.h5" "  It is read-only: the run does not write over it"
[ "$(md5sum ro_wse.h5 ro_vel.h5)" = "$results" ] || { echo "read-only: an earlier result was changed"; status=1; }
case_end
