#!/usr/bin/env bash
# An output named after one of the run's inputs stops the run with exit status 1 before the input is
# touched: the log, the hot start and the wave model's result file.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
cp "$examples/basin/basin.cart" .
unchanged() {  # label, file, checksum before
  [ "$(md5sum < "$2")" = "$3" ] || { echo "$1: $2 was changed"; status=1; }
}
grid_sum="$(md5sum < basin.cart)"

# The log named after the control file.
case_hour log "DIAGNOSTIC_FILE log.zfcards\n"
ctl_sum="$(md5sum < log.zfcards)"
case_fails log.zfcards "ERROR: Could not access output file" "log.zfcards"
unchanged log log.zfcards "$ctl_sum"

# The hot start named after the grid file.
case_hour hot "HOT_START_FILE basin.cart\nHOT_START_TIME 0.5 hrs\n"
case_fails hot.zfcards "ERROR: Could not access output file" "basin.cart"
unchanged hot basin.cart "$grid_sum"

# The wave model's result file named after its depth file.
printf 'ZEFRIN    0 0 0\nOPTS  w.opt\nDEP   w.dep\nSPEC  w.spc\nWAVE  w.dep\n' > w.sim
printf '0 !iprp\n' > w.opt
printf '3 2 10\n5 5 5\n5 5 5\n' > w.dep
printf '3 2\n0.08 0.1 0.12\n1 0 0 0.1 0\n0.1 0.1\n0.2 0.2\n0.1 0.1\n' > w.spc
dep_sum="$(md5sum < w.dep)"
case_fails w.sim "ERROR: Could not access output file" "w.dep"
unchanged wave w.dep "$dep_sum"
case_end
