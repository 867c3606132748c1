#!/usr/bin/env bash
# Steady flow through a rubble mound across a channel, given by its card at 1 and 4 threads and as a block
# mound (a marker dataset) at 1 thread; check.py compares the level gradient in the rock with Forchheimer's
# law (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
for n in 1 4; do
  case_run "$work/t$n" channel.zfcards "t$n" $n card || case_end
done
case_run "$work/block" channel.zfcards block 1 block || case_end
cd "$work"
/usr/bin/python3 "$here/check.py" t1 t4 block || status=1
case_end
