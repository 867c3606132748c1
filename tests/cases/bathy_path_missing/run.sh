#!/usr/bin/env bash
# A bathymetry update dataset path that is not in its file stops the run with exit status 1, naming the
# path and the file. The file is a minimal ORVID file made with h5py.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
src="$examples/basin"
cp "$src/basin.cart" "$work/"
/usr/bin/python3 - <<'PY' || exit 1
import h5py
import numpy as np
with h5py.File("bed.h5", "w") as f:
    f.create_dataset("File Type", data=np.array([b"Orvid"], dtype="S6"))
    f.create_dataset("File Version", data=np.array([1.0], dtype="f4"))
    f.create_group("Bed")
PY
printf 'GRID_FILE "basin.cart"\nBATHYMETRY_UPDATE_DATASET "bed.h5" "Bed/Depth"\nEND_PARAMETERS\n' > case.zfcards
"$zefrin" case.zfcards > console.txt 2>&1 <&-
status=$?
[ $status -eq 1 ] || { echo "exit status $status"; cat console.txt; exit 1; }
grep -qxF "ERROR: Could not read bathymetry dataset: Bed/Depth" console.txt &&
  grep -qx "  File: .*bed.h5" console.txt || { cat console.txt; exit 1; }
grep -qxF "ERROR: Could not read bathymetry dataset: Bed/Depth" ZEFRIN_DIAG.txt || { echo "error not in the log"; exit 1; }
echo "bathy_path_missing: ok"
