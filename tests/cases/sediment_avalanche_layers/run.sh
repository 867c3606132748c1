#!/usr/bin/env bash
# A sand bank of three size classes in five layers, steeper than the angle of repose under still water,
# slumps: the layers of the cells that gave and took sand follow the slide, every class is kept; at 1 and
# 4 threads, which must agree bit for bit.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_threads bank.zfcards
