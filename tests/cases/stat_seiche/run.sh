#!/usr/bin/env bash
# Flow statistics of the seiche of restart_seiche over its whole run (two periods), at 1 and 4 threads, and
# the same run stopped at its hot start and continued. check.py reads the statistics files with h5py.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
set -e
make="$here/../restart_seiche/make_inputs.py"
run() {  # folder, threads, kind
  mkdir -p "$work/$1"
  (cd "$work/$1" && /usr/bin/python3 "$make" "$2" "$3" &&
    sed -i 's/^END_PARAMETERS/GLOBAL_STATISTICS 0 384 4 sec\nEND_PARAMETERS/' seiche.zfcards &&
    "$zefrin" seiche.zfcards > "console_$3.txt" 2>&1 <&-) || { cat "$work/$1/console_$3.txt"; exit 1; }
}
run t1 1 full
run t4 4 full
run split 1 first
run split 1 rest
cd "$work"
/usr/bin/python3 "$here/check.py"
echo "stat_seiche: ok"
