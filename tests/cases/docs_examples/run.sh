#!/usr/bin/env bash
# The examples of docs/INPUTS.md run as the page gives them, and the recipe of docs/OUTPUTS.md reads their
# results and draws its maps and series: neither page can drift from what the program reads and writes.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
docs="$here/../../../docs"
runs=$(/usr/bin/python3 "$here/extract.py" "$docs/INPUTS.md" "$work") || { echo "INPUTS.md: examples not written"; exit 1; }
# The tide and heat examples share the small Cartesian case's grid and strings.
for d in tide heat; do cp "$work/cart/tiny.cart" "$work/cart/tiny.bid" "$work/$d/"; done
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
print("hard bottom and wave orientation as the page says")
PY
# The recipe: its blocks in the folder of the small cases, then what it drew.
/usr/bin/python3 "$here/extract.py" "$docs/OUTPUTS.md" "$work" > /dev/null || { echo "OUTPUTS.md: the recipe failed"; status=1; }
for png in cart/map.png cart/series.png tel/map.png tel/series.png mesh/map.png mesh/series.png; do
  [ -s "$png" ] || { echo "OUTPUTS.md: the recipe drew no $png"; status=1; }
done
case_end
