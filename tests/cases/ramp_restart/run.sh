#!/usr/bin/env bash
# The salt estuary run straight through to 3 h, against the same run stopped at its hot start at 1 h, inside
# the 3-hour start-up ramp, and continued from the hot-start file into the same solution files, at 1 and 4
# threads; at 1 thread also continued from the same file without the ramp's start values (a file of an
# earlier release). check.py compares them (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
export OMP_DYNAMIC=false
for n in 1 4; do
  case_run "$work/full_t$n" salt_estuary.zfcards "full t$n" full "$n" || case_end
  case_run "$work/split_t$n" salt_estuary.zfcards "first t$n" first "$n" || case_end
  if [ "$n" = 1 ]; then
    mkdir -p "$work/old_t1"
    cp "$work/split_t1"/* "$work/old_t1/"
  fi
  /usr/bin/python3 "$make" rest "$n" || exit 1
  case_zefrin salt_estuary.zfcards "rest t$n" || case_end
done
cd "$work/old_t1"
/usr/bin/python3 - <<'PY' || exit 1
import h5py
with h5py.File("Hot_Start.h5", "r+") as f:
    del f["Ramp_Start_Values"]
PY
/usr/bin/python3 "$make" rest 1 || exit 1
case_zefrin salt_estuary.zfcards "rest without the start values" || case_end
cd "$work"
/usr/bin/python3 "$here/check.py" || status=1
case_end
