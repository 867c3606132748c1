#!/usr/bin/env bash
# The ASCII super files of every group a coupled beach with sediment writes, the wave mass flux on: each
# dataset file against its twin in the ORVID solution file, at 1 and 4 threads (check.py, README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_threads case.zfcards
