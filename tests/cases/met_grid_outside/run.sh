#!/usr/bin/env bash
# A field grid that misses some flow cells warns for each of them and the run goes on to its end.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
set -e
src="$examples/wind"
cp "$src/wind.cart" .
# The field grid covers x 0..5000 m only: the eastern half of the basin lies outside it.
for k in 1 2 3 4; do echo "5 0 101000"; done > field.txt
cat > case.zfcards <<'CARDS'
GRID_FILE "wind.cart"
HYDRO_TIMESTEP 60 sec
DURATION_RUN 1 hrs
WIND_AND_PRESSURE_FILE field.txt
WIND_TIME_INCREMENT 3600 sec
WIND_GRID_PARAMETERS 2 2 1000 -200 1400 5200
END_PARAMETERS
CARDS
"$zefrin" case.zfcards > console.txt 2>&1 <&-
n=$(grep -c "^WARNING: No wind grid cell found for:" console.txt)
[ "$n" -gt 0 ] || { echo "no warnings"; cat console.txt; exit 1; }
grep -qF "  Using nearest neighbor" ZEFRIN_DIAG.txt
grep -qxF "  END OF SIMULATION " console.txt
echo "met_grid_outside: ok ($n warnings)"
