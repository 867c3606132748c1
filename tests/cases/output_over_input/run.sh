#!/usr/bin/env bash
# An output named after one of the run's inputs stops the run with exit status 1 before the input is
# touched: the log, the hot start and the wave model's result file; and outputs named after datasets that
# are read late in the set-up or not at all before the first output (a hard-bottom dataset, a rubble-mound
# dataset, a wave dataset), which a cold start's clean-up would otherwise delete.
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
case_end
