#!/usr/bin/env bash
# A mesh channel whose bed stands above the start level everywhere, filled from its strings (an inflow at
# the head without a direction, a water level at the mouth), at 1 and 4 threads; check.py weighs the
# steady discharge against the inflow (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_threads channel.zfcards
