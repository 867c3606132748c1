#!/usr/bin/env bash
# Boundary input the model cannot run with stops with exit status 1 and the error text.
set -uo pipefail
zefrin="$1"; work="$2"
src="$(cd "$(dirname "$0")/../../../examples/basin" && pwd)"
rm -rf "$work"; mkdir -p "$work"; cd "$work"
cp "$src/basin.cart" .
# One string of three cells on the west edge, and one naming a cell the grid does not have.
printf '2\n3 !# of cells\n1 65 129\n1\n999999\n' > edge.bid
printf 'XY 1 2\n0 1\n10 1\n' > q.xys
fail=0
# Each case: the boundary card lines and the first error line expected on the console.
check() {
  local name="$1" cards="$2" expect="$3"
  printf 'GRID_FILE "basin.cart"\nHYDRO_TIMESTEP 600.0 sec\nDURATION_RUN 1.0 hrs\n%bEND_PARAMETERS\n' "$cards" > "$name.zfcards"
  "$zefrin" "$name.zfcards" > "$name.txt" 2>&1 <&-
  local status=$?
  if [ $status -ne 1 ] || ! grep -qxF -- "$expect" "$name.txt"; then
    echo "$name: exit status $status, expected the line: $expect"; cat "$name.txt"; fail=1
  fi
}
flux='FLUX_BEGIN\n FLUX_CURVE q.xys\nFLUX_END\n'
check id_large  "QDRIVER_CELLSTRING edge.bid 3\n"                                 'ERROR: Boundary ID number is larger than the number of'
check outside   "QDRIVER_CELLSTRING edge.bid 2\n"                                 'ERROR: Problem mapping cell from full grid to active'
check units     "BOUNDARY_BEGIN\n CELLSTRING edge.bid 1\n FLUX_BEGIN\n  FLUX_VALUE 3 cfs\n FLUX_END\nBOUNDARY_END\n" 'ERROR: Unrecognized Flux Units'
check no_bid    "QDRIVER_CELLSTRING none.bid 1\n"                                 'ERROR: Could not find Boundary ID file:'
check no_data   "BOUNDARY_BEGIN\n CELLSTRING edge.bid 1\n FLUX_BEGIN\n  FLUX_CURVE none.xys\n FLUX_END\nBOUNDARY_END\n" 'ERROR: Could not find file:'
check no_string "BOUNDARY_BEGIN\n $flux BOUNDARY_END\n"                           'ERROR: Missing Boundary ID file'
# A complete river string is read, summarised and run.
printf 'GRID_FILE "basin.cart"\nHYDRO_TIMESTEP 600.0 sec\nDURATION_RUN 1.0 hrs\n%bEND_PARAMETERS\n' \
  "BOUNDARY_BEGIN\n CELLSTRING edge.bid 1\n $flux BOUNDARY_END\n" > open.zfcards
"$zefrin" open.zfcards > open.txt 2>&1 <&-
status=$?
if [ $status -ne 0 ]; then echo "open: exit status $status"; cat open.txt; fail=1; fi
if ! grep -q "    Flux Boundary:               1" open.txt; then echo "open: no boundary summary"; fail=1; fi
[ $fail -eq 0 ] && echo "boundary_errors: ok"
exit $fail
