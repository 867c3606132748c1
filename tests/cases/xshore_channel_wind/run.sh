#!/usr/bin/env bash
# A straight coast under a steady alongshore wind, its offshore row held at level 0 and its two ends
# cross-shore strings, at 1 and 4 threads; the same coast without the level string at 1 thread, whose drift
# check.py reports; set-up's warnings of the strings' level. check.py reads the ORVID levels and velocities
# with h5py (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
for n in 1 4; do
  case_run "$work/level-t$n" channel.zfcards "level-t$n" "$n" level || case_end
done
case_run "$work/nolevel" channel.zfcards nolevel 1 nolevel || case_end
# Set-up's warnings: cross-shore strings without a water-level string, and strings whose first cell meets
# none (strings from row 3); neither where the strings start beside the offshore string.
case_lines console.txt "WARNING: Cross-shore strings without a water-level string: the level has no reference and can drift" \
  "  File: channel.bid" "  Boundary ID: 2" "  Hold the level on an offshore string (BOUNDARY_BEGIN ... WSE_BEGIN)"
case_run "$work/inner" channel.zfcards inner 1 inner || case_end
case_lines console.txt "WARNING: Cross-shore string's first cell meets no water-level string: the string's level follows that cell alone" \
  "  File: channel.bid" "  Boundary ID: 2" "  First cell: 61" "  Boundary ID: 3" "  First cell: 90"
# The offshore string with the wind set-up along it, as by default: set-up says that its level tilts along
# the coast the strings take as uniform.
case_run "$work/adjust" channel.zfcards adjust 1 adjust || case_end
case_lines console.txt "WARNING: Cross-shore strings meet a water-level string that adds the wind and wave set-up along itself: where wind or waves push along it, its level tilts along the coast the strings take as uniform" \
  "  File: channel.bid" "  Boundary ID: 1" \
  "  Where the coast runs on beyond the strings, turn it off in that string's WSE block (WSE_ADJUSTMENT OFF)"
if grep -q "WARNING: Cross-shore" "$work/level-t1/console.txt"; then
  echo "level-t1: a cross-shore warning where the strings meet the level string"; status=1
fi
cd "$work"
/usr/bin/python3 "$here/check.py" level-t1 level-t4 nolevel || status=1
case_end
