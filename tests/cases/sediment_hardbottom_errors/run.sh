#!/usr/bin/env bash
# A hard-bottom dataset that cannot serve stops at the sediment set-up with exit status 1 and the whole
# error block on the console and in the log: a path that is not in the file (the reader's message), and a
# hard bottom 950 m deep. The file is a minimal ORVID file made with h5py.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
cp "$examples/basin/basin.cart" .
/usr/bin/python3 - <<'PY' || exit 1
import h5py
import numpy as np
with h5py.File("hard.h5", "w") as f:
    f.create_dataset("File Type", data=np.array([b"Orvid"], dtype="S6"))
    f.create_dataset("File Version", data=np.array([1.0], dtype="f4"))
    g = f.create_group("Bed/Hard")
    g.attrs["Grouptype"] = np.bytes_("DATASET SCALAR")
    g.attrs["TimeUnits"] = np.bytes_("Hours")
    g.create_dataset("Times", data=np.array([0.0], dtype="f8"))
    g.create_dataset("Values", data=np.full((1, 64 * 40), 950.0, dtype="f4"))
    g.create_dataset("Mins", data=np.array([950.0], dtype="f4"))
    g.create_dataset("Maxs", data=np.array([950.0], dtype="f4"))
PY
on='CALC_SEDIMENT_TRANSPORT ON\nSEDIMENT_GRAIN_SIZE 0.2 mm\n'
case_hour deep "${on}HARDBOTTOM_DATASET \"hard.h5\" Bed/Hard\n"
case_error_block deep $'ERROR: Could not calculate hard bottom ID\n  Cell: 1\n  Hard bottom: -950\n  A hard bottom lies less than 900 m below the datum (-999 where there is none)\n  File: hard.h5\n  Path: Bed/Hard\n  At: card HARDBOTTOM_DATASET, line 6 of deep.zfcards'
case_hour missing "${on}HARDBOTTOM_DATASET \"hard.h5\" Bed/Rock\n"
case_fails missing.zfcards "ERROR: Could not open dataset from"
case_end
