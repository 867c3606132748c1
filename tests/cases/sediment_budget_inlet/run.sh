#!/usr/bin/env bash
# A coupled inlet with waves, wave-induced transport, tide gates, a rubble mound and a drying flat, at 1 and
# 4 threads; check.py holds the sediment budget against the bed and water the runs stored (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_threads inlet.zfcards
