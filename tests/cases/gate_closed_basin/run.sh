#!/usr/bin/env bash
# A reservoir and a sea closed to the outside, joined through two tide gates that open and close by their
# schedules: a method-1 and a method-2 gate (regular and designated times) at 1 and 4 threads, and both
# method 2 (regular) at 1 thread. check.py reads the basin's water from the stored levels (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
export OMP_DYNAMIC=false
case_run "$work/designated_t1" basin.zfcards designated_t1 1 designated || case_end
case_run "$work/designated_t4" basin.zfcards designated_t4 4 designated || case_end
case_run "$work/regular" basin.zfcards regular 1 regular || case_end
cd "$work"
/usr/bin/python3 "$here/check.py" designated_t1 designated_t4 regular || status=1
case_end
