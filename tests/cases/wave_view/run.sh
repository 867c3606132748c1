#!/usr/bin/env bash
# The two-sided view mode on the plane-beach example. iview 1 (no second spectrum file): the second view,
# with no wind blowing towards the first view's side, has nothing to transform and is skipped, so the
# field is the first view's. iview 2 with a second spectrum file: the second view runs from the upper-right
# corner and its waves, travelling towards -x, join the first view's at the far column. Then the sea and
# swell files of the two views on a small grid, the second file's record header short and with all eight
# values, and a second file that ends before the first.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
fail() { echo "$1"; tail -n 30 console.txt; exit 1; }
run() {  # $1: iview
  dir="$work/view$1"; rm -rf "$dir"; mkdir -p "$dir"; cd "$dir"
  cp "$examples/waves/"beach.* . || exit 1
  sed -i 's/^1 !iprp/0 !iprp/' beach.opt
  echo "$1 !iview" >> beach.opt
  [ "$1" = 2 ] && cp beach.spc wave.spc
  "$zefrin" beach.sim > console.txt 2>&1 <&- || fail "iview $1: exit status $?"
  [ "$(grep -cxF "inside time loop, itms = 1" console.txt)" = 2 ] || fail "iview $1: not two views"
}
# Row J = 20 of the first block: its first line of heights, its third (columns 33-40) and the directions.
row() { sed -n "${1}p" beach_height.wav; }
run 1
grep -qF "*** Set Local Upper-Right Corner as Origin" console.txt && fail "iview 1: the second view ran"
# 35 bins of pi/35 carry the file's energy: Hs sqrt(36/35) times that of 36 bins.
[[ "$(row 3)" == "  1.014  1.014  1.015"* ]] || fail "iview 1 heights: $(row 3)"
[ "$(row 5)" = "  0.473  0.348  0.139  0.000  0.000  0.000  0.000  0.000" ] || fail "iview 1 shore: $(row 5)"
run 2
grep -qxF "*** Set Local Upper-Right Corner as Origin" console.txt || fail "iview 2: no second view"
grep -qxF "Seaward wave height =     1.0143" console.txt || fail "iview 2: second view's boundary"
[ "$(row 5)" = "  0.473  0.348  0.139  0.000  0.000  0.000  0.000  1.014" ] || fail "iview 2 shore: $(row 5)"
[[ "$(row 125)" == *"180.0"  ]] || fail "iview 2 direction at the far column: $(row 125)"
# Sea and swell (iwet -1) of the two views, cell by cell, on a small grid without symmetry (check_split.py).
split() {  # $1: folder, $2: first spectrum file, $3: iview, $4: second spectrum file or nothing
  dir="$work/split/$1"; mkdir -p "$dir"; cd "$dir"
  cp "$work/split/split.dep" "$work/split/split.opt" . && cp "$work/split/$2" in.spc || exit 1
  [ -n "$4" ] && cp "$work/split/$4" wave.spc
  echo "$3 !iview" >> split.opt
  printf 'ZEFRIN    0.0 0.0 0.0\nOPTS  split.opt\nDEP   split.dep\nSPEC  in.spc\nWAVE  split.wav\n' > split.sim
  "$zefrin" split.sim > console.txt 2>&1 <&- || fail "split $1: exit status $?"
}
rm -rf "$work/split"; mkdir -p "$work/split"
/usr/bin/python3 "$here/make_split.py" "$work/split" || exit 1
split both swell.spc 2 wave.spc
# The second file's record header with all eight values (a still wind, the first view's peak frequency and
# a location): the header is taken and shown, and the second view's field is the one of the short header.
sed '3s/.*/1 0.0 0.0 0.07 0.0 0.0 0.0 0.0/' "$work/split/wave.spc" > "$work/split/wave8.spc"
split both8 swell.spc 2 wave8.spc
grep -qxF "Wave Spc Input Index =       1" console.txt || fail "split both8: the eight-value header not taken"
cmp -s "$work/split/both/split.wav" "$work/split/both8/split.wav" || fail "split both8: not the short header's field"
grep -qF "Wave Spc Input Index" "$work/split/both/console.txt" && fail "split both: a short header taken"
split first swell.spc 1 ""
split second calm.spc 2 wave.spc
grep -qxF "Average wave height =     0.0100" console.txt || fail "split second: the first view is not calm"
/usr/bin/python3 "$here/check_split.py" "$work/split" || exit 1
# A second spectrum file of fewer records than the first: the first record's two views run, then the second
# record's second view finds that file ended; the run says where and fails.
dir="$work/split/short"; mkdir -p "$dir"; cd "$dir"
cp "$work/split/split.dep" "$work/split/split.opt" "$work/split/wave.spc" . || exit 1
{ cat "$work/split/swell.spc"; tail -n 7 "$work/split/swell.spc" | sed '1s/^1 /2 /'; } > in.spc
echo "2 !iview" >> split.opt
printf 'ZEFRIN    0.0 0.0 0.0\nOPTS  split.opt\nDEP   split.dep\nSPEC  in.spc\nWAVE  split.wav\n' > split.sim
"$zefrin" split.sim > console.txt 2>&1 <&-
rc=$?
[ "$rc" = 1 ] || fail "split short: exit status $rc"
[ "$(grep -cxF "inside time loop, itms = 1" console.txt)" = 2 ] || fail "split short: the first record's views"
grep -qxF "end of file encountered reading boundary spectrum" console.txt || fail "split short: no end of file"
grep -A1 -xF "ERROR: The spectrum input ends inside a record" console.txt | grep -qxF "  File: wave.spc, line 9" ||
  fail "split short: the second file's end not named"
echo "wave_view: ok"
