#!/usr/bin/env bash
# The beach of explicit_longshore on constant waves with a steady alongshore wind, on the explicit road at
# 1 and 4 threads; check.py compares the current with the balance of the wind and the waves' bed friction.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
make="$here/../explicit_longshore/make_inputs.py"
for n in 1 4; do
  case_inputs "$work/t$n" "$n" constant
  case_zefrin beach.zfcards "t$n" || case_end
done
cd "$work"
/usr/bin/python3 "$here/check.py" t1 t4 || status=1
case_end
