#!/usr/bin/env bash
# A river channel with the explicit solver's own suspended-sand model (A-D) and an hour's rain, run on a
# telescoping grid (cells of 20 m and 10 m) at 1 and 4 threads and on the Cartesian grid of 10 m cells;
# check.py compares the discharge, the level and the sand (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
for run in "tel 1" "tel 4" "cart 1"; do
  set -- $run
  case_run "$work/$1$2" channel.zfcards "$1$2" "$1" "$2" || case_end
done
cd "$work"
/usr/bin/python3 "$here/check.py" tel1 tel4 cart1 || status=1
case_end
