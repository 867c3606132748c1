#!/usr/bin/env bash
# The mesh example runs through set-up and the time loop to the end block.
set -euo pipefail
zefrin="$1"; work="$2"
src="$(cd "$(dirname "$0")/../../../examples/mesh" && pwd)"
rm -rf "$work"; mkdir -p "$work"; cp "$src"/* "$work/"
cd "$work"
"$zefrin" channel.zfcards > console.txt 2>&1 <&-
for line in "Reading Grid" "Initializing Modules" "  START OF SIMULATION " "  END OF SIMULATION "; do
  grep -qxF -- "$line" console.txt || { echo "missing: $line"; cat console.txt; exit 1; }
done
grep -qxF "  END OF SIMULATION " ZEFRIN_DIAG.txt
echo "mesh_run: ok"
