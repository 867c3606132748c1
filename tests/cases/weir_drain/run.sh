#!/usr/bin/env bash
# A reservoir emptying over a method-1 weir into a sea held by a water-level string, at 1 and 4 threads;
# check.py compares the head with the analytical emptying law (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_threads drain.zfcards
