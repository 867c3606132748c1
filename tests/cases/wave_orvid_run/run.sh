#!/usr/bin/env bash
# The plane-beach example with ORVID output (iorvid 1): no wave field file, and "Dataset" in the ORVID
# file holds one step per spectrum (stamps 1 and 2) of heights, periods, directions and the wave vector,
# as h5dump and h5py read it; the heights are those of the ASCII run.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
cp "$examples/waves/"beach.* . || exit 1
printf '1 !iorvid\n' >> beach.opt
fail() { echo "$1"; tail -n 40 console.txt; exit 1; }
case_zefrin beach.sim beach.sim || case_end
[ -s beach_height.wav ] && fail "wave field file written with iorvid 1"
[ -f beach_height_out.h5 ] || fail "no ORVID file: $(ls)"
grep -qxF "BINARY FILE CREATED: beach_height_out.h5" console.txt || fail "no creation message"
h5dump -H beach_height_out.h5 > dump.txt 2>&1 || fail "h5dump cannot read the file"
for g in Wave Height Period Direction; do
  grep -q "GROUP \"$g\"" dump.txt || fail "h5dump: no group $g"
done
/usr/bin/python3 - <<'PY' || fail "h5py"
import h5py
with h5py.File("beach_height_out.h5", "r") as f:
    g = f["Dataset"]
    assert sorted(g.keys()) == ["Direction", "Height", "Period", "Wave"], list(g.keys())
    assert list(g["Height/Times"][:]) == [1.0, 2.0], g["Height/Times"][:]
    h = g["Height/Values"][:]
    assert h.shape == (2, 800), h.shape
    # First row of the grid: offshore 1.0 m, growing by shoaling.
    assert abs(h[0][0] - 1.0) < 0.002 and h[0][:16].max() > 1.05, h[0][:16]
    w = g["Wave/Values"][:]
    assert w.shape == (2, 800, 2), w.shape
PY
echo "wave_orvid_run: ok"
