#!/usr/bin/env bash
# The explicit estuary example (river and tidal sea strings with their salinity, sediment from the library)
# at 1 and 4 threads; check.py looks at the salinity and the bed and compares the two runs bit for bit (see
# README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_threads explicit_estuary.zfcards
