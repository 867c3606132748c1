#!/usr/bin/env bash
# A coupled run restarted at 6 h from a hot-start file that holds both wave levels makes no start-up run and
# runs the wave model once per steering interval on the spectra the continuous run uses at those times, the
# same at 1 and 4 threads; from a file without the levels (an earlier release's) it runs the wave model at
# start-up, as before (see README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_run "$work/full" beach.zfcards "continuous run" full || case_end
# The restart at 1 and at 4 threads, and at 1 thread from the file without its wave levels.
for n in 1 4 old; do
  mkdir -p "$work/rest$n"
  cp "$work/full/Hot_Start.h5" "$work/rest$n/" || exit 1
  cd "$work/rest$n"
  threads=$n
  if [ "$n" = old ]; then
    threads=1
    /usr/bin/python3 -c 'import h5py; f = h5py.File("Hot_Start.h5", "r+"); del f["Wave_Levels"]' || exit 1
  fi
  /usr/bin/python3 "$here/make_inputs.py" rest "$threads" || exit 1
  case_zefrin beach.zfcards "restarted run, $n threads" || case_end
  if [ "$n" = old ]; then
    case_lines console.txt "Skipping 2 spectra" || case_end
  else
    case_lines console.txt "Skipping 3 spectra" || case_end
  fi
  [ "$(grep -c '^\*\*\* Starting ZEFRIN-Wave run \*\*\*$' console.txt)" = 2 ] || {
    echo "restarted run: the steering cycle did not run the wave model twice"; status=1; }
done
cd "$work"
/usr/bin/python3 "$here/check.py" full rest1 rest4 restold || status=1
case_end
