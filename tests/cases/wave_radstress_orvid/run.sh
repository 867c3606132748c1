#!/usr/bin/env bash
# The wave forcing in the ORVID file ("RadStress") is the forcing of the radiation-stress file turned from
# the grid's axes by the grid azimuth: a wind sea from a wind field file on a grid at azimuth 25 degrees,
# the wind blowing along the grid's y axis (so the march runs from the lower-right corner), once with
# ASCII output and once with ORVID output (named after the last file of the simulation file), read back
# by h5py. The ASCII run is repeated at four threads: the wind-field march, its frequencies side by side,
# gives the same bytes.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
fail() { echo "$1"; tail -n 40 console.txt 2>/dev/null; exit 1; }
/usr/bin/python3 - <<'PY' || fail "inputs"
ni, nj = 30, 40
with open("w.sim", "w") as f:
    f.write("ZEFRIN    0.0 0.0 25.0\nOPTS  w.opt\nDEP   w.dep\nSPEC  w.spc\nWAVE  field.wav\nRADS  rads.dat\n")
with open("w.opt", "w") as f:
    f.write("0 !iprp\n2 !ibre\n1 !irs\n0 !iwet\n0 !ibf\n0 !akap\n0 !isolv\n1 !iproc\n")
with open("w.dep", "w") as f:  # 8 m shoaling to 0.8 m along y, 20 m cells
    f.write(f"{ni} {nj} 20 20\n")
    for j in range(nj, 0, -1):
        f.write(" ".join([f"{8.0 - 0.18 * j:.2f}"] * ni) + "\n")
freqs = [0.1 + 0.02 * k for k in range(10)]
with open("w.spc", "w") as f:  # no incident waves; the wind towards 90 degrees
    f.write(f"{len(freqs)} 35\n" + " ".join(f"{v:.2f}" for v in freqs) + "\n1 15.0 90.0 0.2 0.0\n")
    for _ in freqs:
        f.write(" ".join(["0"] * 35) + "\n")
with open("wind.dat", "w") as f:  # the wind field: 15 m/s along y, turning a little across the grid
    f.write(f"{ni} {nj}\n1\n")
    for j in range(nj, 0, -1):
        f.write(" ".join(f"{0.1 * (i - 15):.1f} 15" for i in range(1, ni + 1)) + "\n")
PY
mkdir ascii orvid ascii4
for d in ascii orvid ascii4; do cp w.sim w.opt w.dep w.spc wind.dat $d/; done
printf '1 !iorvid\n' >> orvid/w.opt
sed -i 's/^1 !iproc/4 !iproc/' ascii4/w.opt
for d in ascii orvid ascii4; do
  (cd $d && "$zefrin" w.sim > console.txt 2>&1 <&-) || { cd $d; fail "$d run failed"; }
done
grep -qxF "*** Set Local Lower-Right Corner as Origin" ascii/console.txt || { cd ascii; fail "corner"; }
grep -qxF "Wind Index =           1" ascii/console.txt || { cd ascii; fail "wind field record"; }
grep -qxF "4 !iproc" ascii4/w.opt || fail "four threads"
for f in field.wav rads.dat; do cmp ascii/$f ascii4/$f || fail "$f differs between 1 and 4 threads"; done
/usr/bin/python3 - <<'PY' || fail "RadStress differs from the radiation-stress file"
import math
import h5py
lines = open("ascii/rads.dat").read().split("\n")
ni, nj = (int(v) for v in lines[0].split()[:2])
pairs = {}
for r, j in enumerate(range(nj, 0, -1)):
    vals = [float(v) for v in lines[2 + r].split()]
    assert len(vals) == 2 * ni, (j, len(vals))
    for i in range(1, ni + 1):
        pairs[(i, j)] = (vals[2 * i - 2], vals[2 * i - 1])
with h5py.File("orvid/rads_out.h5", "r") as f:
    v = f["Dataset/RadStress/Values"][:]
assert v.shape == (1, ni * nj, 2), v.shape
a = math.radians(25.0)
big = max(math.hypot(*p) for p in pairs.values())
assert big > 1e-5, big  # the wind sea does force
worst = 0.0
for (i, j), (sx, sy) in pairs.items():
    ox, oy = v[0][(j - 1) * ni + i - 1]
    ex, ey = math.cos(a) * sx - math.sin(a) * sy, math.sin(a) * sx + math.cos(a) * sy
    worst = max(worst, abs(ox - ex), abs(oy - ey))
# Both hold the same single-precision forcing; the turn in single precision differs by rounding only.
print(f"largest forcing {big:.3e}, largest difference {worst:.1e}")
assert worst <= 2e-7 * big, worst
PY
echo "wave_radstress_orvid: ok"
