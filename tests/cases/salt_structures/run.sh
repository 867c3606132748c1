#!/usr/bin/env bash
# A salty reservoir draining through a weir and a culvert into a fresh closed basin, at 1 and 4 threads;
# check.py sums the salt of both (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_threads salt.zfcards
