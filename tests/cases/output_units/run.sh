#!/usr/bin/env bash
# The units the output files store, against docs/OUTPUTS.md: runs that write every dataset the program has
# (a small channel with every flow, sediment, salinity, temperature, wind, bed and friction dataset, the
# statistics, a hot start and save points; the same into one common file; the same in debug mode failing
# every step; the coupled beach with waves, the roller and wave-induced sediment transport, also failing in
# debug mode; a nested run echoing its boundary), then check.py holds every "DatasetUnits" attribute, and
# the units the save-point and echo files name, to the page's tables.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
# run DIR INPUT RC: INPUT in DIR, which must end with exit status RC; the files there before are its inputs.
run() {
  cd "$work/$1" || exit 1
  ls > inputs.txt
  "$zefrin" "$2" > console.txt 2>&1 <&-
  local rc=$?
  [ "$rc" -eq "$3" ] || { echo "$1: exit status $rc, expected $3"; tail -n 20 console.txt; status=1; }
}
for k in flow common diag; do
  case_inputs "$work/$k" "$k"
done
run flow chan.zfcards 0
run common chan.zfcards 0
run diag chan.zfcards 1
case_lines "$work/diag/console.txt" "ERROR: Model is divergent"
# The beach with its waves, the roller and sand; the second one fails every step in debug mode, its wave
# model writing the breaking flags in place of the dissipation.
for k in waves waves_diag; do
  mkdir -p "$work/$k" && cp "$examples/coupled/"beach* "$work/$k/"
  extra="CALC_SEDIMENT_TRANSPORT ON\nSEDIMENT_GRAIN_SIZE 0.2 mm\nWAVE_INDUCED_SED_TRANS ON\nSED_OUT_TIMES_LIST 1\n"
  extra+="WAVE_DISS_OUTPUT ON\nWAVE_RAD_OUTPUT ON\nWAVE_BREAK_INDEX_OUTPUT ON\nWAVE_BOT_ORB_VEL_OUTPUT ON\n"
  extra+="WAVE_LENGTH_OUTPUT ON\nWAVE_VELOCITY_OUTPUT ON\nWAVE_VELOCITY_MAGNITUDE_OUTPUT ON\nTOTAL_VEL_OUTPUT ON\n"
  extra+="TOTAL_VEL_MAG_OUTPUT ON\nGLOBAL_STATISTICS 0 1 0.5 hrs\nHOT_START_TIME 1.0 hrs\n"
  extra+="SAVE_POINT_BEGIN\n  NAME Bar\n  COORDINATES 150.0 150.0\n  GROUPS WAVE\nSAVE_POINT_END\nWAVES_OUTPUT_INTERVAL 0.5 hrs\n"
  if [ "$k" = waves_diag ]; then
    extra+="DEBUG_MODE ON\nVELOCITY_MAX 1.0e-6\n"
    sed -i 's/^2 !ibre/1 !ibre/' "$work/$k/beach.opt"
  fi
  { grep -v '^END_PARAMETERS' "$examples/coupled/beach_roller.zfcards"; printf "$extra"; echo END_PARAMETERS; } \
    > "$work/$k/beach_roller.zfcards"
done
run waves beach_roller.zfcards 0
run waves_diag beach_roller.zfcards 1
case_lines "$work/waves_diag/console.txt" "ERROR: Model is divergent"
# A nested string echoing the levels and velocities it takes.
mkdir -p "$work/nest" && cp "$examples/nested/"* "$work/nest/"
sed -i 's/^DURATION_RUN .*/DURATION_RUN                 1.0 hrs/; s/^DURATION_RAMP .*/DURATION_RAMP                0.5 hrs/' \
  "$work/nest/child.zfcards"
run nest child.zfcards 0
cd "$work"
/usr/bin/python3 "$here/check.py" "$here/../../../docs/OUTPUTS.md" flow common diag waves waves_diag nest || status=1
case_end
