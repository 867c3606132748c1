#!/usr/bin/env bash
# The examples of docs/INPUTS.md run as the page gives them (each to its end, with what the page says of it
# checked below), and the recipe of docs/OUTPUTS.md reads their results and draws its maps and series:
# neither page can drift from what the program reads and writes.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
docs="$here/../../../docs"
runs=$(/usr/bin/python3 "$here/extract.py" "$docs/INPUTS.md" "$work") || { echo "INPUTS.md: examples not written"; exit 1; }
# The tide, heat and weather examples share the small Cartesian case's grid and strings.
for d in tide heat met; do cp "$work/cart/tiny.cart" "$work/cart/tiny.bid" "$work/$d/"; done
for r in $runs; do
  cd "$work/$(dirname "$r")"
  case_zefrin "$(basename "$r")" "INPUTS.md $r" || continue
  if [[ "$r" != *.sim ]]; then
    grep -qF "END OF SIMULATION" console.txt || { echo "INPUTS.md $r: no end of simulation"; status=1; }
  fi
  mv console.txt "console_$(basename "$r").txt"
done
cd "$work"
# What the page says the examples do.
/usr/bin/python3 - <<'PY' || status=1
import h5py
import numpy as np
# The hard bottom, a depth 1 m below the bed of columns 3 and 4, holds the bed there.
hard = h5py.File("orvid/tiny_hard.h5", "r")["Channel/Hard_Bottom/Values"][0]
depth = h5py.File("orvid/tiny_sed_morph.h5", "r")["Simulation/Depth/Values"][:]
held = hard > 0
assert np.all(depth[:, held] <= hard[held] + 1e-4), (depth[:, held], hard[held])
# The wave field file: a block of heights, the top row first; the spectrum's 0.5 m arrives at the
# offshore column i = 1 and the land columns at the far end stay calm.
words = open("wave/tiny_height.wav").read().split()
ni, nj = int(words[0]), int(words[1])
h = np.array(words[4:4 + ni * nj], dtype=float).reshape(nj, ni)
assert abs(h[:, 0] - 0.5).max() < 0.01 and h[:, -1].max() == 0.0, h
# The ORVID boundary-ID file's strings and series give the small case's forcing: the same levels.
cart = h5py.File("cart/tiny_wse.h5", "r")["Simulation/Water_Elevation/Values"][:5]
orvid = h5py.File("orvid/tiny_wse.h5", "r")["Simulation/Water_Elevation"]
assert np.abs(cart - orvid["Values"][:5]).max() < 1e-6, (cart, orvid["Values"][:5])
# The nested child's west string (x = 275 m) takes the parent's level between its cells 3 and 4 (x = 250
# and 350 m) at 0.5 h.
child = h5py.File("orvid/child_wse.h5", "r")["Simulation/Water_Elevation"]
c = list(np.round(child["Times"][:], 4)).index(0.5)
p = list(np.round(orvid["Times"][:], 4)).index(0.5)
lo, hi = sorted(orvid["Values"][p, 2:4])
west = child["Values"][c, [0, 6, 12]]
assert np.all((west >= lo - 1e-4) & (west <= hi + 1e-4)), (west, lo, hi)
# The two stations' winds, weighted by the inverse distance to each cell centre.
mag = h5py.File("met/stations_met.h5", "r")["Simulation/Wind_Magnitude/Values"][-1]
xc, yc = np.tile(np.arange(6) * 100.0 + 50.0, 3), np.repeat(np.arange(3) * 100.0 + 50.0, 6)
w1, w2 = 1 / np.hypot(xc - 0.0, yc - 150.0), 1 / np.hypot(xc - 600.0, yc - 150.0)
assert np.abs(mag[:18] - (8.0 * w1 + 4.0 * w2) / (w1 + w2)).max() < 0.01, mag
# The field file's pressure: 500 m from cell 1 to cell 6 at 1 Pa per 300 m.
pres = h5py.File("met/field_met.h5", "r")["Simulation/Atm_Pressure/Values"][-1]
assert abs(pres[0] - pres[5] - 500.0 / 300.0) < 0.05, pres[:6]
# Behind the breakwater (i = 13 to 15, j = 4 and 5) the waves are lower than in the open run.
words = open("wave/tiny_struc.wav").read().split()
hs = np.array(words[4:4 + ni * nj], dtype=float).reshape(nj, ni)
behind = (slice(nj - 5, nj - 3), slice(12, 15))
assert np.all(hs[behind] < h[behind] - 0.05), (hs[behind], h[behind])
print("hard bottom, wave orientation, boundary-ID series, nesting, stations, field and breakwater as the page says")
PY
# The recipe: its blocks in the folder of the small cases, then what it drew.
/usr/bin/python3 "$here/extract.py" "$docs/OUTPUTS.md" "$work" > /dev/null || { echo "OUTPUTS.md: the recipe failed"; status=1; }
for png in cart/map.png cart/series.png tel/map.png tel/series.png mesh/map.png mesh/series.png; do
  [ -s "$png" ] || { echo "OUTPUTS.md: the recipe drew no $png"; status=1; }
done
case_end
