#!/usr/bin/env bash
# The sediment example with its datum at 0 and moved up 500 m: the same bed change. check.py (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
for shift in 0 500; do
  case_run "$work/d$shift" channel.zfcards "d$shift" "$shift" || case_end
done
cd "$work"
/usr/bin/python3 "$here/check.py" d0 d500 || status=1
case_end
