#!/usr/bin/env bash
# The beach driven by waves read from datasets, run straight through to 2 h, against the same run stopped at
# its hot start at 1 h and continued from the hot-start file into the same solution files, at 1 and 4
# threads; the first part at 1 thread is also continued at 4. check.py compares them (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_restarts beach_datasets.zfcards
