#!/usr/bin/env bash
# A coupled run restarted at 6 h runs the wave model at start-up and once per steering interval on the
# spectra the continuous run uses at those times, the same at 1 and 4 threads (see README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_run "$work/full" beach.zfcards "continuous run" full || case_end
# The restart at 1 and at 4 threads.
for n in 1 4; do
  mkdir -p "$work/rest$n"
  cp "$work/full/Hot_Start.h5" "$work/rest$n/" || exit 1
  cd "$work/rest$n"
  /usr/bin/python3 "$here/make_inputs.py" rest "$n" || exit 1
  case_zefrin beach.zfcards "restarted run, $n threads" || case_end
  case_lines console.txt "Skipping 2 spectra" || case_end
  [ "$(grep -c '^\*\*\* Starting ZEFRIN-Wave run \*\*\*$' console.txt)" = 2 ] || {
    echo "restarted run: the steering cycle did not run the wave model twice"; status=1; }
done
cd "$work"
/usr/bin/python3 "$here/check.py" full rest1 rest4 || status=1
case_end
