#!/usr/bin/env bash
# A basin behind a method-1 tide gate open on the ebb, a river into it and a tide beyond it: three tides at
# 1 thread, the first (to past the first closing) at 4 threads. check.py integrates the orifice law for the
# basin's level and reads the discharge file and the stored levels (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
export OMP_DYNAMIC=false
case_run "$work/t1" basin.zfcards t1 1 || case_end
case_run "$work/t4" basin.zfcards t4 4 1620 || case_end
cd "$work"
/usr/bin/python3 "$here/check.py" t1 t4 || status=1
case_end
