#!/usr/bin/env bash
# A steering interval that is not positive, or shorter than the flow's time step, stops set-up naming the
# card's line; the roller asked for with waves from datasets or constant waves gives one warning and the
# summary says it is off.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
cp "$examples/coupled"/beach.* "$examples/coupled/beach_datasets.h5" . || exit 1
# cards NAME LINES: the beach grid for 3 minutes of 10 s steps with the card lines LINES (printf escapes).
cards() {
  printf 'GRID_FILE "beach.cart"\nHYDRO_TIMESTEP 10.0 sec\nDURATION_RUN 0.05 hrs\n%bEND_PARAMETERS\n' "$2" > "$1.zfcards"
}
cards zero 'WAVE_SIM_FILE "beach.sim"\nSTEERING_INTERVAL 0 hrs\n'
case_error_block zero 'ERROR: Could not read ZEFRIN-Flow Control file card:
STEERING_INTERVAL
  Value must be a steering interval above 0 hrs
  Line 5: STEERING_INTERVAL 0 hrs
  File: zero.zfcards'
cards negative 'STEERING_INTERVAL -1.5 hrs\nWAVE_SIM_FILE "beach.sim"\n'
case_error_block negative 'ERROR: Could not read ZEFRIN-Flow Control file card:
STEERING_INTERVAL
  Value must be a steering interval above 0 hrs
  Line 4: STEERING_INTERVAL -1.5 hrs
  File: negative.zfcards'
# Shorter than the flow step: the wave model would run every step without end.
cards tiny 'WAVE_SIM_FILE "beach.sim"\nSTEERING_INTERVAL 1e-7 hrs\n'
case_error_block tiny 'ERROR: Steering interval shorter than the flow time step: 0.00036 s
  Card: STEERING_INTERVAL, line 5 of tiny.zfcards
  Time step: 10 s (HYDRO_TIMESTEP)'
datasets='WAVE_HEIGHT_DATASET "beach_datasets.h5" "Waves/Height"\nWAVE_PERIOD_DATASET "beach_datasets.h5" "Waves/Period"\nWAVE_DIRECTION_DATASET "beach_datasets.h5" "Waves/Direction"\nWAVE_DISS_DATASET "beach_datasets.h5" "Waves/Dissipation"\nWAVE_RSTRESS_DATASET "beach_datasets.h5" "Waves/Forcing"\n'
cards rolds "${datasets}CALC_ROLLER ON\n"
cards rolconst 'CONSTANT_WAVE_HEIGHT 1.0 m\nCALC_ROLLER ON\n'
for run in "rolds:read from datasets" "rolconst:constant"; do
  name="${run%%:*}"
  if "$zefrin" "$name.zfcards" > "$name.txt" 2>&1 <&-; then
    case_lines "$name.txt" "WARNING: CALC_ROLLER is ON but the roller runs only with the wave model run inline:" \
      "  the waves of this run are ${run#*:}; the roller is off" "Roller Model:                   OFF"
  else
    echo "$name: the run failed"; tail -n 20 "$name.txt"; status=1
  fi
done
case_end
