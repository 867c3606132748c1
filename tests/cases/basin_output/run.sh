#!/usr/bin/env bash
# Output of a still basin listed at 0, 1, 2 and 3 h, run at 1 and 4 threads, read by h5py, h5dump and
# Python readers of the ASCII and Tecplot files (check.py).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_threads case.zfcards
