#!/usr/bin/env bash
# The mesh example runs through set-up and the time loop to the end block.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_runs_through mesh channel.zfcards
