#!/usr/bin/env bash
# A seiche run straight through, against the same run stopped at its hot start (a quarter period, peak
# currents) and continued from the hot-start file into the same solution files; a second continuation from
# a copy of that file; still water the same way; each at 1 and 4 threads. check.py compares the files.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
set -e
run() {  # folder, threads, kind, amplitude
  mkdir -p "$work/$1"
  (cd "$work/$1" && /usr/bin/python3 "$here/make_inputs.py" "$2" "$3" "$4" &&
    "$zefrin" seiche.zfcards > "console_$3.txt" 2>&1 <&-) || { cat "$work/$1/console_$3.txt"; exit 1; }
}
for n in 1 4; do
  for amp in 0.05 0; do
    tag="t${n}_a${amp}"
    run "full_$tag" "$n" full "$amp"
    run "split_$tag" "$n" first "$amp"
    cp "$work/split_$tag/Hot_Start.h5" "$work/split_$tag/hot_at_48s.h5"
    mkdir -p "$work/again_$tag"
    cp "$work/split_$tag"/seiche_*.h5 "$work/split_$tag/Hot_Start.h5" "$work/again_$tag/"
    run "split_$tag" "$n" rest "$amp"
    run "again_$tag" "$n" rest "$amp"
  done
done
cd "$work"
/usr/bin/python3 "$here/check.py"
echo "restart_seiche: ok"
