#!/usr/bin/env bash
# Boundary input the model cannot run with stops with exit status 1 and the error text.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
cp "$examples/basin/basin.cart" .
# One string of three cells on the west edge, and one naming a cell the grid does not have.
printf '2\n3 !# of cells\n1 65 129\n1\n999999\n' > edge.bid
printf 'XY 1 2\n0 1\n10 1\n' > q.xys
# Each case: the boundary card lines and the first error line expected on the console.
check() { local name="$1" cards="$2"; shift 2; case_hour "$name" "$cards"; case_fails "$name.zfcards" "$@"; }
flux='FLUX_BEGIN\n FLUX_CURVE q.xys\nFLUX_END\n'
check id_large  "QDRIVER_CELLSTRING edge.bid 3\n"                                 'ERROR: Boundary ID number is larger than the number of'
check outside   "QDRIVER_CELLSTRING edge.bid 2\n"                                 'ERROR: Problem mapping cell from full grid to active' '  Cell: 999999' '  File: edge.bid'
check units     "BOUNDARY_BEGIN\n CELLSTRING edge.bid 1\n FLUX_BEGIN\n  FLUX_VALUE 3 cfs\n FLUX_END\nBOUNDARY_END\n" 'ERROR: Unrecognized Flux Units' '  Units: cfs' '  Flux block ending at line 8' '  File: units.zfcards'
check no_bid    "QDRIVER_CELLSTRING none.bid 1\n"                                 'ERROR: Could not find Boundary ID file:'
check no_data   "BOUNDARY_BEGIN\n CELLSTRING edge.bid 1\n FLUX_BEGIN\n  FLUX_CURVE none.xys\n FLUX_END\nBOUNDARY_END\n" 'ERROR: Could not find file:'
# A string that claims more cells than the file holds: skipped on the way to another string, or read.
printf '2\n2147483647\n1 65\n3\n1 65 129\n' > huge.bid
check huge_skip "QDRIVER_CELLSTRING huge.bid 2\n"                                'ERROR: Could not read Boundary ID File:' 'huge.bid' '  at line 5'
check huge_used "QDRIVER_CELLSTRING huge.bid 1\n"                                'ERROR: Could not read Boundary ID File:' 'huge.bid' '  at line 5'
# A river curve value that is not a finite number stops where it is read, naming file, line and value.
printf 'XY 1 2\n0 1\n10 inf\n' > qinf.xys
check inf_flux  "BOUNDARY_BEGIN\n CELLSTRING edge.bid 1\n FLUX_BEGIN\n  FLUX_CURVE qinf.xys\n FLUX_END\nBOUNDARY_END\n" \
  'ERROR: Value is not a finite number in XYS file:' 'qinf.xys' '   at line 3' '  Value: inf'
check no_string "BOUNDARY_BEGIN\n $flux BOUNDARY_END\n"                           'ERROR: Missing Boundary ID file' '  Boundary block ending at line 8' '  File: no_string.zfcards'
# A complete river string is read, summarised and run.
case_hour open "BOUNDARY_BEGIN\n CELLSTRING edge.bid 1\n $flux BOUNDARY_END\n"
case_zefrin open.zfcards open
grep -q "    Flux Boundary:               1" console.txt || { echo "open: no boundary summary"; status=1; }
case_end
