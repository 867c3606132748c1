#!/usr/bin/env bash
# A reservoir emptying through a full box culvert into a sea held by a water-level string, at 1 and 4
# threads; check.py compares the level difference with the emptying law of a full barrel (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_threads drain.zfcards
