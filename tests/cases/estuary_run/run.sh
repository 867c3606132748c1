#!/usr/bin/env bash
# The estuary example runs with its river and sea strings; after the ramp the level at the mouth follows
# the sea series.
set -euo pipefail
zefrin="$1"; work="$2"
src="$(cd "$(dirname "$0")/../../../examples/estuary" && pwd)"
rm -rf "$work"; mkdir -p "$work"
cp "$src/estuary.cart" "$src/estuary.bid" "$src/river.xys" "$src/sea.xys" "$src/estuary.zfcards" "$work/"
cd "$work"
"$zefrin" estuary.zfcards > console.txt 2>&1 <&-
for line in "    Flux Boundary:               1" "    Single Water Level Boundary:  1" "  END OF SIMULATION "; do
  grep -qxF -- "$line" console.txt || { echo "missing on the console: $line"; cat console.txt; exit 1; }
done
# The mouth cell lies 100 m inside the open face: within 1 mm of the series (measured 0.44 mm) from 3 h on.
/usr/bin/python3 - <<'PY'
import math
import h5py
w = h5py.File("estuary_wse.h5", "r")["Simulation/Water_Elevation"]
t, v = w["Times"][:], w["Values"][:]
assert list(t) == [float(h) for h in range(25)], t
for k in range(3, 25):
    sea = 0.5 * math.cos(2.0 * math.pi * t[k] / 12.42)
    assert abs(v[k, 59] - sea) < 1e-3, (t[k], v[k, 59], sea)
PY
echo "estuary_run: ok"
