#!/usr/bin/env bash
# The explicit estuary example with transport intervals past the bound of their one explicit update: the
# sediment every 30 s and the salinity every 120 s each stop with exit status 1, naming the card, its value,
# the largest stable interval and the cell, before any concentration or salinity that is not a number
# reaches the output file; the salinity every 60 s warns once. At the shipped intervals no interval warning.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
cp "$examples/explicit_estuary/"* .
# variant NAME SED SAL: the example with those intervals, in NAME.zfcards.
variant() {
  sed -e "s/^SED_TRAN_CALC_INTERVAL .*/SED_TRAN_CALC_INTERVAL       $2/" \
      -e "s/^SALINITY_CALC_INTERVAL .*/SALINITY_CALC_INTERVAL       $3/" explicit_estuary.zfcards > "$1.zfcards"
}
# finite NAME: every dataset of the run's output files holds numbers only.
finite() {
  /usr/bin/python3 "$here/check_finite.py" "$1" || status=1
}
# located NAME: the error names the largest stable interval and a cell.
located() {
  grep -qx '  Largest stable interval: [0-9.]* s' "$1.txt" && grep -qx '  Cell: [0-9]*' "$1.txt" ||
    { echo "$1: no largest stable interval or cell"; status=1; }
}
variant sed30 30.0 15.0
case_fails sed30.zfcards "ERROR: The sediment update runs away: its interval is too long" \
  "  Card: SED_TRAN_CALC_INTERVAL" "  Value: 30" && located sed30
finite sed30
variant sal120 6.0 120.0
case_fails sal120.zfcards "ERROR: The salinity update runs away: its interval is too long" \
  "  Card: SALINITY_CALC_INTERVAL" "  Value: 120" && located sal120
finite sal120
variant sal60 6.0 60.0
"$zefrin" sal60.zfcards > sal60.txt 2>&1 <&-
rc=$?
if [ $rc -ne 0 ] && ! grep -q "^ERROR: The salinity update runs away" sal60.txt; then
  echo "sal60: exit status $rc"; tail -n 20 sal60.txt; status=1
fi
[ "$(grep -c '^WARNING: The salinity update over its interval is not bounded' sal60.txt)" = 1 ] &&
  case_lines sal60.txt "  Card: SALINITY_CALC_INTERVAL" "  Value: 60" ||
  { echo "sal60: not one warning naming the card"; status=1; }
"$zefrin" explicit_estuary.zfcards > shipped.txt 2>&1 <&- || { echo "shipped: the run failed"; status=1; }
! grep -q "interval is not bounded\|update runs away" shipped.txt || { echo "shipped: interval warning"; status=1; }
case_end
