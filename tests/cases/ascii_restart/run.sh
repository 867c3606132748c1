#!/usr/bin/env bash
# A wind-driven basin run straight through, against the same run stopped at 1 h and restarted from its own
# ASCII super files as the initial condition: on an all-active grid turned by 30 degrees (the file holding
# the grid file's cells with status flags) and on a turned grid with inactive and dry cells (the file as
# the super files hold it); each at 1 and 4 threads. check.py compares the solution files.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
export OMP_DYNAMIC=false
for grid in rotated inactive; do
  for n in 1 4; do
    case_inputs "$work/${grid}_t$n" "$grid" "$n"
    case_zefrin cont.zfcards "$grid t$n cont" || case_end
    case_zefrin first.zfcards "$grid t$n first" || case_end
    /usr/bin/python3 "$make" ic "$grid" || exit 1
    case_zefrin rest.zfcards "$grid t$n rest" || case_end
  done
done
cd "$work"
/usr/bin/python3 "$here/check.py" rotated_t1 rotated_t4 inactive_t1 inactive_t4 || status=1
case_end
