#!/usr/bin/python3
"""Fails when a dataset of the run's ORVID output files holds a value that is not a finite number, or a
salinity (wet cells) outside the 0 to 30 ppt of the river and the sea. Argument: the run's name (its output
files are NAME_*.h5 in the current folder)."""
import glob
import sys

import h5py
import numpy as np


def main():
    name = sys.argv[1]
    files = sorted(glob.glob(f"{name}_*.h5"))
    bad = []
    for path in files:
        with h5py.File(path, "r") as f:
            def visit(key, obj, path=path):
                if isinstance(obj, h5py.Dataset) and obj.dtype.kind == "f" and not np.all(np.isfinite(obj[()])):
                    bad.append(f"{path}:{key}")
                elif key == "Simulation/Salinity/Values":
                    v = obj[()]
                    v = v[v != -999.0]
                    if v.size and not (v.min() >= -1e-4 and v.max() <= 30.0 + 1e-4):
                        bad.append(f"{path}:{key} from {v.min():.3f} to {v.max():.3f} ppt")
            f.visititems(visit)
    if not files or bad:
        print(f"{name}: no output files" if not files else f"{name}: values that are not numbers or out of range in " + ", ".join(bad))
        sys.exit(1)


if __name__ == "__main__":
    main()
