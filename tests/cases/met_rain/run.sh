#!/usr/bin/env bash
# Constant rain on the closed basin of examples/wind, at 1 and 4 threads; check.py reads the ORVID water
# levels with h5py.
set -euo pipefail
zefrin="$1"; work="$2"
here="$(cd "$(dirname "$0")" && pwd)"
src="$(cd "$here/../../../examples/wind" && pwd)"
rm -rf "$work"; mkdir -p "$work"
for n in 1 4; do
  d="$work/t$n"; mkdir -p "$d"
  (cd "$d" && /usr/bin/python3 "$src/make_wind_grid.py" && /usr/bin/python3 "$here/make_inputs.py" "$n" &&
    "$zefrin" rain.zfcards > console.txt 2>&1 <&-) || { cat "$d/console.txt"; exit 1; }
done
cd "$work"
/usr/bin/python3 "$here/check.py" t1 t4
echo "met_rain: ok"
