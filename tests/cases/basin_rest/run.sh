#!/usr/bin/env bash
# The bundled basin at rest through the executable with the water balance on, at 1 and 4 threads.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
set -e
src="$examples/basin"
for n in 1 4; do
  mkdir -p "$work/t$n"; cp "$src/basin.cart" "$work/t$n/"
  { grep -v '^END_PARAMETERS' "$src/basin.zfcards"; echo "WATER_BALANCE ON"; echo "NUM_THREADS $n"; echo "END_PARAMETERS"; } \
    > "$work/t$n/basin.zfcards"
  (cd "$work/t$n" && "$zefrin" basin.zfcards > console.txt 2>&1 <&-) || { echo "exit status $? at $n threads"; exit 1; }
  /usr/bin/python3 "$here/check.py" "$work/t$n/console.txt" "$work/t$n/ZEFRIN_DIAG.txt"
done
