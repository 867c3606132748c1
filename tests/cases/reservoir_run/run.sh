#!/usr/bin/env bash
# The reservoir example runs through set-up and the time loop to the end block, with one line a step for
# its weir in "fort.108" and for its culvert on the console and in the log.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
for f in reservoir.zfcards reservoir.cart reservoir.bid reservoir_ic.h5; do cp "$examples/reservoir/$f" . || exit 1; done
case_zefrin reservoir.zfcards reservoir || case_end
case_lines console.txt "Reading Grid" "Initializing Modules" "  START OF SIMULATION " "  END OF SIMULATION "
case_lines ZEFRIN_DIAG.txt "  END OF SIMULATION "
# 2 h of 30 s steps.
n=$(wc -l < fort.108 2>/dev/null || echo 0)
[ "$n" -eq 240 ] || { echo "fort.108: $n lines, expected 240"; status=1; }
for f in console.txt ZEFRIN_DIAG.txt; do
  n=$(grep -c "^   Culvert    1 Flow" "$f")
  [ "$n" -eq 240 ] || { echo "$f: $n culvert lines, expected 240"; status=1; }
done
case_end
