#!/usr/bin/env bash
# The longshore current of a saturated surf zone driven by waves read from datasets, at 1 and 4 threads;
# check.py compares the currents with Longuet-Higgins' and with the in-process run on the stand-in waves.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_threads beach.zfcards
