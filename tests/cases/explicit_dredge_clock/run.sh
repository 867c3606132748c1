#!/usr/bin/env bash
# The explicit loop's dredging clock at 1 and 4 threads: check.py reads the operation's log (see README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_threads dredge.zfcards
