#!/usr/bin/env bash
# The example of waves read from datasets (examples/coupled/beach_datasets.zfcards) at 1 and 4 threads;
# check.py compares the runs and what the flow made of the datasets.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_threads beach_datasets.zfcards
