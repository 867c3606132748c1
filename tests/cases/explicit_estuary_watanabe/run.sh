#!/usr/bin/env bash
# The explicit estuary example with the Watanabe formulation (explicit_estuary_watanabe.zfcards) at 1 and 4
# threads; check.py looks at the bed and compares the two runs bit for bit (see README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_threads explicit_estuary_watanabe.zfcards
