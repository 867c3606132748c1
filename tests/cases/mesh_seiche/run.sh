#!/usr/bin/env bash
# The first-mode seiche of a closed basin on a Cartesian grid, a mesh of squares and a skewed mesh of
# triangles, each at 1 and 4 threads; check.py compares each one's period with Merian's formula and its
# decay with the damping of the time scheme alone (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
export OMP_DYNAMIC=false
for kind in cart quad tri; do
  for n in 1 4; do
    case_inputs "$work/${kind}_t$n" "$n" "$kind"
    case_zefrin seiche.zfcards "${kind}_t$n" || case_end
  done
done
cd "$work"
/usr/bin/python3 "$here/check.py" . || status=1
case_end
