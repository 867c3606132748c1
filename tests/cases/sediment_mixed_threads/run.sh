#!/usr/bin/env bash
# The three-class sediment example at 1 and 4 threads: the same concentrations, bed and bed composition, bit
# for bit; the bed-composition datasets and the flagged percentiles read back.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_threads mixed.zfcards
