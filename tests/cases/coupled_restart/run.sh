#!/usr/bin/env bash
# The coupled beach (waves inline, a tide of sea water over brackish water, two sand classes) run straight
# through to 12 h, against the same run stopped at its hot start at 5 h, between two wave runs, and continued
# from the hot-start file into the same solution files, at 1 and 4 threads; the first part at 1 thread is
# also continued at 4. check.py compares the files and the sediment budgets (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_restarts beach.zfcards
