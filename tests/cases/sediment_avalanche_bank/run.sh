#!/usr/bin/env bash
# A sand bank steeper than the angle of repose under still water slumps to the repose slope, keeping its
# volume; at 1 and 4 threads, which must agree bit for bit.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_threads bank.zfcards
