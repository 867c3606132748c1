#!/usr/bin/env bash
# The tidal inlet example runs with its four-constituent string; after the ramp the level at the string's
# middle cell (no phase lag there) follows the constituent sum of the summary's speeds, amplitudes, phases,
# nodal factors and equilibrium arguments, counted from 1 January of the start year.
set -euo pipefail
zefrin="$1"; work="$2"
src="$(cd "$(dirname "$0")/../../../examples/tidal_inlet" && pwd)"
rm -rf "$work"; mkdir -p "$work"
cp "$src/inlet.cart" "$src/inlet.bid" "$src/inlet.zfcards" "$work/"
cd "$work"
"$zefrin" inlet.zfcards > console.txt 2>&1 <&-
for line in "    Tidal Boundary:             1" "      Incident Direction:       315.000 deg" "  END OF SIMULATION "; do
  grep -qxF -- "$line" console.txt || { echo "missing on the console: $line"; cat console.txt; exit 1; }
done
# Within 1 mm of the sum (measured 0.17 mm) from 3 h on; the summary rounds the factors to three decimals
# and the arguments to 0.01 degree, a few 1e-5 m.
/usr/bin/python3 - <<'PY'
import math
import re
import h5py
con = []
for line in open("console.txt"):
    m = re.match(r"\s+\d+  (\S+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)$", line)
    if m:
        con.append([float(x) for x in m.groups()[1:]])
assert len(con) == 4, con
hours_of_year = (31 + 29 + 14) * 24 + 6  # 2016-03-15 06:00
w = h5py.File("inlet_wse.h5", "r")["Simulation/Water_Elevation"]
t, v = w["Times"][:], w["Values"][:]
assert list(t) == [float(h) for h in range(13)], t
mid = 40 + 40 * 11 - 1  # column 40, row 12, 0-based grid-file index
for k in range(3, 13):
    s = sum(f * a * math.cos(math.radians(sp * (t[k] + hours_of_year) + vu - g)) for sp, a, g, f, vu in con)
    assert abs(v[k, mid] - s) < 1e-3, (t[k], v[k, mid], s)
PY
echo "tidal_inlet_run: ok"
