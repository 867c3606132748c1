#!/usr/bin/env bash
# The plane-beach example runs alone from its simulation file: set-up, both spectra of its spectrum file
# transformed over the grid (the march ends at column 36, the first dry column past the middle), one wave
# field block per spectrum, and the end block with exit status 0.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
cp "$examples/waves/"beach.* . || exit 1
fail() { echo "$1"; tail -n 40 console.txt; exit 1; }
case_zefrin beach.sim beach.sim || case_end
for line in "ZEFRIN-Wave V-3.2, last update 15 May 2014" "inside time loop, itms = 1" "inside time loop, itms = 2" \
  "Wave Input Index =       1" "Wave Input Index =       2" "*** Completion of Reading Spectrum ***" \
  "Column 1" "Column 36" "  END OF SIMULATION "; do
  grep -qxF "$line" console.txt || fail "missing: $line"
done
for text in "START OF SIMULATION" "iprp    icur    ibk" "Original 4*sqrt(E) :     1.0002 m" \
  "Check 4*sqrt(E) =     1.0002 m" "Constant dx=10" "Constant dy=10" "Total frequency bin =   30" \
  "Renew frequency bin =   10" "Average wave height =     1.0002" "TS(=TP/1.05)"; do
  grep -qF "$text" console.txt || fail "missing: $text"
done
grep -q "ERROR" console.txt && fail "an error was reported"
for text in "inside time loop, itms = 1" "Original 4*sqrt(E) :" "iprp    icur    ibk" "Column 10"; do
  grep -qF "$text" ZEFRIN_DIAG.txt || fail "not in the log: $text"
done
# Header, then per spectrum the stamp and 20 rows each of heights, periods and directions, each row of
# 40 values on three lines (16, 16, 8).
/usr/bin/python3 - <<'PY' || fail "wave field file"
lines = open("beach_height.wav").read().split("\n")
assert lines[0] == " 40 20 10", lines[0]
assert lines[1] == "       1" and lines[1 + 1 + 180] == "       2", "stamps"
block = lines[2:182]
for n, (width, lo, hi) in enumerate(((7, 0.0, 1.5), (5, 5.0, 15.0), (6, -5.0, 5.0))):
    for r in range(20):
        row = block[n * 60 + 3 * r: n * 60 + 3 * r + 3]
        assert [len(x) for x in row] == [16 * width, 16 * width, 8 * width], (n, r)
        vals = [float(x[k:k + width]) for x in row for k in range(0, len(x), width)]
        assert all(lo <= v <= hi for v in vals), (n, r, vals)
heights = [float(block[0][k:k + 7]) for k in range(0, 16 * 7, 7)]
assert abs(heights[0] - 1.0) < 0.002 and max(heights) > 1.05, heights  # shoaling towards the shore
PY
echo "wave_beach_run: ok"
