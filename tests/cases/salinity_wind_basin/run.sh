#!/usr/bin/env bash
# A uniform salinity and a salt front in a closed basin under wind, each at 1 and 4 threads; check.py
# reads the stored salinity and water levels (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
for kind in uniform front; do
  for n in 1 4; do
    case_run "$work/$kind$n" basin.zfcards "$kind, $n threads" "$kind" "$n" || case_end
  done
done
cd "$work"
/usr/bin/python3 "$here/check.py" uniform1 uniform4 front1 front4 || status=1
case_end
