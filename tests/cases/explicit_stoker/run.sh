#!/usr/bin/env bash
# Stoker's dam break over still water, run by the explicit solver through the program from an ASCII
# initial-condition file, at 1 and 4 threads; check.py compares the water level at 50 s with the exact
# solution.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
# Past the clean range: 300 steps (a Courant number of 0.37 on the middle state, 0.43 at the largest) end
# with one warning of the Courant number; 183 steps (0.6 on the middle state) pass 0.5, the scheme's stable
# range with momentum advection, and stop at once, naming the time step's card, line and file, the cell and
# the Courant number.
case_inputs "$work/c037" 1 300
"$zefrin" stoker.zfcards > console.txt 2>&1 <&- || { echo "c037: the run failed"; tail -n 20 console.txt; status=1; }
[ "$(grep -c '^WARNING: Courant number above 0.32' console.txt)" = 1 ] || { echo "c037: not one Courant warning"; status=1; }
case_inputs "$work/c060" 1 183
case_fails stoker.zfcards "ERROR: The Courant number is past the stable range of the explicit scheme: reduce the time step" \
  "  Card: HYDRO_TIMESTEP" "  File: stoker.zfcards" && {
  grep -qx '  Line 3: HYDRO_TIMESTEP  *0.273224044 sec' stoker.txt && grep -qx '  Cell: [0-9]*' stoker.txt &&
    grep -q '^  Courant number: 0\.5[0-9]*, (|u| + sqrt(gh)) dt/dx; with momentum advection stable up to 0.50$' stoker.txt ||
    { echo "c060: no line, cell or Courant number"; status=1; }
  [ ! -e stoker_sol.h5 ] || { echo "c060: wrote a solution file (the level at 50 s)"; status=1; }
}
case_threads stoker.zfcards
