#!/usr/bin/env bash
# A spectrum seen at an observation cell and a nest point of the offshore column, written back on the
# input's frequencies and bins, against the input record (see README.md); 35 bins and the fast mode, at
# one and at four threads.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
for fast in 0 1; do
  iprp=$([ $fast -eq 1 ] && echo -1 || echo 0)
  for threads in 1 4; do
    dir="$work/fast$fast-$threads"
    case_run "$dir" rt.sim "fast $fast at $threads threads" "$iprp" "$threads" || continue
    grep -qxF "NO CHANGE OF INPUT SPECTRUM" console.txt || { echo "the run changed the frequencies"; status=1; }
    /usr/bin/python3 "$here/check.py" "$fast" "$dir" || status=1
  done
done
case_end
