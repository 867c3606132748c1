#!/usr/bin/env bash
# The coupled beach example (real inline waves) with its offshore column held at level 0 and its south and
# north rows as cross-shore strings, one step from rest. The strings' faces have no flux until their
# balance velocity enters a few outer iterations in; the convergence test must not take that for
# divergence: the first step is taken whole, not recalculated with halved steps.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
cp "$examples/coupled"/* . || exit 1
/usr/bin/python3 - <<'PY' || exit 1
ni, nj = 60, 40  # examples/coupled/make_beach.py
offshore = [1 + (j - 1) * ni for j in range(1, nj + 1)]
south = list(range(2, ni))
north = [i + (nj - 1) * ni for i in range(2, ni)]
with open("beach.bid", "w") as f:
    f.write("3\n" + "".join(f"{len(c)}\n" + " ".join(map(str, c)) + "\n" for c in (offshore, south, north)))
cards = open("beach.zfcards").read().replace("DURATION_RUN                 1.0 hrs", "DURATION_RUN 10.0 sec")
cards = cards.replace("END_PARAMETERS", """CROSS_SHORE_CELLSTRING "beach.bid" 2
CROSS_SHORE_CELLSTRING "beach.bid" 3
BOUNDARY_BEGIN
  CELLSTRING "beach.bid" 1
  WSE_BEGIN
    WSE_VALUE 0.0
  WSE_END
BOUNDARY_END
END_PARAMETERS""")
open("beach.zfcards", "w").write(cards)
PY
case_zefrin beach.zfcards strings || case_end
case_lines console.txt "ntime=       1,  dt=  10.000, time= 1.00000E+01, Active Cells=2138" "  END OF SIMULATION "
if grep -q "Recalculating" console.txt; then
  echo "the first step was recalculated:"; grep -B4 "Recalculating" console.txt | head -n 20; status=1
fi
grep -q "ntime=       2" console.txt && { echo "more than one step"; status=1; }
case_end
