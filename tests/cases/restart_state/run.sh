#!/usr/bin/env bash
# Each row of make_inputs.py run straight through ("full") and stopped at its hot start ("first") at 1 and 4
# threads, in the folders ROW_full_tN and ROW_split_tN, each first part continued in place from its hot-start
# file ("rest") at the same thread count; check.py compares every dataset of the continued files with the
# run straight through (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
export OMP_DYNAMIC=false
rows="hard_bottom inlet inlet_flow beach beach_roller"

# ROW THREADS: the three runs of a row; their failures are noted in the folder's file failed.
restart_row() {
  local row="$1" n="$2" input
  local full="$work/${row}_full_t$n" split="$work/${row}_split_t$n"
  mkdir -p "$full" "$split"
  cd "$full" && input="$(/usr/bin/python3 "$here/make_inputs.py" "$row" full "$n")" || { echo "inputs" > failed; return; }
  "$zefrin" "$input" > console.txt 2>&1 <&- || echo "full" >> failed
  cd "$split" && /usr/bin/python3 "$here/make_inputs.py" "$row" first "$n" > /dev/null || { echo "inputs" > failed; return; }
  "$zefrin" "$input" > console_first.txt 2>&1 <&- || { echo "first" >> failed; return; }
  /usr/bin/python3 "$here/make_inputs.py" "$row" rest "$n" > /dev/null || { echo "inputs" > failed; return; }
  "$zefrin" "$input" > console.txt 2>&1 <&- || echo "rest" >> failed
}

for n in 1 4; do
  for row in $rows; do
    restart_row "$row" "$n" &
    while [ "$(jobs -rp | wc -l)" -ge 3 ]; do wait -n; done
  done
done
wait
# A hot-start file of the release before the gradients, the extra bed exchange and the wave mass-flux
# velocities joined the step (the inlet's, with those properties taken out) still restarts from its step.
mkdir -p "$work/inlet_before" && cd "$work/inlet_before" && /usr/bin/python3 "$here/make_inputs.py" inlet first 1 > /dev/null &&
  cp "$work/inlet_split_t1/Hot_Start.h5" . && /usr/bin/python3 "$here/make_inputs.py" inlet rest 1 > /dev/null &&
  /usr/bin/python3 - <<'STRIP' || status=1
import h5py
with h5py.File("Hot_Start.h5", "r+") as f:
    props = f["Double_Precision_State/PROPERTIES"]
    for name in list(props):
        if (name.startswith(("Current_Velocity_X_Gradient", "Current_Velocity_Y_Gradient", "Extra_Bed_Exchange",
                             "Wave_Mass_Flux")) or name.startswith("Concentration_") and "_Gradient_" in name):
            del props[name]
STRIP
case_zefrin inlet.zfcards "continued from a file of the release before" && case_lines console.txt "Read the step of the run: Double_Precision_State"
! grep -q "not the step that made it" console.txt || { echo "inlet_before: the step was not taken"; status=1; }
cd "$work"
/usr/bin/python3 "$here/check.py" $rows || status=1
case_end
