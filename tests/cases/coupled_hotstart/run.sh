#!/usr/bin/env bash
# A coupled run restarted at 6 h runs the wave model at start-up and once per steering interval on the
# spectra the continuous run uses at those times (see README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_run "$work/full" beach.zfcards "continuous run" full || case_end
mkdir -p "$work/rest"
cp "$work/full/Hot_Start.h5" "$work/rest/" || exit 1
cd "$work/rest"
/usr/bin/python3 "$here/make_inputs.py" rest || exit 1
case_zefrin beach.zfcards "restarted run" || case_end
case_lines console.txt "Skipping 2 spectra" || case_end
[ "$(grep -c '^\*\*\* Starting ZEFRIN-Wave run \*\*\*$' console.txt)" = 2 ] || {
  echo "restarted run: the steering cycle did not run the wave model twice"; status=1; }
cd "$work"
/usr/bin/python3 "$here/check.py" full rest || status=1
case_end
