#!/usr/bin/env bash
# The plane-beach example runs alone from its simulation file, through the set-up and the preparation of
# its first spectrum, to this build's stop before the transformation (exit status 1).
set -uo pipefail
zefrin="$1"; work="$2"
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$work"; mkdir -p "$work"; cd "$work"
cp "$here/../../../examples/waves/"beach.* . || exit 1
"$zefrin" beach.sim > console.txt 2>&1 <&-
status=$?
fail() { echo "$1"; cat console.txt; exit 1; }
[ $status -eq 1 ] || fail "exit status $status"
for line in "ZEFRIN-Wave V-3.2, last update 15 May 2014" "inside time loop, itms = 1" \
  "Wave Input Index =       1" "*** Completion of Reading Spectrum ***" \
  "ERROR: The wave transformation is not available in this build"; do
  grep -qxF "$line" console.txt || fail "missing: $line"
done
for text in "START OF SIMULATION" "iprp    icur    ibk" "Original 4*sqrt(E) :     1.0002 m" \
  "Check 4*sqrt(E) =     1.0002 m" "Constant dx=10" "Constant dy=10" "Total frequency bin =   30" "Renew frequency bin =   10"; do
  grep -qF "$text" console.txt || fail "missing: $text"
done
for text in "inside time loop, itms = 1" "Original 4*sqrt(E) :" "iprp    icur    ibk"; do
  grep -qF "$text" ZEFRIN_DIAG.txt || fail "not in the log: $text"
done
head -n 1 beach_height.wav | grep -qx " 40 20 10" || fail "wave field header"
echo "wave_beach_run: ok"
