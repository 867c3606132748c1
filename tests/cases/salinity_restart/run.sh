#!/usr/bin/env bash
# The salt estuary run straight through to 12 h, against the same run stopped at its hot start (6 h) and
# continued from the hot-start file into the same solution files; check.py compares them (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_run "$work/full" salt_estuary.zfcards full full || case_end
case_run "$work/split" salt_estuary.zfcards first first || case_end
/usr/bin/python3 "$here/make_inputs.py" rest || exit 1
case_zefrin salt_estuary.zfcards rest || case_end
cd "$work"
/usr/bin/python3 "$here/check.py" full split || status=1
case_end
