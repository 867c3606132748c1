#!/usr/bin/env bash
# The longshore current of a saturated surf zone on the explicit road, driven by waves read from datasets,
# at 1 and 4 threads; check.py compares the current with Longuet-Higgins'.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_threads beach.zfcards
