#!/usr/bin/env bash
# Stoker's dam break over still water, run by the explicit solver through the program from an ASCII
# initial-condition file, at 1 and 4 threads; check.py compares the water level at 50 s with the exact
# solution.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_threads stoker.zfcards
