#!/usr/bin/env bash
# Output times that no time step meets are not written, and never unsaid: six hours of the basin with
# 600 s steps and TIME_LIST_1 every quarter hour writes the 13 times a step meets and warns once, at the end
# of the set-up, naming the 12 others, the tolerance, the card and its line. A list that the steps meet
# gives no warning.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
cp "$examples/basin/basin.cart" .
case_hour quarter "ZEFRIN_VERSION 5.0\nTIME_LIST_1 1 0 6 0.25 hrs\nWSE_OUT_TIMES_LIST 1\nVEL_OUT_TIMES_LIST 1\n"
sed -i 's/^DURATION_RUN .*/DURATION_RUN 6.0 hrs/' quarter.zfcards
grid_sum="$(md5sum < basin.cart)"
case_zefrin quarter.zfcards quarter || case_end
times="0.25, 0.75, 1.25, 1.75, 2.25, 2.75, 3.25, 3.75, 4.25, 4.75, 5.25, 5.75"
case_lines console.txt \
  "WARNING: 12 of the 25 output times of TIME_LIST_1 in the run fall between time steps: they are not written" \
  "  Times (hrs): $times" \
  "  A time is written at a step that ends within 200 s of it (a third of the 600 s step)" \
  "  Line 5: TIME_LIST_1 1 0 6 0.25 hrs" "  File: quarter.zfcards"
case_lines ZEFRIN_DIAG.txt "  Times (hrs): $times"
[ "$(grep -c "fall between time steps" console.txt)" -eq 1 ] || { echo "not warned once"; status=1; }
/usr/bin/python3 - <<'PY' || status=1
import h5py
for name, path in (("quarter_wse.h5", "Water_Elevation"), ("quarter_vel.h5", "Current_Velocity")):
    with h5py.File(name, "r") as f:
        got = [float(t) for t in f["Simulation/" + path + "/Times"][:]]
    want = [0.5 * k for k in range(13)]
    if got != want:
        raise SystemExit(f"{name}: times {got}, expected {want}")
PY
[ "$(md5sum < basin.cart)" = "$grid_sum" ] || { echo "the grid file was changed"; status=1; }

# Every half hour: met by every third step, no warning.
case_hour half "TIME_LIST_1 1 0 1 0.5 hrs\nWSE_OUT_TIMES_LIST 1\n"
case_zefrin half.zfcards half && ! grep -q "between time steps" console.txt ||
  { echo "half: a warning for times the steps meet"; status=1; }
case_end
