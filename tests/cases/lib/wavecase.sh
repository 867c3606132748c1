# Sourced by the run.sh of a wave case whose folder holds make_inputs.py and check.py, after it has set
# here="$(cd "$(dirname "$0")" && pwd)". Its arguments are the program and the work folder.
set -uo pipefail
zefrin="$1"; work="$2"
export OMP_WAIT_POLICY="${OMP_WAIT_POLICY:-passive}"
status=0

# case_inputs DIR ARGS...: a fresh DIR, made the current folder, with the inputs of make_inputs.py ARGS;
# inputs that cannot be made end the case at once.
case_inputs() {
  local dir="$1"; shift
  rm -rf "$dir"; mkdir -p "$dir"; cd "$dir"
  /usr/bin/python3 "$here/make_inputs.py" "$@" || exit 1
}

# case_zefrin SIM LABEL: runs SIM in the current folder, output in console.txt. A failed run is reported
# under LABEL, sets status 1 and returns 1.
case_zefrin() {
  "$zefrin" "$1" > console.txt 2>&1 <&- && return 0
  echo "$2: the run failed"; tail -n 20 console.txt; status=1; return 1
}

# case_run DIR SIM LABEL ARGS...: case_inputs DIR ARGS, then case_zefrin SIM LABEL.
case_run() {
  local dir="$1" sim="$2" label="$3"; shift 3
  case_inputs "$dir" "$@"
  case_zefrin "$sim" "$label"
}

# case_end: "<case>: ok" when nothing failed; exits with the status.
case_end() {
  [ $status -eq 0 ] && echo "$(basename "$here"): ok"
  exit $status
}
