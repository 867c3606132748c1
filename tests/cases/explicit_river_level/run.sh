#!/usr/bin/env bash
# A river running over a flat channel to a level string, run by the explicit solver at 1 and 4 threads and
# by the implicit one on the same files; check.py compares the rise of the level upstream with gradually
# varied flow.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
for run in "explicit 1" "explicit 4" "implicit 1"; do
  set -- $run
  case_inputs "$work/$1-t$2" "$2" "$1"
  case_zefrin river.zfcards "$1-t$2" || case_end
done
cd "$work"
/usr/bin/python3 "$here/check.py" explicit-t1 explicit-t4 implicit-t1 || status=1
case_end
