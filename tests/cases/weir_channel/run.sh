#!/usr/bin/env bash
# A steady river over a method-1 weir across a channel one cell wide, at 1 and 4 threads; check.py compares
# the velocities of the weir's two neighbours with the weir's unit discharge over their depth (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_threads channel.zfcards
