#!/usr/bin/env bash
# The input options' table: every row of rows.py run through the program, rows side by side, and the rows
# that say so again at 4 threads; check.py checks each row against its basin's reference and its basin's
# default row (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
export OMP_DYNAMIC=false

# run_row NAME THREADS: the row's inputs and run in NAME_tTHREADS; the exit status in its file rc. The
# wave model's rows run their simulation file, the others their control file.
run_row() {
  local dir="$work/$1_t$2" input=case.zfcards
  mkdir -p "$dir" && cd "$dir" || return 1
  /usr/bin/python3 "$here/make_inputs.py" "$1" "$2" > make.txt 2>&1 || { echo 99 > rc; return 0; }
  [ -f case.sim ] && input=case.sim
  "$zefrin" "$input" > console.txt 2>&1 <&-
  echo $? > rc
}

# Runs of one thread four at a time, then the rows that also run at 4 threads two at a time.
for name in $(/usr/bin/python3 "$here/rows.py"); do
  run_row "$name" 1 &
  while [ "$(jobs -rp | wc -l)" -ge 4 ]; do wait -n; done
done
wait
for name in $(/usr/bin/python3 "$here/rows.py" 4); do
  run_row "$name" 4 &
  while [ "$(jobs -rp | wc -l)" -ge 2 ]; do wait -n; done
done
wait
cd "$work"
/usr/bin/python3 "$here/check.py" . || status=1
case_end
