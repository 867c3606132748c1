#!/usr/bin/env bash
# A log named by DIAGNOSTIC_FILE after one of the run's inputs stops the run with exit status 1 before a
# byte reaches the input, also for the inputs the set-up reads late: the explicit solver's rain series
# (named by its own cards and read only in the time loop), a nested run's parent solution file (named in
# the parent's control file), a wind curve of directions and a wind-and-pressure field file. A log named
# after another output of the run stops it too. The error goes to the default log, ZEFRIN_DIAG.txt.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
# log_refused LABEL INPUT CONTROL: CONTROL, with "DIAGNOSTIC_FILE INPUT" as its first card, must stop
# naming INPUT, and leave INPUT as it was.
log_refused() {
  local label="$1" input="$2" ctl="$3" sum
  sum="$(md5sum < "$input")"
  { printf 'DIAGNOSTIC_FILE "%s"\n' "$input"; cat "$ctl"; } > "log_$ctl"
  rm -f ZEFRIN_DIAG.txt
  case_fails "log_$ctl" "ERROR: Could not access output file" "$input" "  It is an input of the run: $input" ||
    echo "  ($label)"
  [ "$(md5sum < "$input")" = "$sum" ] || { echo "$label: $input was changed"; status=1; }
  grep -qxF "  It is an input of the run: $input" ZEFRIN_DIAG.txt ||
    { echo "$label: the error is not in ZEFRIN_DIAG.txt"; status=1; }
}

# The explicit solver's rain series.
mkdir -p "$work/rain" && cd "$work/rain"
/usr/bin/python3 "$here/../telescoping_explicit_ad_rain/make_inputs.py" tel 1 || exit 1
sed -i 's/^DURATION_RUN .*/DURATION_RUN 0.01 hrs/' channel.zfcards
log_refused rain rain.txt channel.zfcards

# A nested run's parent solution file.
mkdir -p "$work/nested" && cd "$work/nested" && cp "$examples/nested"/* . || exit 1
log_refused nested parent_sol.h5 child.zfcards

# The wind curve of directions, and a wind-and-pressure file.
mkdir -p "$work/wind" && cd "$work/wind" && cp "$examples/wind"/* . || exit 1
log_refused "wind curve" dir.xys wind.zfcards
/usr/bin/python3 "$here/../met_inverse_barometer/make_inputs.py" 1 || exit 1
log_refused "met file" pressure.txt barometer.zfcards

# The log named after the run's water-level file: stopped, and an earlier result of that name kept.
mkdir -p "$work/output" && cd "$work/output" && cp "$examples/basin/basin.cart" .
case_hour out "ZEFRIN_VERSION 5.0\nDIAGNOSTIC_FILE \"out_wse.h5\"\nTIME_LIST_1 1 0 1 0.5\nWSE_OUT_TIMES_LIST 1\n"
echo "an earlier result" > out_wse.h5
sum="$(md5sum < out_wse.h5)"
case_fails out.zfcards "ERROR: Could not access output file" "out_wse.h5" "  It is written by the run as well: out_wse.h5"
[ "$(md5sum < out_wse.h5)" = "$sum" ] || { echo "output: out_wse.h5 was changed"; status=1; }

# A log named after a new file takes the lines from its card on, set-up included.
case_hour named "TIME_LIST_1 1 0 1 0.5\nWSE_OUT_TIMES_LIST 1\nDIAGNOSTIC_FILE \"named.log\"\n"
case_zefrin named.zfcards named && case_lines named.log "Start Mode:                     COLD" "  END OF SIMULATION "
case_end
