#!/usr/bin/env bash
# A spectrum below the calm height (Hs < 0.05 m on a grid deeper than 3 m, no wind) is not transformed:
# its block holds 0.01 m heights, 1 s periods and 0 degree directions everywhere. A second, real spectrum
# in the same file is transformed after it.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
fail() { echo "$1"; tail -n 30 console.txt; exit 1; }
printf 'ZEFRIN    0 0 0\nOPTS  w.opt\nDEP   w.dep\nSPEC  w.spc\n' > w.sim
printf '1 !iprp\n1 !iproc\n' > w.opt
printf '3 2 10\n5 5 5\n5 5 5\n' > w.dep
# 3 frequencies, 3 direction bins (45 degrees each): a density of 0.001 gives Hs 0.016 m, 1.0 gives 0.5 m.
printf '3 3\n0.08 0.1 0.12\n1 0 0 0.1 0\n0 0 0\n0 0.001 0\n0 0 0\n2 0 0 0.1 0\n0 0 0\n0 1.0 0\n0 0 0\n' > w.spc
"$zefrin" w.sim > console.txt 2>&1 <&- || fail "exit status $?"
expected=$(printf '%s\n' " 3 2 10" "       1" "  0.010  0.010  0.010" "  0.010  0.010  0.010" \
  "  1.0  1.0  1.0" "  1.0  1.0  1.0" "   0.0   0.0   0.0" "   0.0   0.0   0.0" "       2")
[ "$(head -n 9 wavfld)" = "$expected" ] || { echo "calm block:"; head -n 9 wavfld; fail "calm block differs"; }
[ "$(wc -l < wavfld)" -eq 15 ] || fail "second block missing"
sed -n 10p wavfld | grep -q "0.50" || fail "second spectrum not transformed: $(sed -n 10p wavfld)"
# With the sea and swell split, a calm spectrum after a real one has no swell of its own: its block must
# not repeat the real spectrum's.
rm -f wavfld swell.wav sea.wav
printf '1 !iprp\n1 !iproc\n-1 !iwet\n' > w.opt
printf '3 3\n0.08 0.1 0.12\n1 0 0 0.1 0\n0 0 0\n0 1.0 0\n0 0 0\n2 0 0 0.1 0\n0 0 0\n0 0.001 0\n0 0 0\n' > w.spc
"$zefrin" w.sim > console.txt 2>&1 <&- || fail "sea and swell run: exit status $?"
sed -n 3p swell.wav | grep -q "0.501" || fail "real spectrum's swell missing: $(sed -n 3p swell.wav)"
[ "$(sed -n 10,11p swell.wav)" = "$(printf '%s\n' "  0.000  0.000  0.000" "  0.000  0.000  0.000")" ] \
  || fail "calm block repeats the swell before: $(sed -n 10p swell.wav)"
echo "wave_calm: ok"
