#!/usr/bin/env bash
# The dataset beach with no breaking anywhere (dissipation flipped positive), at 1 and 4 threads; check.py
# asks for no current.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_threads beach_datasets.zfcards
