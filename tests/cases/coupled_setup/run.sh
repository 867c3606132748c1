#!/usr/bin/env bash
# Wave set-up on a plane beach in a closed basin turned 30 degrees to the wave grid, against the cross-shore
# momentum balance of the run's own heights (see README.md), at 1 and 4 threads.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_threads setup.zfcards
