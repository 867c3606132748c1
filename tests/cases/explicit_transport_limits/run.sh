#!/usr/bin/env bash
# The explicit estuary example with transport intervals past the bound of their one explicit update: the
# sediment every 30 s and the salinity every 54 s each stop with exit status 1, naming the card, its value,
# line and file, the largest stable interval and the cell, before any concentration or salinity that is not
# a number or out of its range reaches the output file; the salinity every 27 s, near the bound, warns once
# and runs to its end. At the shipped intervals no interval warning.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
cp "$examples/explicit_estuary/"* .
# variant NAME SED SAL: the example with those intervals, in NAME.zfcards.
variant() {
  sed -e "s/^SED_TRAN_CALC_INTERVAL .*/SED_TRAN_CALC_INTERVAL       $2/" \
      -e "s/^SALINITY_CALC_INTERVAL .*/SALINITY_CALC_INTERVAL       $3/" explicit_estuary.zfcards > "$1.zfcards"
}
# within NAME: every dataset of the run's output files holds numbers only, the salinity 0 to 30 ppt.
within() {
  /usr/bin/python3 "$here/check_finite.py" "$1" || status=1
}
# located NAME CARD VALUE: the message names the card's line and file, the largest stable interval and a cell.
located() {
  grep -qx "  Line [0-9]*: $2 *$3" "$1.txt" && grep -qx "  File: $1.zfcards" "$1.txt" &&
    grep -qx '  Largest stable interval: [0-9.]* s' "$1.txt" && grep -qx '  Cell: [0-9]*' "$1.txt" ||
    { echo "$1: no line, file, largest stable interval or cell"; status=1; }
}
variant sed30 30.0 15.0
case_fails sed30.zfcards "ERROR: The sediment update runs away: its interval is too long" \
  "  Card: SED_TRAN_CALC_INTERVAL" "  Value: 30" && located sed30 SED_TRAN_CALC_INTERVAL 30.0
within sed30
variant sal54 6.0 54
case_fails sal54.zfcards "ERROR: The salinity update runs away: its interval is too long" \
  "  Card: SALINITY_CALC_INTERVAL" "  Value: 54" && located sal54 SALINITY_CALC_INTERVAL 54
within sal54
variant sal27 6.0 27
"$zefrin" sal27.zfcards > sal27.txt 2>&1 <&- || { echo "sal27: the run failed"; tail -n 20 sal27.txt; status=1; }
[ "$(grep -c '^WARNING: The salinity interval is near the bound of its update' sal27.txt)" = 1 ] &&
  case_lines sal27.txt "  Card: SALINITY_CALC_INTERVAL" "  Value: 27" && located sal27 SALINITY_CALC_INTERVAL 27 ||
  { echo "sal27: not one warning naming the card"; status=1; }
within sal27
"$zefrin" explicit_estuary.zfcards > shipped.txt 2>&1 <&- || { echo "shipped: the run failed"; status=1; }
! grep -q "near the bound of its update\|update runs away" shipped.txt || { echo "shipped: interval warning"; status=1; }
case_end
