#!/usr/bin/env bash
# Waves from datasets on a mesh whose node directions straddle north, at 1 and 4 threads; check.py asks
# for cell directions at 0 degrees.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_threads channel.zfcards
