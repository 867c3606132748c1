#!/usr/bin/env bash
# Card values that cannot be read, units that cannot be converted and the solution scheme this build does not
# have stop the run with exit status 1 and the whole error block, naming the card, the line and the file,
# on the console and in the log.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
cp "$examples/basin/basin.cart" .
# Each case: a name, the expected error block (from the "ERROR:" line to the key-press prompt) and the
# card lines after the grid card.
check() {
  local name="$1" expect="$2"; shift 2
  printf '%s\n' 'GRID_FILE "basin.cart"' "$@" END_PARAMETERS > "$name.zfcards"
  case_error_block "$name" "$expect"
}
# An ON/OFF card without its value does not take the next card as its value.
check switch "ERROR: Could not read ZEFRIN-Flow Control file card:
DEBUG_MODE
  Value must be ON or OFF
  Line 3: DEBUG_MODE
  File: switch.zfcards" 'HYDRO_TIMESTEP 600 sec' 'DEBUG_MODE' 'DURATION_RUN 1 hrs'
check level "ERROR: Could not read ZEFRIN-Flow Control file card:
DIAGNOSTIC_LEVEL
  Value must be an integer
  Line 2: DIAGNOSTIC_LEVEL high
  File: level.zfcards" 'DIAGNOSTIC_LEVEL high' 'HYDRO_TIMESTEP 600 sec' 'DURATION_RUN 1 hrs'
check logname "ERROR: Could not read ZEFRIN-Flow Control file card:
DIAGNOSTIC_FILE
  Value must be a file name
  Line 2: DIAGNOSTIC_FILE
  File: logname.zfcards" 'DIAGNOSTIC_FILE' 'HYDRO_TIMESTEP 600 sec' 'DURATION_RUN 1 hrs'
# A unit that is not one: the second number and the unit read as one unit name.
check units "ERROR: Unit conversion error: Unknown \"from\" unit type: 600.0 s
  Card: DURATION_RUN
  Line 3: DURATION_RUN 48.0 600.0 sec
  File: units.zfcards" 'HYDRO_TIMESTEP 600 sec' 'DURATION_RUN 48.0 600.0 sec'
check kind "ERROR: Unit conversion error: \"To\" and \"from\" units do not match
   \"To\" Units: sec
   \"From\" Units: m
  Card: HYDRO_TIMESTEP
  Line 2: HYDRO_TIMESTEP 600 m
  File: kind.zfcards" 'HYDRO_TIMESTEP 600 m' 'DURATION_RUN 1 hrs'
check timelist "ERROR: Unit conversion error: \"To\" and \"from\" units do not match
   \"To\" Units: hrs
   \"From\" Units: m
  Card: TIME_LIST_1
  Line 4: TIME_LIST_1 1 0.0 1.0 0.5 m
  File: timelist.zfcards" 'HYDRO_TIMESTEP 600 sec' 'DURATION_RUN 1 hrs' 'TIME_LIST_1 1 0.0 1.0 0.5 m'
# A count the line cannot meet stops at once instead of becoming the size of a request.
check hugelist "ERROR: Could not read ZEFRIN-Flow Control file card:
TIME_LIST_1
  Value must be the number of rows, then start, end and increment of each
  Line 4: TIME_LIST_1 2147483647 0.0 1.0 0.5
  File: hugelist.zfcards" 'HYDRO_TIMESTEP 600 sec' 'DURATION_RUN 1 hrs' 'TIME_LIST_1 2147483647 0.0 1.0 0.5'
check semi "ERROR: The semi-implicit solution scheme is not available in this build
  Use SOLUTION_SCHEME IMPLICIT
  At: semi.zfcards" 'SOLUTION_SCHEME SEMI-IMPLICIT' 'HYDRO_TIMESTEP 600 sec' 'DURATION_RUN 1 hrs'
# A long log name is used whole, not cut to 200 characters.
long="$(printf 'l%.0s' $(seq 1 230)).txt"
printf '%s\n' 'GRID_FILE "basin.cart"' "DIAGNOSTIC_FILE \"$long\"" 'HYDRO_TIMESTEP 600 sec' 'DURATION_RUN 1 hrs' \
  END_PARAMETERS > long.zfcards
case_zefrin long.zfcards long && case_lines "$long" "  END OF SIMULATION "
case_end
