#!/usr/bin/env bash
# "Vol_Per_Err" of a closed basin at rest, under rain and under wind and rain (the last at 1 and 4
# threads); check.py reads the ORVID files with h5py.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_run "$work/rest" rest.zfcards rest 1 || case_end
case_run "$work/rain" rain.zfcards rain 1 || case_end
case_threads windrain.zfcards
