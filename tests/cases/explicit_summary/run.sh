#!/usr/bin/env bash
# The explicit solver's summaries say what is in force: one warning each for the three common cards it does
# not follow, naming what it does instead; first order and no Riemann solver in the flow summary; its
# culvert in its own summary and no "Structures: OFF" from the common one; the start state's Courant
# number. The first output marks the dry bank as every later output does (check.py).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_run run summary.zfcards summary || case_end
case_lines console.txt \
  "WARNING: RIEMANN_SOLVER does not act in the explicit solver:" \
  "  it advances levels and face discharges on a staggered grid, without a Riemann solver" \
  "WARNING: EXPLICIT_ORDER does not act in the explicit solver:" \
  "  its scheme is first order, upwind momentum advection and a forward step in time" \
  "WARNING: ADVECTION_SCHEME does not act in the explicit solver:" \
  "  it takes first-order upwind momentum advection; NONE switches advection off" \
  "    Order Accuracy:              1" "    Riemann Solver:             NONE" \
  "  Structures      - ON (1 culvert)" \
  "  Courant number  - 0.221 (largest of the start state, (|u| + sqrt(gh)) dt/dx)"
for w in RIEMANN_SOLVER EXPLICIT_ORDER ADVECTION_SCHEME; do
  [ "$(grep -c "^WARNING: $w does not act" console.txt)" = 1 ] || { echo "not one warning for $w"; status=1; }
done
! grep -q "Structures:  *OFF\|UNRECOGNIZED CARD: \(RIEMANN_SOLVER\|EXPLICIT_ORDER\|ADVECTION_SCHEME\)" console.txt ||
  { echo "a structures line OFF or a card warned as unrecognised"; status=1; }
/usr/bin/python3 "$here/check.py" . || status=1
case_end
