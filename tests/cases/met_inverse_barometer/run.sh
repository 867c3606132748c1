#!/usr/bin/env bash
# The basin of examples/wind under a calm field whose pressure rises eastward (a wind-and-pressure file),
# at 1 and 4 threads; check.py reads the ORVID water levels with h5py.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
wind_grid() { /usr/bin/python3 "$examples/wind/make_wind_grid.py"; }
case_threads barometer.zfcards wind_grid
