#!/usr/bin/env bash
# The explicit dam break on a dry bed in a closed channel at drying depths of 0.01 and 0.05 m, each at 1 and
# 4 threads; check.py reads the stored levels and pressures for the water, the fan and the front.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
export OMP_DYNAMIC=false
for run in "d01t1 1 0.01" "d01t4 4 0.01" "d05t1 1 0.05" "d05t4 4 0.05"; do
  set -- $run
  case_inputs "$work/$1" "$2" "$3"
  case_zefrin dam.zfcards "$1" || case_end
done
cd "$work"
/usr/bin/python3 "$here/check.py" || status=1
case_end
