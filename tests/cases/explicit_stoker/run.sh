#!/usr/bin/env bash
# Stoker's dam break over still water, run by the explicit solver through the program from an ASCII
# initial-condition file, at 1 and 4 threads; check.py compares the water level at 50 s with the exact
# solution.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
# Past the clean range: 244 steps (a Courant number of 0.45 on the middle state) end with one warning of the
# Courant number; 220 steps (0.5) leave the bounds of the level and stop, naming the cell and the Courant
# number.
case_inputs "$work/c045" 1 244
"$zefrin" stoker.zfcards > console.txt 2>&1 <&- || { echo "c045: the run failed"; tail -n 20 console.txt; status=1; }
[ "$(grep -c '^WARNING: Courant number above 0.32' console.txt)" = 1 ] || { echo "c045: not one Courant warning"; status=1; }
case_inputs "$work/c050" 1 220
case_fails stoker.zfcards "ERROR: The water level left the bounds the run can reach: reduce the time step" \
  "  Card: HYDRO_TIMESTEP" && { grep -qx '  Cell: [0-9]*' stoker.txt && grep -q '^  Courant number: ' stoker.txt ||
  { echo "c050: no cell or Courant number"; status=1; }; }
case_threads stoker.zfcards
