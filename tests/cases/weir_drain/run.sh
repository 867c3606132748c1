#!/usr/bin/env bash
# A reservoir emptying over a method-1 weir into a sea held by a water-level string, at 1 and 4 threads;
# check.py compares the head with the analytical emptying law (README.md). The weir as method 2 stops
# at set-up.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
# The same weir as method 2: one cell wide where narrow channels are not allowed, it would never open, so
# set-up stops naming it.
case_inputs "$work/method2" 1 2
case_error_block drain "ERROR: Weir 1 is one cell wide and would never open
  Cell: 35
  Narrow channels are not allowed, so the wetting and drying dries that cell
  Give NARROW_CHANNELS ON, widen the structure, or make it method 1
  At: card WEIR, line 12 of drain.zfcards"
# With narrow channels allowed, as the message advises, the same method-2 weir passes water: a quarter of an
# hour, one line of "fort.208" per step, each discharge positive (bay to sea).
case_inputs "$work/method2_narrow" 1 2
sed -i -e 's/^DURATION_RUN .*/DURATION_RUN 0.25 hrs/' -e 's/^END_PARAMETERS/NARROW_CHANNELS ON\nEND_PARAMETERS/' drain.zfcards
if case_zefrin drain.zfcards method2_narrow; then
  awk 'NF != 2 || $2 <= 0 { bad = 1 } END { exit bad || NR != 30 }' fort.208 \
    || { echo "method2_narrow: fort.208 has not 30 positive discharges"; cat fort.208; status=1; }
fi
case_threads drain.zfcards
