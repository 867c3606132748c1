#!/usr/bin/env bash
# The explicit inlet example (tidal string at sea, river string, rubble mound, culvert to a pond) at 1 and
# 4 threads; check.py compares the sea string's level with the constituent sum and the two runs bit for
# bit, and looks at the pond and the river (see README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_threads explicit_inlet.zfcards
