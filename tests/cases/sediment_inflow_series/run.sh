#!/usr/bin/env bash
# A channel fed with a sediment inflow series: a series equal to the river's equilibrium load enters at the
# capacity of the inflow cells and keeps the channel at capacity; twice that load relaxes to the capacity as
# the adaptation law says and deposits near the inflow; the global budget of both closes. The equilibrium
# run at 1 and 4 threads, which must agree bit for bit.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
for run in eq-1 eq-4 double-1; do
  case "${run%-*}" in eq) load=12.0 ;; *) load=24.0 ;; esac
  case_run "$work/$run" channel.zfcards "$run" "$load" "${run#*-}" || case_end
done
cd "$work"
/usr/bin/python3 "$here/check.py" || status=1
case_end
