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
  Give NARROW_CHANNELS ON, widen the structure, or make it method 1"
case_threads drain.zfcards
