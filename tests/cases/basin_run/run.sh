#!/usr/bin/env bash
# The bundled example runs from set-up through the time loop to the end block.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
set -e
src="$examples/basin"
cp "$src/basin.cart" "$src/basin.zfcards" "$src/basin_hot.zfcards" "$work/"
"$zefrin" basin.zfcards > console.txt 2>&1 <&-
for line in " From Solution_Scheme_option" "Setting Module Defaults" "Reading ZEFRIN-Flow Card File: basin.zfcards" \
            "Reading Grid" "Initializing Modules" "ZEFRIN-Flow Card File:          basin.zfcards" \
            "  Active cells:                2560" "  Bottom and Wall Friction" "    Dynamic bottom friction:    ON" \
            "  START OF SIMULATION " " Elapsed Simulation Time:  1 hrs, 40 min,   0.000 s" \
            "  END OF SIMULATION "; do
  grep -qxF -- "$line" console.txt || { echo "missing on the console: $line"; cat console.txt; exit 1; }
done
# The log holds the banner, the summaries, the progress reports and the blocks.
for line in "           ZEFRIN2D, Version  5.00.02 RELEASE" "  Active cells:                2560" \
            "  Bottom and Wall Friction" "    Wall Friction Factor:        1.000" \
            " Elapsed Simulation Time:  1 hrs, 40 min,   0.000 s" "  END OF SIMULATION "; do
  grep -qxF -- "$line" ZEFRIN_DIAG.txt || { echo "missing in the log: $line"; exit 1; }
done
# 48 h of 600 s steps: reports at step 11 and every 20th step up to 280.
n=$(grep -c "^ Elapsed Simulation Time:" ZEFRIN_DIAG.txt)
[ "$n" -eq 15 ] || { echo "expected 15 progress reports, got $n"; exit 1; }
# Water level and current every hour, 0 to 48 h.
/usr/bin/python3 - <<'PY'
import h5py
for f, d in (("basin_wse.h5", "Water_Elevation"), ("basin_vel.h5", "Current_Velocity")):
    t = h5py.File(f, "r")["Simulation/" + d + "/Times"][:]
    assert list(t) == [float(h) for h in range(49)], (f, t)
PY
# basin_hot.zfcards continues from the hot-start file written at 48 h and appends 49 .. 54 h to the same
# solution files; the hot-start file is read in place and left as it was.
grep -qxF "Writing Hotstart File at:       48.0000 hrs" console.txt || { echo "no hot start at 48 h"; exit 1; }
cp Hot_Start.h5 hot_at_48h.h5
"$zefrin" basin_hot.zfcards > console_hot.txt 2>&1 <&- || { cat console_hot.txt; exit 1; }
for line in "Start Mode:                     HOT" "   Hot Start Time:       48.000 hours" \
            "   Last Output Time:     48.000 hours" "*** Hot Start Initialization Complete ***"; do
  grep -qxF -- "$line" console_hot.txt || { echo "missing on the console: $line"; cat console_hot.txt; exit 1; }
done
cmp -s Hot_Start.h5 hot_at_48h.h5 || { echo "the initial-condition file changed"; exit 1; }
/usr/bin/python3 - <<'PY'
import h5py
for f, d in (("basin_wse.h5", "Water_Elevation"), ("basin_vel.h5", "Current_Velocity")):
    t = h5py.File(f, "r")["Simulation/" + d + "/Times"][:]
    assert list(t) == [float(h) for h in range(55)], (f, t)
PY
echo "basin_run: ok"
