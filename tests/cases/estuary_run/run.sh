#!/usr/bin/env bash
# The estuary example runs with its river and sea strings at 1 and 4 threads; after the ramp the level at
# the mouth follows the sea series (check.py, README.md).
set -euo pipefail
zefrin="$1"; work="$2"
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$work"; mkdir -p "$work"
for n in 1 4; do
  mkdir -p "$work/t$n"
  (cd "$work/t$n" && /usr/bin/python3 "$here/make_inputs.py" "$n" && "$zefrin" estuary.zfcards > console.txt 2>&1 <&-) ||
    { cat "$work/t$n/console.txt"; exit 1; }
done
cd "$work"
/usr/bin/python3 "$here/check.py" t1 t4
echo "estuary_run: ok"
