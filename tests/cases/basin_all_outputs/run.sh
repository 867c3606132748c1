#!/usr/bin/env bash
# The example with every output file switched on runs to the end and writes each kind of file; every HDF5
# file opens in h5dump.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
set -e
src="$examples/basin"
cp "$src/basin.cart" "$work/"
# Three hours of the example's 48 are enough to write every kind of file.
sed 's/^DURATION_RUN .*/DURATION_RUN                 3.0 hrs/' "$src/basin_all_outputs.zfcards" > basin_all_outputs.zfcards
"$zefrin" basin_all_outputs.zfcards > console.txt 2>&1 <&-
grep -qxF "  END OF SIMULATION " console.txt || { cat console.txt; exit 1; }
! grep -q "not found" console.txt || { grep "not found" console.txt; exit 1; }
p=basin_all_outputs
for f in ${p}_wse.h5 ${p}_vel.h5 ${p}_visc.h5 ${p}_sol.h5 ${p}_sol.sup ${p}.xy ${p}_eta.dat ${p}_vel.dat \
         ${p}_area.dat ${p}_tecplot.dat ${p}_tecplot.his ${p}_grid.cart; do
  [ -s "$f" ] || { echo "missing: $f"; ls; exit 1; }
done
for f in *.h5; do h5dump "$f" > /dev/null || { echo "h5dump cannot read $f"; exit 1; }; done
echo "basin_all_outputs: ok"
