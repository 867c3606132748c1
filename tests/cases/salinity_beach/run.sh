#!/usr/bin/env bash
# A tide wets and dries a beach of sea water at 1 and 4 threads; check.py reads the salinity (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_threads beach.zfcards
