#!/usr/bin/env bash
# Wave inputs that are missing, too large or unreadable stop the run with exit status 1 and the exact
# message; a spectrum file that ends inside a record is reported and fails the run.
set -uo pipefail
zefrin="$1"; work="$2"
rm -rf "$work"; mkdir -p "$work"; cd "$work"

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
# Inputs whose handling this build lacks stop at set-up, naming them, before any result is written.
gate() {  # $1: option line or file to create, $2: the expected message
  setup; rm -f wavfld
  case "$1" in
    *.dat) touch "$1" ;;
    *) printf '%s\n' "$1" >> w.opt ;;
  esac
  run
  grep -qxF "ERROR: $2 is not available in this build" console.txt || fail "gate: $1"
  rm -f "$1" 2>/dev/null
  [ ! -s wavfld ] || fail "gate $1: a wave field was written"
}
gate struct.dat "The structures file struct.dat"
gate "1 !icur" "Current input (icur >= 1)"
gate block.dat "The block-cell file block.dat"
gate "1 !iarkr" "Reflection (iark, iarkr >= 1)"
gate "1 !irs" "Radiation stress output (irs >= 1)"
gate $'1 !kout\n1 1' "Selected output cells (kout not 0)"
gate "1 !iorvid" "ORVID output of the wave model (iorvid >= 1)"
gate simgrid.dat "Results at the points of simgrid.dat"
gate $'1 !iview\n-1 !iwet' "Sea and swell of the two-sided view mode (iview >= 1 with iwet -1 or -3)"
echo "wave_input_errors: ok"
