#!/usr/bin/env bash
# The explicit example runs from set-up through its loop to the end block, and its continuation from the
# levels it wrote appends the later times to the same solution files without writing one twice.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
cp "$examples/explicit_basin"/* . || exit 1
case_zefrin explicit_basin.zfcards explicit_basin || case_end
case_lines console.txt "      using explicit cartesian grid solver" " * SETUP INFORMATION *" "  START OF SIMULATION " \
  " 5400 of 10800 time steps" "  END OF SIMULATION "
case_lines ZEFRIN_DIAG.txt " * SETUP INFORMATION *" " 10800 of 10800 time steps" "  END OF SIMULATION "
# Each progress report ends with the remaining clock time, as the implicit road's do: some time halfway,
# below a second at the last report (one step is left).
grep -A2 -xF " 5400 of 10800 time steps" console.txt | tail -n 1 | grep -qE "^Remaining Clock Time: +([0-9]+ (hrs|min), )*[0-9.]+ s$" ||
  { echo "no remaining time after step 5400"; grep -A2 -xF " 5400 of 10800 time steps" console.txt; status=1; }
grep -A2 -xF " 10800 of 10800 time steps" ZEFRIN_DIAG.txt | tail -n 1 | grep -qE "^Remaining Clock Time: +0\.[0-9]{3} s$" ||
  { echo "the last report's remaining time is not below a second"; grep -A2 -xF " 10800 of 10800 time steps" ZEFRIN_DIAG.txt; status=1; }
# An observation cell writes one row per increment (it once wrote each row twice on this road).
sed -e 's/^DURATION_RUN.*/DURATION_RUN 0.1 hrs/' \
  -e 's/^END_PARAMETERS/TIME_SERIES_OBS_CELLS_BEGIN\n 100\nELEV_OBS_CELLS_END\nTIME_SERIES_INCREMENT 60.0\nEND_PARAMETERS/' \
  explicit_basin.zfcards > obs.zfcards
"$zefrin" obs.zfcards > console_obs.txt 2>&1 <&- || { tail -20 console_obs.txt; status=1; }
rows=$(grep -v '^%' obs_eta.txt | awk '{print $1}')
[ "$(echo "$rows" | wc -l)" -eq 7 ] && [ -z "$(echo "$rows" | uniq -d)" ] ||
  { echo "obs_eta.txt: not one row per minute from 0 to 0.1 h"; cat obs_eta.txt; status=1; }
"$zefrin" explicit_basin_hot.zfcards > console_hot.txt 2>&1 <&- || { tail -20 console_hot.txt; status=1; case_end; }
case_lines console_hot.txt "Start Mode:                     HOT" "   Last Output Time:      6.000 hours" \
  "  END OF SIMULATION "
/usr/bin/python3 - <<'PY' || status=1
import h5py
import numpy as np
t = h5py.File("explicit_basin_wse.h5", "r")["Simulation/Water_Elevation/Times"][:]
assert np.allclose(t, np.arange(17) * 0.5), t
v = h5py.File("explicit_basin_wse.h5", "r")["Simulation/Water_Elevation/Values"][:]
# The wind from the east-north-east has raised the west side (off the dry beach) over the east.
row = v[12].reshape(20, 60)[10]
assert row[5] > row[-1] + 0.02, row
PY
case_end
