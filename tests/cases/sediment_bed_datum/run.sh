#!/usr/bin/env bash
# A closed basin at rest whose suspended sand settles, with its bed at 0.5, 10 and 100 m below the datum
# under the same 10 m of water: the budget and the stored bed close alike at every datum; the deepest at
# 1 and 4 threads. check.py (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
for bed in 0.5 10 100; do
  case_run "$work/b$bed" basin.zfcards "b$bed" 1 "$bed" || case_end
done
case_run "$work/b100-4" basin.zfcards "b100-4" 4 100 || case_end
cd "$work"
/usr/bin/python3 "$here/check.py" b0.5 b10 b100 b100-4 || status=1
case_end
