#!/usr/bin/env bash
# A child channel nested in the analytic standing tide: water level (kind 7) and water level and velocity
# (kind 8) from an ORVID parent of this system, kind 8 from a real parent run, kind 8 from a TARVEN parent, and a TARVEN current turned into
# a child grid turned by 30 degrees; the water-level run at 1 and 4 threads. check.py reads the child's output.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
set -e
runs="wse-t1 wse-t4 wsevel-t1 real-t1 tarven-t1 turn-t1"
for r in $runs; do
  d="$work/$r"; mkdir -p "$d"
  (cd "$d" && /usr/bin/python3 "$here/make_inputs.py" "${r%-t*}" "${r##*-t}" &&
    { [ ! -f parent.tel ] || "$zefrin" parent.zfcards > parent_console.txt 2>&1 <&-; } &&
    "$zefrin" child.zfcards > console.txt 2>&1 <&-) || { tail -30 "$d/console.txt"; exit 1; }
done
cd "$work"
/usr/bin/python3 "$here/check.py" $runs
echo "nest_standing_tide: ok"
