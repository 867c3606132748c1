#!/usr/bin/env bash
# Wind set-up in the bundled closed basin (examples/wind), in the Eulerian and the Lagrangian frame, each at
# 1 and 4 threads; check.py reads the ORVID water levels with h5py.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
for frame in EULERIAN LAGRANGIAN; do
  for n in 1 4; do
    case_inputs "$work/$frame-t$n" "$examples/wind/wind.zfcards" "$frame" "$n"
    /usr/bin/python3 "$examples/wind/make_wind_grid.py" || exit 1
    case_zefrin wind.zfcards "$frame-t$n" || case_end
  done
done
cd "$work"
/usr/bin/python3 "$here/check.py" EULERIAN-t1 EULERIAN-t4 LAGRANGIAN-t1 LAGRANGIAN-t4 || status=1
case_end
