#!/usr/bin/env bash
# The salt estuary example at 1 and 4 threads, and at 1 thread with salinity and temperature off; check.py
# compares the fields (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_run "$work/t1" salt_estuary.zfcards t1 1 || case_end
case_run "$work/t4" salt_estuary.zfcards t4 4 || case_end
case_run "$work/off" salt_estuary.zfcards off 1 off || case_end
cd "$work"
/usr/bin/python3 "$here/check.py" t1 t4 off || status=1
case_end
