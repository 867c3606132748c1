"""Reads every dataset of every ORVID file in the folder given; prints "all readable" or what fails."""
import os
import sys

import h5py

folder = sys.argv[1]
bad = []
for name in sorted(os.listdir(folder)):
    if not name.endswith(".h5"):
        continue
    try:
        with h5py.File(os.path.join(folder, name), "r") as f:
            f.visititems(lambda n, o: o[()] if isinstance(o, h5py.Dataset) else None)
    except Exception as e:  # noqa: BLE001 - any failure to read is the finding
        bad.append(f"{name}: {e}")
print("\n".join(bad) if bad else "all readable")
