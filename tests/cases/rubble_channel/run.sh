#!/usr/bin/env bash
# Steady flow through a rubble mound across a channel, at 1 and 4 threads; check.py compares the level
# gradient in the rock with Forchheimer's law at the local velocity (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_threads channel.zfcards
