#!/usr/bin/env bash
# Cards that act as their rows in docs/CARDS.md say: the step limits of debug mode, the progress report's
# switch, friction values below zero, the explicit solver's culvert and mound values and its lack of wall
# friction, and the velocity relaxation. Each row is a control file of one or two changed cards and the exit
# status with the lines the console must show whole (or must not show).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
cp "$examples/wind"/* . && /usr/bin/python3 make_wind_grid.py > /dev/null || exit 1
mkdir exp && cp "$examples/explicit_basin"/* exp && (cd exp && /usr/bin/python3 make_explicit_basin.py > /dev/null) ||
  exit 1

# implicit NAME CARD...: NAME.zfcards, one hour of the wind set-up (10 cards, then these from line 10 on).
implicit() {
  local name="$1"; shift
  { grep -v -e '^END_PARAMETERS' -e '^DURATION_RUN' wind.zfcards; echo 'DURATION_RUN 1.0 hrs'; printf '%s\n' "$@"
    echo END_PARAMETERS; } > "$name.zfcards"
}
# explicit NAME CARD...: NAME.zfcards in exp/, three minutes of the explicit basin (these cards from line 20 on).
explicit() {
  local name="$1"; shift
  { grep -v -e '^END_PARAMETERS' -e '^DURATION_RUN' -e '^DURATION_RAMP' explicit_basin.zfcards
    echo 'DURATION_RUN 0.05 hrs'; echo 'DURATION_RAMP 0.01 hrs'; printf '%s\n' "$@"; echo END_PARAMETERS; } > "$name.zfcards"
}
# ends NAME RC LINE...: NAME.zfcards ends within 120 s with exit status RC and shows each LINE whole.
ends() {
  local name="$1" want="$2" rc; shift 2
  timeout 120 "$zefrin" "$name.zfcards" > "$name.txt" 2>&1 <&-
  rc=$?
  if [ $rc -ne "$want" ]; then echo "$name: exit status $rc, expected $want"; tail -n 20 "$name.txt"; status=1; return 1; fi
  case_lines "$name.txt" "$@"
}
# has NAME REGEX: a line of the console of NAME matches the extended regular expression REGEX whole (the
# values a step reaches are left to the pattern, so that the row does not hang on their last digits).
has() {
  grep -qxE -- "$2" "$1.txt" || { echo "$1: no line matches $2"; status=1; }
}
# count NAME PATTERN N: the console of NAME holds N lines that begin with PATTERN.
count() {
  local n; n="$(grep -c "^$2" "$1.txt")"
  [ "$n" = "$3" ] || { echo "$1: $n lines beginning \"$2\", expected $3"; status=1; }
}

# The level and velocity limits act in debug mode: from the sixth iteration on, an iterate beyond them counts
# as diverged and the step is halved, saying why; a level or velocity that stays beyond ends the run.
implicit wse_debug 'DEBUG_MODE ON' 'WSE_MAX 0.01 m'
ends wse_debug 1 "  Card: WSE_MAX, line 11 of wse_debug.zfcards" "  The iteration counts as diverged" \
  " Time Step Reduced. Recalculating ..." "ERROR: Model is divergent"
has wse_debug "WARNING: Water level -0\.010[0-9]* m at cell [0-9]+ is beyond the limit of \+/-0\.01 m"
count wse_debug " Time Step Reduced. Recalculating" 7
implicit vel_debug 'DEBUG_MODE ON' 'VELOCITY_MAXIMUM -0.003 m/s'
ends vel_debug 1 "  Card: VELOCITY_MAXIMUM, line 11 of vel_debug.zfcards" "ERROR: Model is divergent"
has vel_debug "WARNING: U velocity 0\.0030[0-9]* m/s at cell [0-9]+ is beyond the limit of \+/-0\.003 m/s"
# Without debug mode the same cards change nothing, and set-up says so.
implicit limits_idle 'WATER_LEVEL_MAX 0.01 m' 'VELOCITY_MAX 0.003'
ends limits_idle 0 "WARNING: WATER_LEVEL_MAX is read, not used: the limit acts in debug mode only (DEBUG_MODE ON)" \
  "  Card: WATER_LEVEL_MAX, line 10 of limits_idle.zfcards" \
  "WARNING: VELOCITY_MAX is read, not used: the limit acts in debug mode only (DEBUG_MODE ON)" \
  "  Card: VELOCITY_MAX, line 11 of limits_idle.zfcards" "  END OF SIMULATION "
count limits_idle " Time Step Reduced" 0

# The elapsed-time interval switches the progress report: at step 11, then every 20 steps (60 steps of 60 s:
# four reports) whatever the interval; none at 0.
implicit elapsed_default
ends elapsed_default 0 "  END OF SIMULATION "
count elapsed_default " Elapsed Simulation Time:" 4
implicit elapsed_hour 'ELAPSED_TIME_INTERVAL 1 hrs'
ends elapsed_hour 0 "  END OF SIMULATION "
count elapsed_hour " Elapsed Simulation Time:" 4
implicit elapsed_off 'ELAPSED_TIME_INTERVAL 0'
ends elapsed_off 0 "  END OF SIMULATION "
count elapsed_off " Elapsed Simulation Time:" 0

# A friction value below zero stops at its card: the Manning law squared -0.025 into +0.025.
implicit manning 'MANNINGS_N_CONSTANT -0.025'
ends manning 1 "ERROR: Could not read ZEFRIN-Flow Control file card:" "MANNINGS_N_CONSTANT" \
  "  Value must be a Manning coefficient n (s/m^(1/3)) of 0 or more" "  Line 10: MANNINGS_N_CONSTANT -0.025" \
  "  File: manning.zfcards"
implicit roughness 'ROUGHNESS_HEIGHT_CONSTANT -2 mm'
ends roughness 1 "  Value must be a roughness height of 0 m or more" "  Line 10: ROUGHNESS_HEIGHT_CONSTANT -2 mm"
# A negative n in a Manning dataset stops at set-up, naming the file, the path and the cell.
PYTHONPATH="$here/../lib" /usr/bin/python3 -c '
import caseinputs
caseinputs.write_start_datasets("manning.h5", 100, 5, {"Manning": lambda i, j: -0.025 if (i, j) == (42, 1) else 0.025})
' || exit 1
implicit manning_set 'MANNINGS_N_DATASET "manning.h5" "Datasets/Manning"'
ends manning_set 1 "ERROR: Negative Manning coefficient in dataset" "        File: manning.h5" \
  "        Path: Datasets/Manning" "  Cell: 42"

# The velocity relaxation outside its range stops naming the card, its line and the file.
implicit relax 'VELOCITY_RELAXATION 1.5'
ends relax 1 "VELOCITY_RELAXATION" "  Value must be a relaxation factor above 0 and at most 1" \
  "  Line 10: VELOCITY_RELAXATION 1.5" "  File: relax.zfcards"

# The explicit solver: a culvert or mound value before its count card is read, not used and says so; after it,
# it sets every structure (no warning); a value its law cannot take stops. No side-wall friction, no level or
# velocity limit and no interval of the progress line: each card that asks for one warns.
cd exp || exit 1
explicit culvert_order 'STRUCT_CUL_DIA 1.2' 'STRUCT_CUL 1 100 200' 'STRUCT_CUL_LEN 8.0' 'STRUCT_RM_POR 0.3'
ends culvert_order 0 \
  "WARNING: STRUCT_CUL_DIA before STRUCT_CUL is read, not used: the culverts keep their default (give it after STRUCT_CUL)" \
  "  Line 20: STRUCT_CUL_DIA 1.2" "  File: culvert_order.zfcards" \
  "WARNING: STRUCT_RM_POR before STRUCT_RM is read, not used: the mounds keep their default (give it after STRUCT_RM)" \
  "  Line 23: STRUCT_RM_POR 0.3" "  END OF SIMULATION "
count culvert_order "WARNING: STRUCT_CUL_LEN" 0
explicit mound_porosity 'STRUCT_RM 1 100' 'STRUCT_RM_POR 1.5'
ends mound_porosity 1 "STRUCT_RM_POR" "  Value must be a porosity above 0 and at most 1" "  Line 21: STRUCT_RM_POR 1.5" \
  "  File: mound_porosity.zfcards"
explicit culvert_diameter 'STRUCT_CUL 1 100 200' 'STRUCT_CUL_DIA 0'
ends culvert_diameter 1 "STRUCT_CUL_DIA" "  Value must be a diameter above 0 and at most 10000 m" "  Line 21: STRUCT_CUL_DIA 0"
explicit explicit_idle 'USE_WALL_FRICTION ON' 'WSE_MAX 5 m' 'ELAPSED_TIME_INTERVAL 600 sec'
ends explicit_idle 0 "WARNING: Wall friction does not act in the explicit solver:" "  it has no side-wall friction" \
  "  Card: USE_WALL_FRICTION, line 20 of explicit_idle.zfcards" "    Wall Friction:              OFF" \
  "WARNING: WSE_MAX is read, not used: the explicit solver has no such limit" \
  "  Card: WSE_MAX, line 21 of explicit_idle.zfcards" \
  "WARNING: ELAPSED_TIME_INTERVAL does not act in the explicit solver:" \
  "  Card: ELAPSED_TIME_INTERVAL, line 22 of explicit_idle.zfcards" "  END OF SIMULATION "
count explicit_idle "  Wall Friction   - OFF" 1
# Without the cards, no warning: the explicit solver's own lack of wall friction is no fault of the input.
explicit explicit_plain
ends explicit_plain 0 "    Wall Friction:              OFF" "  END OF SIMULATION "
count explicit_plain "WARNING" 0
case_end
