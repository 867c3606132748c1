"""Reads an ORVID file written by test_orvid_external with h5py and checks its layout and contents.

Usage: check_orvid_file.py FILE N STEPS
Data written by the test: time of step s (1-based) is 0.5 s hours; scalar value i (0-based) of step s is
10 s + 0.5 i, except value 2, which is the null value -999; vector value i of step s is (s + i, -0.25 i).
Prints one line per failed check and a closing count; exits 1 when any check failed.
"""
import sys

import h5py
import numpy as np

path, n, steps = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
passed = 0
failed = 0


def check(ok, what):
    global passed, failed
    if ok:
        passed += 1
    else:
        failed += 1
        print("FAILED:", what)


def text(value):
    if isinstance(value, np.ndarray):
        value = value.reshape(-1)[0]
    if isinstance(value, bytes):
        value = value.decode()
    return str(value)


def scalar(value):
    return np.asarray(value).reshape(-1)[0]


with h5py.File(path, "r") as f:
    check(text(f["File Type"][()]) == "Orvid", "root File Type")
    check(f["File Type"].dtype.kind == "S" and f["File Type"].dtype.itemsize == 6, "File Type is a 6-byte string")
    check(f["File Version"].dtype == np.float32 and f["File Version"].shape == (1,), "File Version float32 (1,)")
    check(scalar(f["File Version"][()]) == np.float32(2.1), "File Version 2.1")
    check(text(f["Results"].attrs["Grouptype"]) == "Generic", "Results is Generic")

    times = 0.5 * np.arange(1, steps + 1)
    idx = np.arange(n)
    for name, kind in (("wse", "DATASET SCALAR"), ("vel", "DATASET VECTOR")):
        g = f["Results/" + name]
        check(text(g.attrs["Grouptype"]) == kind, name + " Grouptype")
        check(text(g.attrs["TimeUnits"]) == "Hours", name + " TimeUnits")
        check(scalar(g.attrs["DatasetCompression"]) == 1, name + " DatasetCompression")
        check(scalar(g.attrs["Data Type"]) == 0, name + " Data Type")
        check(abs(scalar(g.attrs["Reftime"]) - 2451545.0) < 1e-9, name + " Reftime")
        t = g["Times"]
        check(t.dtype == np.float64 and t.shape == (steps,), name + " Times type and shape")
        check(t.chunks == (10,) and t.maxshape == (None,), name + " Times chunks and maximum")
        check(np.array_equal(t[()], times), name + " Times values")
        check(g["Values"].compression == "gzip" and g["Values"].compression_opts == 1, name + " deflate level 1")
        check(scalar(g["PROPERTIES/nullvalue"][()]) == np.float32(-999.0), name + " nullvalue")
        check(g["PROPERTIES/nullvalue"].dtype == np.float32, name + " nullvalue float32")
        for m in ("Mins", "Maxs"):
            check(g[m].dtype == np.float32 and g[m].shape == (steps,) and g[m].chunks == (10,), name + " " + m)

    w = f["Results/wse"]
    v = w["Values"]
    check(v.dtype == np.float32 and v.shape == (steps, n), "wse Values shape")
    check(v.chunks == (1, n) and v.maxshape == (None, n), "wse Values chunks and maximum")
    for s in range(1, steps + 1):
        expect = (10.0 * s + 0.5 * idx).astype(np.float32)
        expect[2] = -999.0
        check(np.array_equal(v[s - 1], expect), "wse values of step %d" % s)
        live = np.delete(expect, 2)
        check(w["Mins"][s - 1] == live.min(), "wse minimum of step %d skips the null value" % s)
        check(w["Maxs"][s - 1] == live.max(), "wse maximum of step %d" % s)

    u = f["Results/vel"]
    v = u["Values"]
    check(v.dtype == np.float32 and v.shape == (steps, n, 2), "vel Values shape")
    check(v.chunks == (1, n, 2) and v.maxshape == (None, n, 2), "vel Values chunks and maximum")
    check(scalar(u.attrs["LocalCoords"]) == 1, "vel LocalCoords")
    for s in range(1, steps + 1):
        expect = np.stack([s + idx, -0.25 * idx], axis=1).astype(np.float32)
        check(np.array_equal(v[s - 1], expect), "vel values of step %d" % s)
        mag = np.sqrt((expect.astype(np.float64) ** 2).sum(axis=1))
        check(abs(u["Mins"][s - 1] - mag.min()) <= 1e-6 * mag.max(), "vel minimum of step %d" % s)
        check(abs(u["Maxs"][s - 1] - mag.max()) <= 1e-6 * mag.max(), "vel maximum of step %d" % s)

print("%d passed, %d failed" % (passed, failed))
sys.exit(1 if failed else 0)
