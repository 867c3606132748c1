#!/usr/bin/env bash
# A two-class sediment river into a closed basin on both roads (the explicit one on the Cartesian and the
# telescoping grid), each at 1 and 4 threads: the mass of each class held in the bed layers and the water
# at the end against what the class's inflow series gives.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
export OMP_DYNAMIC=false
for road in implicit explicit telescoping; do
  for n in 1 4; do
    case_run "$work/$road-$n" basin.zfcards "$road-$n" "$road" "$n" || case_end
  done
done
cd "$work"
/usr/bin/python3 "$here/check.py" || status=1
case_end
