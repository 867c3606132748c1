#!/usr/bin/env bash
# One dredge operation in a closed basin at rest on a bed of three size classes in layers, at 1 and 4
# threads; check.py sums each class's volume over the source and the placement cells (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_threads dredge.zfcards
