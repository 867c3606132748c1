#!/usr/bin/env bash
# A seiche run straight through, against the same run stopped at its hot start (a quarter period, peak
# currents) and continued from the hot-start file into the same solution files; a second continuation from
# a copy of that file; still water the same way; each at 1 and 4 threads. At 1 thread also: the first part
# at 1 thread continued at 4, and continuations from copies of the file without the step of its run (a file
# of an earlier release) and with an edited water level. check.py compares the files.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
set -e
run() {  # folder, threads, kind, amplitude
  mkdir -p "$work/$1"
  (cd "$work/$1" && /usr/bin/python3 "$here/make_inputs.py" "$2" "$3" "$4" &&
    "$zefrin" seiche.zfcards > "console_$3.txt" 2>&1 <&-) || { cat "$work/$1/console_$3.txt"; exit 1; }
}
# copy_first FROM TO: the first part's files (solution files and hot-start file) into a fresh folder.
copy_first() {
  mkdir -p "$work/$2"
  cp "$work/$1"/seiche_*.h5 "$work/$1/Hot_Start.h5" "$work/$2/"
}
for n in 1 4; do
  for amp in 0.05 0; do
    tag="t${n}_a${amp}"
    run "full_$tag" "$n" full "$amp"
    run "split_$tag" "$n" first "$amp"
    cp "$work/split_$tag/Hot_Start.h5" "$work/split_$tag/hot_at_48s.h5"
    copy_first "split_$tag" "again_$tag"
    if [ "$tag" = t1_a0.05 ]; then
      for v in cross old edited; do copy_first "split_$tag" "${v}_$tag"; done
    fi
    run "split_$tag" "$n" rest "$amp"
    run "again_$tag" "$n" rest "$amp"
  done
done
tag=t1_a0.05
run "cross_$tag" 4 rest 0.05
/usr/bin/python3 - "$work/old_$tag/Hot_Start.h5" "$work/edited_$tag/Hot_Start.h5" <<'PY'
import sys
import h5py
with h5py.File(sys.argv[1], "r+") as f:
    del f["Double_Precision_State"]
with h5py.File(sys.argv[2], "r+") as f:
    v = f["Datasets/Water_Elevation/Values"]
    row = v[0]
    row[40] += 1e-3
    v[0] = row
PY
run "old_$tag" 1 rest 0.05
run "edited_$tag" 1 rest 0.05
cd "$work"
/usr/bin/python3 "$here/check.py"
echo "restart_seiche: ok"
