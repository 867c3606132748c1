#!/usr/bin/env bash
# The tidal inlet example with its four-constituent string, at 1 and 4 threads; check.py compares the level
# at the string's middle cell with the constituent sum (see README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_threads inlet.zfcards
