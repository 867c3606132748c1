#!/usr/bin/env bash
# A wave input that fails inside a coupled run stops it with exit status 1 and a message naming the file
# and line, never a signal, and leaves every input as it was:
#  - the coupled beach with its spectrum file cut inside a record (after line 27);
#  - a restart that must pass over more spectra than the spectrum file holds (3 to skip, 2 in the file).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
# sums FILES: their checksums (the folder's inputs, named before the run).
sums() { md5sum "$@" 2>&1; }

mkdir -p "$work/cut" && cd "$work/cut"
cp "$examples/coupled"/beach.* . || exit 1
head -n 27 beach.spc > cut.spc && mv cut.spc beach.spc
inputs=(*)
before="$(sums "${inputs[@]}")"
case_error_block beach 'ERROR: The spectrum input ends inside a record
  File: beach.spc, line 27'
[ "$(sums "${inputs[@]}")" = "$before" ] || { echo "cut spectrum: an input changed"; status=1; }

# The restart case's beach: a full run writes the hot-start file at 6 h; the restart, whose file holds both
# wave levels, passes over 3 spectra, and the spectrum file keeps 2 (a record is 4 lines after 2 of header).
make="$here/../coupled_hotstart/make_inputs.py"
case_run "$work/short" beach.zfcards "continuous run" full 1 || case_end
mkdir -p "$work/short/rest" && cp "$work/short/Hot_Start.h5" "$work/short/rest/" && cd "$work/short/rest"
/usr/bin/python3 "$make" rest 1 || exit 1
head -n 10 beach.spc > cut.spc && mv cut.spc beach.spc
inputs=(*)
before="$(sums "${inputs[@]}")"
case_error_block beach 'ERROR: The spectrum input ends before the restart time
  Spectra to skip: 3, found: 2
  File: beach.spc, line 10'
[ "$(sums "${inputs[@]}")" = "$before" ] || { echo "restart: an input changed"; status=1; }
case_end
