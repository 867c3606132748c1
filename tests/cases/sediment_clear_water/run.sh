#!/usr/bin/env bash
# Clear water entering a channel picks up sediment towards the capacity as the discrete adaptation law says,
# and the bed gives what the outflow carries away; water loaded to twice the capacity deposits its excess
# the same way; a specified inflow rate (kg/s) enters as that rate. The clear-water run at 1 and 4 threads,
# which must agree bit for bit; "CAPACITY" and "CLEAR_WATER" both given: the later holds, with one warning.
# Soulsby's capacity against the formula's value in every cell of the uniform flow; the overloaded inflow
# with a largest bed change that its deposition passes: each such cell of each step is reported with its
# values.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
for run in clear-1 clear-4 load2-1 rate-1 capclear-1 clearcap-1 soulsby-1 limit-1; do
  variant=
  case "${run%-*}" in
    clear) inflow=CLEAR ;; rate) inflow=RATE30 ;; capclear) inflow=CAPCLEAR ;; clearcap) inflow=CLEARCAP2 ;;
    soulsby) inflow=CLEAR variant=SOULSBY ;; limit) inflow=2 variant=LIMIT ;; *) inflow=2 ;;
  esac
  case_run "$work/$run" channel.zfcards "$run" "$inflow" "${run#*-}" $variant || case_end
done
cd "$work"
/usr/bin/python3 "$here/check.py" || status=1
case_end
