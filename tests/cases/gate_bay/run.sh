#!/usr/bin/env bash
# A bay behind a method-1 tide gate beside a tidal sea, on 100 m and 10 m cells, always open and open on
# the ebb only; the always-open gate on 100 m cells at 1 and 4 threads. check.py compares the gate's
# discharge file with the gate law and with the bay's water (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
for dx in 100 10; do
  for s in open ebb; do
    case_run "$work/${s}_$dx" bay.zfcards "${s}_$dx" 1 $dx $s || case_end
  done
done
case_run "$work/open_100_t4" bay.zfcards open_100_t4 4 100 open || case_end
cd "$work"
/usr/bin/python3 "$here/check.py" . || status=1
case_end
