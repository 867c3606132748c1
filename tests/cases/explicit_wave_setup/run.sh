#!/usr/bin/env bash
# Wave set-up on the plane beach of coupled_setup run by the explicit solver with the wave model inline, at
# 1 and 4 threads, against the cross-shore momentum balance of the run's own heights (coupled_setup's
# check.py with the tolerance of this case; see README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
for n in 1 4; do
  case_inputs "$work/t$n" "$n"
  case_zefrin setup.zfcards "t$n" || case_end
done
cd "$work"
/usr/bin/python3 "$here/../coupled_setup/check.py" t1 t4 0.012 || status=1
case_end
