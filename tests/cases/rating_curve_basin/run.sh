#!/usr/bin/env bash
# A basin filled at a constant rate through one string and drained through another by the flow of a
# stage-flux curve, at 1 and 4 threads: it settles where the curve's outflow equals the inflow (check.py,
# README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_threads case.zfcards
