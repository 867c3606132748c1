#!/usr/bin/env bash
# The harbour example runs alone from its simulation file with all its inputs: breakwaters and run-up
# cells of its structures file, the current file (one record per spectrum) and the backward reflection
# of its quay wall. Both spectra end with a wave field block and exit status 0; the waves are lower in
# the lee of both breakwaters than beside them (README.md gives the measured ratios).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
cp "$examples/waves/"harbour.* . || exit 1
fail() { echo "$1"; tail -n 40 console.txt; exit 1; }
case_zefrin harbour.sim harbour.sim || case_end
grep -q "ERROR" console.txt && fail "an error was reported"
for line in "inside time loop, itms = 1" "inside time loop, itms = 2" "Current Index =           1" \
  "Current Index =           2" "Total Struc 2 Cell(s)=        12" "Total Struc 3 Cell(s)=      12" \
  "Total Struc 7 Cell(s)=       6" "  END OF SIMULATION "; do
  grep -qxF "$line" console.txt || fail "missing: $line"
done
grep -qF "Total backward reflection cells =" console.txt || fail "no backward reflection cells"
[ -s setup.wav ] || fail "no set-up file (the run-up cells ask for the set-up)"
# Heights of the first spectrum's block (rows from the top, 50 values on 16, 16, 16 and 2 a line): in
# the lee of the detached breakwater (column 31, row 6) and of the floating one (column 36, row 18)
# against the open water beside them (rows 11 and 23); seaward of the quay the reflected waves' energy adds
# to the incident waves' (0.935 m there without the reflection).
/usr/bin/python3 - <<'PY' || fail "wave field file"
lines = open("harbour_height.wav").read().split("\n")
assert lines[0] == " 50 24 10", lines[0]
h = {}
for r in range(24):
    row = "".join(lines[2 + 4 * r: 6 + 4 * r])
    h[24 - r] = [float(row[k:k + 7]) for k in range(0, 50 * 7, 7)]
lee, open_ = h[6][30], h[11][30]
assert lee < 0.6 * open_, (lee, open_)
lee, open_ = h[18][35], h[23][35]
assert lee < 0.9 * open_, (lee, open_)
assert 1.15 < h[23][37] < 1.3, h[23][37]
# The breakwater transmits along its whole length: its edge row is no higher than the row inside it.
edge, inside = h[9][29], h[8][29]
assert edge < 1.1 * inside, (edge, inside)
PY
echo "wave_harbour_run: ok"
