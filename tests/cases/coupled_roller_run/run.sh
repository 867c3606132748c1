#!/usr/bin/env bash
# The coupled example with the surface roller (examples/coupled/beach_roller.zfcards) runs to its end at 1
# and 4 threads with the same bits, writes the roller on the wave grid and on the flow grid, and exits 0.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
for n in 1 4; do
  rm -rf "$work/t$n"; mkdir -p "$work/t$n"; cd "$work/t$n"
  cp "$examples/coupled/make_beach.py" . && /usr/bin/python3 make_beach.py "$n" || exit 1
  case_zefrin beach_roller.zfcards "t$n" || case_end
  case_lines console.txt "  END OF SIMULATION " "*** Starting Roller ****" "*** Roller Finished ****" \
    "Roller Model:                   ON" || case_end
done
cd "$work"
/usr/bin/python3 "$here/check.py" t1 t4 || status=1
case_end
