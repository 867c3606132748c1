#!/usr/bin/env bash
# Wind set-up in the bundled closed basin (examples/wind), in the Eulerian and the Lagrangian frame, each at
# 1 and 4 threads; check.py reads the ORVID water levels with h5py.
set -euo pipefail
zefrin="$1"; work="$2"
here="$(cd "$(dirname "$0")" && pwd)"
src="$(cd "$here/../../../examples/wind" && pwd)"
rm -rf "$work"; mkdir -p "$work"
for frame in EULERIAN LAGRANGIAN; do
  for n in 1 4; do
    d="$work/$frame-t$n"; mkdir -p "$d"
    (cd "$d" && /usr/bin/python3 "$src/make_wind_grid.py" && /usr/bin/python3 "$here/make_inputs.py" "$src/wind.zfcards" "$frame" "$n" &&
      "$zefrin" wind.zfcards > console.txt 2>&1 <&-) || { cat "$d/console.txt"; exit 1; }
  done
done
cd "$work"
/usr/bin/python3 "$here/check.py" EULERIAN-t1 EULERIAN-t4 LAGRANGIAN-t1 LAGRANGIAN-t4
echo "met_wind_setup: ok"
