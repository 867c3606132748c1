#!/usr/bin/env bash
# Rain on a salty closed basin (the basin of examples/wind), at 1 and 4 threads; check.py reads the ORVID
# water levels and salinities with h5py.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
wind_grid() { /usr/bin/python3 "$examples/wind/make_wind_grid.py"; }
case_threads rain.zfcards wind_grid
