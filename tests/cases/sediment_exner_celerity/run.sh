#!/usr/bin/env bash
# A Gaussian hump on the bed of a uniform channel flow travels downstream at the celerity of the Exner
# equation; at 1 and 4 threads, which must agree bit for bit, and as two classes of one diameter.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
# The same sand as two classes of one diameter, half and half, must move the hump as the single class does.
for n in 1 4; do
  case_inputs "$work/t$n" "$n"
  case_zefrin channel.zfcards "t$n" || case_end
done
case_inputs "$work/two" 1 two
case_zefrin channel.zfcards two || case_end
cd "$work"
/usr/bin/python3 "$here/check.py" t1 t4 two || status=1
case_end
