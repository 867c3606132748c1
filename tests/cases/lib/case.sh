# Sourced by every case's run.sh after it has set here="$(cd "$(dirname "$0")" && pwd)": the preamble of
# the run scripts and their run helpers. The script's arguments are the program and the work folder; the
# work folder is made afresh and becomes the current folder. The examples' folder is $examples.
set -uo pipefail
zefrin="$1"; work="$2"
examples="$(cd "$here/../../../examples" && pwd)"
status=0
rm -rf "$work"; mkdir -p "$work"; cd "$work"

# The script that makes a case's inputs: the case's own make_inputs.py unless the case names another.
make="$here/make_inputs.py"

# case_inputs DIR ARGS...: a fresh DIR, made the current folder, with the inputs of $make ARGS; inputs
# that cannot be made end the case at once.
case_inputs() {
  local dir="$1"; shift
  rm -rf "$dir"; mkdir -p "$dir"; cd "$dir"
  /usr/bin/python3 "$make" "$@" || exit 1
}

# case_zefrin INPUT LABEL: runs INPUT (a control or wave simulation file) in the current folder, output in
# console.txt. A failed run is reported under LABEL, sets status 1 and returns 1.
case_zefrin() {
  "$zefrin" "$1" > console.txt 2>&1 <&- && return 0
  echo "$2: the run failed"; tail -n 20 console.txt; status=1; return 1
}

# case_run DIR INPUT LABEL ARGS...: case_inputs DIR ARGS, then case_zefrin INPUT LABEL.
case_run() {
  local dir="$1" input="$2" label="$3"; shift 3
  case_inputs "$dir" "$@"
  case_zefrin "$input" "$label"
}

# case_threads INPUT [PREPARE]: INPUT run at 1 and at 4 threads, in the folders t1 and t4 of the inputs
# made by $make with the thread count (and then by the command PREPARE in that folder, when given); then
# check.py t1 t4 in the work folder. Ends the case.
case_threads() {
  local n
  # The team as asked for: the program would otherwise fit it to the processors other tests leave free.
  export OMP_DYNAMIC=false
  for n in 1 4; do
    case_inputs "$work/t$n" "$n"
    [ $# -lt 2 ] || "$2" || exit 1
    case_zefrin "$1" "t$n" || case_end
  done
  cd "$work"
  /usr/bin/python3 "$here/check.py" t1 t4 || status=1
  case_end
}

# case_lines FILE LINE...: each LINE stands whole in FILE; otherwise the first missing one is reported with
# the end of FILE, sets status 1 and returns 1.
case_lines() {
  local file="$1" line; shift
  for line in "$@"; do
    grep -qxF -- "$line" "$file" || { echo "missing in $file: $line"; tail -n 20 "$file"; status=1; return 1; }
  done
}

# case_runs_through EXAMPLE INPUT: the files of examples/EXAMPLE copied here, and INPUT run through set-up
# and the time loop to the end block, on the console and in the log. Ends the case.
case_runs_through() {
  cp "$examples/$1"/* . || exit 1
  case_zefrin "$2" "$1" || case_end
  case_lines console.txt "Reading Grid" "Initializing Modules" "  START OF SIMULATION " "  END OF SIMULATION "
  case_lines ZEFRIN_DIAG.txt "  END OF SIMULATION "
  case_end
}

# case_fails INPUT LINE...: INPUT, run in the current folder with its output in INPUT's name ending in
# ".txt", must stop with exit status 1 and show each LINE whole on the console. Otherwise it is reported,
# sets status 1 and returns 1.
case_fails() {
  local input="$1" out="${1%.*}.txt" rc; shift
  "$zefrin" "$input" > "$out" 2>&1 <&-
  rc=$?
  if [ $rc -ne 1 ]; then
    echo "$input: exit status $rc, expected 1"; tail -n 20 "$out"; status=1; return 1
  fi
  case_lines "$out" "$@"
}

# case_error_block NAME EXPECT: runs NAME.zfcards, the console in NAME.txt. Unless the run ends with exit
# status 1 and its error block (the "ERROR:" line up to the key-press prompt) is EXPECT on the console and
# in ZEFRIN_DIAG.txt, says so and sets status 1.
case_error_block() {
  local name="$1" expect="$2" rc block log
  rm -f ZEFRIN_DIAG.txt
  "$zefrin" "$name.zfcards" > "$name.txt" 2>&1 <&-
  rc=$?
  block="$(awk '/^ERROR:/ { on = 1 } /^$|Press any key/ { on = 0 } on' "$name.txt")"
  log="$(awk '/^ERROR:/ { on = 1 } /^$/ { on = 0 } on' ZEFRIN_DIAG.txt 2>/dev/null)"
  if [ $rc -ne 1 ] || [ "$block" != "$expect" ] || [ "$log" != "$expect" ]; then
    echo "$name: exit status $rc; expected the block:"; printf '%s\n' "$expect"; echo "console:"
    cat "$name.txt"; status=1
  fi
}

# case_hour NAME CARDS: NAME.zfcards, one hour of 600 s steps on basin.cart of the current folder, with the
# card lines CARDS (printf escapes such as \n) before END_PARAMETERS.
case_hour() {
  printf 'GRID_FILE "basin.cart"\nHYDRO_TIMESTEP 600.0 sec\nDURATION_RUN 1.0 hrs\n%bEND_PARAMETERS\n' "$2" > "$1.zfcards"
}

# case_each_row FUNCTION JOBS THREADS [ARG]: FUNCTION ROW THREADS for each row that rows.py ARG names, JOBS
# at a time; returns when all have ended.
case_each_row() {
  local fn="$1" jobs="$2" threads="$3" name; shift 3
  for name in $(/usr/bin/python3 "$here/rows.py" "$@"); do
    "$fn" "$name" "$threads" &
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  done
  wait
}

# case_table: a table case's rows (the names rows.py prints) run through the program: each row's inputs made
# by make_inputs.py ROW THREADS in ROW_tTHREADS and its simulation file case.sim run where it made one, else
# case.zfcards; the exit status in the folder's file rc (99 when the inputs could not be made). Runs of one
# thread four at a time, then the rows "rows.py 4" names again at 4 threads two at a time; then check.py in
# the work folder. Ends the case.
case_table() {
  table_row() {
    local dir="$work/$1_t$2" input=case.zfcards
    mkdir -p "$dir" && cd "$dir" || return 1
    /usr/bin/python3 "$here/make_inputs.py" "$1" "$2" > make.txt 2>&1 || { echo 99 > rc; return 0; }
    [ -f case.sim ] && input=case.sim
    "$zefrin" "$input" > console.txt 2>&1 <&-
    echo $? > rc
  }
  case_each_row table_row 4 1
  case_each_row table_row 2 4 4
  cd "$work"
  /usr/bin/python3 "$here/check.py" . || status=1
  case_end
}

# case_restart_table: a restart table's rows (the names rows.py prints; "rows.py parts ROW" the parts of row
# ROW), each run straight through in ROW_t1/full and in its parts one after the other in ROW_t1/split at 1
# thread, four rows at a time (the rows "rows.py fresh" names continued from the hot start of the run
# straight through in ROW_t1/fresh besides, run "fresh"); then in its parts at 4 threads in ROW_t4/split, two at a time, and the rows
# "rows.py cross" names in their parts at the row's own thread counts in ROW_cross/split. make_inputs.py ROW
# THREADS RUN (RUN "full" or the
# part) makes a run's inputs in its folder and prints the file to run; the exit status goes to the file rc
# (full) or rc_K (part K; 99 when the inputs could not be made), the console to console.txt or
# console_K.txt. A part that fails ends its row. Then check.py in the work folder. Ends the case.
case_restart_table() {
  export OMP_DYNAMIC=false
  restart_run() {  # folder, row, threads, run, rc and console suffix
    local input
    cd "$1" || return 1
    input="$(/usr/bin/python3 "$here/make_inputs.py" "$2" "$3" "$4" 2> "make$5.txt")" || { echo 99 > "rc$5"; return 1; }
    "$zefrin" "$input" > "console$5.txt" 2>&1 <&-
    echo $? > "rc$5"
    [ "$(cat "rc$5")" = 0 ]
  }
  restart_row() {  # row, threads (or "cross")
    local dir="$work/$1_t$2" part
    [ "$2" = cross ] && dir="$work/$1_cross"
    mkdir -p "$dir/full" "$dir/split"
    if [ "$2" = 1 ]; then
      restart_run "$dir/full" "$1" "$2" full ""
      if /usr/bin/python3 "$here/rows.py" fresh | grep -x "$1" > /dev/null; then
        mkdir -p "$dir/fresh"
        restart_run "$dir/fresh" "$1" "$2" fresh ""
      fi
    fi
    for part in $(/usr/bin/python3 "$here/rows.py" parts "$1"); do
      restart_run "$dir/split" "$1" "$2" "$part" "_$part" || break
    done
  }
  case_each_row restart_row 4 1
  case_each_row restart_row 2 4 4
  case_each_row restart_row 2 cross cross
  cd "$work"
  /usr/bin/python3 "$here/check.py" . || status=1
  case_end
}

# case_end: "<case>: ok" when nothing failed; exits with the status.
case_end() {
  [ $status -eq 0 ] && echo "$(basename "$here"): ok"
  exit $status
}
