#!/usr/bin/env bash
# The telescoping example's explicit variant runs through set-up and the time loop to the end block.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_runs_through telescoping bay_explicit.zfcards
