#!/usr/bin/env bash
# A basin at rest with Gallappatti's suspended-load adaptation, under both total-load methods that use it:
# the run ends, every concentration and bed change is finite, and nothing moves.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
for method in MAX_BED_SUSP_LENGTH WGHT_AVG_BED_SUSP_LENGTH; do
  case_run "$work/$method" basin.zfcards "$method" "$method" || case_end
done
cd "$work"
/usr/bin/python3 "$here/check.py" MAX_BED_SUSP_LENGTH WGHT_AVG_BED_SUSP_LENGTH || status=1
case_end
