#!/usr/bin/env bash
# A reservoir filled by a river with sediment, then draining through a weir and a culvert into a closed
# basin, at 1 and 4 threads; check.py sums the sediment of water and bed (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_threads res.zfcards
