#!/usr/bin/env bash
# Thacker's planar surface in a paraboloid bowl, with the two-level and the three-level time scheme, each at
# 1 and 4 threads; check.py weighs the water the cells hold at the start and at the end of 2.5 periods and
# times the swing (README.md). At 1 thread each scheme also runs stopped at its hot start at 1200 s and
# continued from that file in a fresh folder.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
export OMP_DYNAMIC=false
for scheme in TWO-LEVEL THREE-LEVEL; do
  for n in 1 4; do
    case_inputs "$work/$scheme/t$n" "$n" "$scheme"
    case_zefrin bowl.zfcards "$scheme t$n" || case_end
  done
  case_inputs "$work/$scheme/first" 1 "$scheme" first
  case_zefrin bowl.zfcards "$scheme first part" || case_end
  case_inputs "$work/$scheme/rest" 1 "$scheme" rest
  cp "$work/$scheme/first/bowl_hot.h5" . || exit 1
  case_zefrin bowl.zfcards "$scheme continuation" || case_end
done
cd "$work"
/usr/bin/python3 "$here/check.py" TWO-LEVEL THREE-LEVEL || status=1
case_end
