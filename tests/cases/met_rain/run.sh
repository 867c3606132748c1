#!/usr/bin/env bash
# Constant rain on the closed basin of examples/wind, at 1 and 4 threads; check.py reads the ORVID water
# levels with h5py.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
wind_grid() { /usr/bin/python3 "$examples/wind/make_wind_grid.py"; }
case_threads rain.zfcards wind_grid
