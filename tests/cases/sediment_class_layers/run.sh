#!/usr/bin/env bash
# Three size classes settle out of still water onto a layered bed in a closed basin: each class's sand in
# the water and in the bed layers, as the output file stores them, stays what it was; at 1 and 4 threads,
# which must agree bit for bit. check.py (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_threads basin.zfcards
