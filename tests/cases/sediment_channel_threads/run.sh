#!/usr/bin/env bash
# The sediment example at 1 and 4 threads: the same concentrations, capacities, transport and bed, bit for bit.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_threads channel.zfcards
