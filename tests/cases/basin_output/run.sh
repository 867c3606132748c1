#!/usr/bin/env bash
# Output of a still basin listed at 0, 1, 2 and 3 h, run at 1 and 4 threads, read by h5py, h5dump and
# Python readers of the ASCII and Tecplot files (check.py).
set -euo pipefail
zefrin="$1"; work="$2"
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$work"; mkdir -p "$work"
for n in 1 4; do
  mkdir -p "$work/t$n"
  (cd "$work/t$n" && /usr/bin/python3 "$here/make_inputs.py" "$n" && "$zefrin" case.zfcards > console.txt 2>&1 <&-) ||
    { cat "$work/t$n/console.txt"; exit 1; }
done
cd "$work"
/usr/bin/python3 "$here/check.py" t1 t4
echo "basin_output: ok"
