#!/usr/bin/env bash
# A spectrum seen at an observation cell and a nest point of the offshore column, written back on the
# input's frequencies and bins, against the input record (see README.md); 35 bins and the fast mode, at
# one and at four threads.
set -uo pipefail
zefrin="$1"; work="$2"
here="$(cd "$(dirname "$0")" && pwd)"
export OMP_WAIT_POLICY="${OMP_WAIT_POLICY:-passive}"
status=0
for fast in 0 1; do
  iprp=$([ $fast -eq 1 ] && echo -1 || echo 0)
  for threads in 1 4; do
    dir="$work/fast$fast-$threads"
    rm -rf "$dir"; mkdir -p "$dir"; cd "$dir"
    /usr/bin/python3 "$here/make_inputs.py" "$iprp" "$threads" || exit 1
    if ! "$zefrin" rt.sim > console.txt 2>&1 <&-; then
      echo "fast $fast at $threads threads: the run failed"; tail -n 20 console.txt; status=1; continue
    fi
    grep -qxF "NO CHANGE OF INPUT SPECTRUM" console.txt || { echo "the run changed the frequencies"; status=1; }
    /usr/bin/python3 "$here/check.py" "$fast" "$dir" || status=1
  done
done
[ $status -eq 0 ] && echo "wave_spectra_roundtrip: ok"
exit $status
