#!/usr/bin/env bash
# The estuary example runs with its river and sea strings at 1 and 4 threads; after the ramp the level at
# the mouth follows the sea series (check.py, README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_threads estuary.zfcards
