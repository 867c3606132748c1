#!/usr/bin/env bash
# The explicit twin of the coupled example (examples/coupled/beach_explicit.zfcards) runs to its end at 1 and
# 4 threads with the same wave results, and its waves drive set-up and a current along the beach.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
for n in 1 4; do
  rm -rf "$work/t$n"; mkdir -p "$work/t$n"; cd "$work/t$n"
  cp "$examples/coupled/make_beach.py" . && /usr/bin/python3 make_beach.py "$n" || exit 1
  case_zefrin beach_explicit.zfcards "t$n" || case_end
  case_lines console.txt "  END OF SIMULATION " "*** Starting ZEFRIN-Wave run ***" || case_end
done
cd "$work"
/usr/bin/python3 "$here/../coupled_beach_run/check.py" t1 t4 beach_explicit || status=1
case_end
