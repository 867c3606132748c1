#!/usr/bin/env bash
# Two closed basins joined only by a culvert, the higher one salty, at 1 and 4 threads; check.py reads the
# ORVID water levels and salinities with h5py and sums the salt (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_threads culvert.zfcards
