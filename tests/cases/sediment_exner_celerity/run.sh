#!/usr/bin/env bash
# A Gaussian hump on the bed of a uniform channel flow travels downstream at the celerity of the Exner
# equation; at 1 and 4 threads, which must agree bit for bit.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_threads channel.zfcards
