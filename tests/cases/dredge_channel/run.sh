#!/usr/bin/env bash
# Two dredge operations in a closed basin at rest, run straight through, and stopped at its hot start and
# continued from the hot-start file, at 1 and 4 threads; check.py reads the logs with Python's csv module
# and the bed from the ORVID solution files with h5py.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
set -e
run() {  # folder, threads, kind
  mkdir -p "$work/$1"
  (cd "$work/$1" && /usr/bin/python3 "$here/make_inputs.py" "$2" "$3" &&
    "$zefrin" dredge.zfcards > "console_$3.txt" 2>&1 <&-) || { cat "$work/$1/console_$3.txt"; exit 1; }
}
for n in 1 4; do
  run "full_t$n" "$n" full
  run "split_t$n" "$n" first
  cp "$work/split_t$n/DredgeDetailsOpNum_1.csv" "$work/split_t$n/first_op1.csv"
  run "split_t$n" "$n" rest
done
cd "$work"
/usr/bin/python3 "$here/check.py"
echo "dredge_channel: ok"
