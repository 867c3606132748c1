#!/usr/bin/env bash
# Wave inputs that are missing, too large or unreadable stop the run with exit status 1 and the exact
# message; a spectrum file that ends inside a record is reported and fails the run.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"

fail() { echo "$1"; cat console.txt; exit 1; }
# A 3 x 2 grid, one spectrum of 3 frequencies and 2 directions.
setup() {
  printf 'ZEFRIN    0 0 0\nOPTS  w.opt\nDEP   w.dep\nSPEC  w.spc\n' > w.sim
  printf '0 !iprp\n' > w.opt
  printf '3 2 10\n5 5 5\n5 5 5\n' > w.dep
  printf '3 2\n0.08 0.1 0.12\n1 0 0 0.1 0\n0.1 0.1\n0.2 0.2\n0.1 0.1\n' > w.spc
}
run() {
  "$zefrin" w.sim > console.txt 2>&1 <&-
  status=$?
  [ $status -eq 1 ] || fail "exit status $status"
}

setup; sed -i 's/^DEP   w.dep/DEP   absent.dep/' w.sim; run
grep -qxF "ERROR: Could not find file: absent.dep" console.txt || fail "missing depth file"
grep -qxF "ERROR: Could not find file: absent.dep" ZEFRIN_DIAG.txt || fail "missing depth file not in the log"

# A keyword line without its file names the keyword and the line, not a file of no name.
setup; sed -i 's/^DEP   w.dep/DEP/' w.sim; run
grep -qxF "ERROR: No file name given for DEP" console.txt || fail "depth line without a name"
grep -qxF "  File: w.sim, line 3" console.txt || fail "depth line without a name, file line"

setup
{ printf '51 2\n'; for k in $(seq 1 51); do printf '0.%02d ' "$k"; done; printf '\n'; } > w.spc; run
grep -qxF "ERROR: Number of input frequencies 51" console.txt || fail "51 frequencies"
grep -qxF "  is larger than then maximum value of 50" console.txt || fail "51 frequencies, second line"

setup; printf '2501 2 10\n' > w.dep; run
grep -qxF "This version of ZEFRIN-Wave is statically dimensioned" console.txt || fail "2501 columns"
grep -qxF "and has a limit of NI = 2500, NJ = 2500" console.txt || fail "2501 columns, limit line"

setup; sed -i '4s/.*/0.1 abc/' w.spc; run
grep -qxF "ERROR: Could not read wave input value: spectral density (frequency 1, direction 2)" console.txt \
  || fail "density abc"
grep -qxF "  File: w.spc, line 4" console.txt || fail "density abc, file line"

setup; head -n 5 w.spc > cut.spc; mv cut.spc w.spc; run
grep -qxF "end of file encountered reading boundary spectrum" console.txt || fail "record cut short"
grep -qxF "ERROR: The spectrum input ends inside a record" console.txt || fail "record cut short, error line"
grep -qxF "  File: w.spc, line 5" console.txt || fail "record cut short, file line"
grep -qxF "ERROR: The spectrum input ends inside a record" ZEFRIN_DIAG.txt || fail "record cut short, in the log"
# Numbers that would turn into NaN in the results stop the run naming item, value, file and line.
for bad in nan inf -0.2; do
  setup; sed -i "4s/.*/0.1 $bad/" w.spc; run
  what="is not a finite number"; [ "$bad" = -0.2 ] && what="must not be negative"
  grep -qxF "ERROR: Wave input value $what: spectral density (frequency 1, direction 2)" console.txt \
    || fail "density $bad"
  grep -qxF "  Value: $bad" console.txt || fail "density $bad, value"
  grep -qxF "  File: w.spc, line 4" console.txt || fail "density $bad, file line"
done
setup; printf 'CURR  w.cur\n' >> w.sim; printf '1 !icur\n' >> w.opt
printf '3 2\n1\n0 0 0 0 0 0\n0 0 inf 0 0 0\n' > w.cur; run
grep -qxF "ERROR: Wave input value is not a finite number: current (2, 1)" console.txt || fail "current inf"
grep -qxF "  File: w.cur, line 4" console.txt || fail "current inf, file line"
printf '1\n1 1 0 inf\n' > struct.dat; setup; run; rm -f struct.dat
grep -qxF "ERROR: Wave input value is not a finite number: structure value" console.txt || fail "structure inf"
grep -qxF "  File: struct.dat, line 2" console.txt || fail "structure inf, file line"
structures() {  # $1: the structures file's text
  setup; printf '%s\n' "$1" > struct.dat; run; rm -f struct.dat
}

# Structures, block cells and field files: what cannot be placed or read names the file and line.
expect() {  # $1: exact console line, $2: what failed
  grep -qxF "$1" console.txt || fail "$2"
}
# Selected output cells and nest points must lie in the grid.
setup; printf '1 !kout\n4 1\n' >> w.opt; run
expect "ERROR: Selected output cell outside the wave grid: 4 1" "selected cell at i = NI + 1"
setup; printf '1 !inest\n1 3\n' >> w.opt; run
expect "ERROR: Nest output point outside the wave grid: 1 3" "nest point at j = NJ + 1"

structures $'2\n1 1 0 -1\n4 1 0 -2'
expect "ERROR: Cell outside the wave grid: 4 1" "structure at i = NI + 1"
expect "  File: struct.dat, line 3" "structure at i = NI + 1, file line"
structures $'2\n1 1 0 -1\n2 x 0'
expect "ERROR: Could not read structure line: 2 x 0" "unreadable structure line"
expect "  File: struct.dat, line 3" "unreadable structure line, file line"
structures $'3\n1 1 0 -1'
expect "ERROR: The structures file ends before its 3 lines" "structures file cut short"
setup; { echo 4001; yes "2 1 0 -1" | head -n 4001; } > struct.dat; run; rm -f struct.dat
expect "ERROR: More than 4000 cells in the feature list of the structures file" "4001 feature cells"
expect "  File: struct.dat, line 4002" "4001 feature cells, file line"
setup; { echo 150000; yes "2 1 2 -1" | head -n 150000; } > struct.dat; run; rm -f struct.dat
expect "ERROR: The input total wave run-up cells is over the limit" "150000 run-up cells"
expect "  File: struct.dat, line 150001" "150000 run-up cells, file line"
setup; printf '2\n2 1\n3 3\n' > block.dat; run; rm -f block.dat
expect "ERROR: Cell outside the wave grid: 3 3" "block cell outside"
expect "  File: block.dat, line 3" "block cell outside, file line"

setup; printf 'CURR  w.cur\n' >> w.sim; printf '1 !icur\n' >> w.opt; printf '4 2\n1\n0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0\n' > w.cur; run
expect "ERROR:  current field size does not match depth grid size" "current field size"
setup; printf 'BREF  w.bref\n' >> w.sim; printf '2 !iarkr\n' >> w.opt; printf '3 2 10.5\n0.3 0.3 0.3\n0.3 0.3 0.3\n' > w.bref; run
expect "ERROR: Wrong backward reflection field file" "backward reflection file width"
# Forward reflection cells: 200 columns, 26 pairs of wet rows between dry ones give 52 x 199 walls.
setup; printf '1 !iark\n' >> w.opt
/usr/bin/python3 - <<'PY'
rows = ["w"] + ["d", "w", "w"] * 26 + ["w"]  # j = 1 .. 80
with open("w.dep", "w") as f:
    f.write(f"200 {len(rows)} 10\n")
    for r in reversed(rows):
        f.write(" ".join(["5"] + ["5" if r == "w" else "-1"] * 199) + "\n")
PY
run
expect "ERROR: Total forward reflection cells >   10000" "10001 forward reflection cells"
expect "allowed -- Stop run" "10001 forward reflection cells, last line"
echo "wave_input_errors: ok"
