#!/usr/bin/env bash
# Wind set-up in the closed basin of examples/wind, run by the explicit solver at 1 and 4 threads and by
# the implicit one on the same files; check.py compares the mean surface slope with the steady balance.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
for run in "explicit 1" "explicit 4" "implicit 4"; do
  set -- $run
  case_inputs "$work/$1-t$2" "$2" "$1"
  /usr/bin/python3 make_wind_grid.py || exit 1
  case_zefrin wind.zfcards "$1-t$2" || case_end
done
cd "$work"
/usr/bin/python3 "$here/check.py" explicit-t1 explicit-t4 implicit-t4 || status=1
case_end
