#!/usr/bin/env bash
# Tidal input the model cannot run with stops with exit status 1 and the error text.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
cp "$examples/basin/basin.cart" .
# One string of three cells on the west edge.
printf '1\n3 !# of cells\n1 65 129\n' > edge.bid
# A station database of one station, ID 1.
{ printf 'h\nh\nh\n1 "Only Station" 1 30.0 -80.0'; for k in $(seq 37); do printf ' 0 0.1'; done; printf '\n'; } \
  > station_database.txt
# Each case: the cards and the first error line expected on the console.
check() { local name="$1" cards="$2"; shift 2; case_hour "$name" "$cards"; case_fails "$name.zfcards" "$@"; }
utm='HORIZONTAL_PROJECTION_BEGIN\n DATUM NAD83\n SYSTEM UTM\n ZONE 17\n UNITS METERS\nEND\n'
check no_constituents "TIDAL_CELLSTRING edge.bid 1\n" 'ERROR: Missing tidal constituents for cell string'
check no_station "BOUNDARY_BEGIN\n CELLSTRING edge.bid 1\n STATION_BEGIN\n  STATION_ID 5\n STATION_END\nBOUNDARY_END\n" \
  'ERROR: Problem reading Station Constituents'
check fes_velocity "BOUNDARY_BEGIN\n CELLSTRING edge.bid 1\n WSE_BEGIN\n WSE_END\n VEL_BEGIN\n VEL_END\n DATABASE_BEGIN\n  NAME FES2004\n DATABASE_END\nBOUNDARY_END\n" \
  'ERROR: Invalid Boundary Specified'
check no_database "${utm}BOUNDARY_BEGIN\n CELLSTRING edge.bid 1\n WSE_BEGIN\n WSE_END\n DATABASE_BEGIN\n  NAME FES2004\n  PATH nodb\n  CONSTITUENTS 1 M2\n ${utm} DATABASE_END\nBOUNDARY_END\n" \
  'ERROR: Could not find tidal database file: nodb/M2_fes2004.asc'
check tpxo "BOUNDARY_BEGIN\n CELLSTRING edge.bid 1\n DATABASE_BEGIN\n  NAME TPXO\n DATABASE_END\nBOUNDARY_END\n" \
  'ERROR: Invalid tidal database name: TPXO'
# The constituents of a tidal block: a name not in the table (lower case too), a repeat, a negative
# amplitude and a block without any stop naming card, line and file.
tide() { printf 'BOUNDARY_BEGIN\n CELLSTRING edge.bid 1\n TIDAL_BEGIN\n%b TIDAL_END\nBOUNDARY_END\n' "$1"; }
check unknown "$(tide '  CONSTITUENT XX 0.5 0\n')" 'ERROR: Unknown tidal constituent: XX' '  Card: CONSTITUENT  Line 7' \
  '  File: unknown.zfcards'
check lower "$(tide '  CONSTITUENT m2 0.5 0\n')" 'ERROR: Unknown tidal constituent: m2' '  Card: CONSTITUENT  Line 7'
check repeat "$(tide '  CONSTITUENT M2 0.5 0\n  CONSTITUENT M2 0.2 10\n')" 'ERROR: Tidal constituent given twice: M2' \
  '  Card: CONSTITUENT  Line 8'
check negative "$(tide '  CONSTITUENT M2 -0.5 0\n')" 'ERROR: Negative amplitude of tidal constituent: M2' \
  '  Card: CONSTITUENT  Line 7'
check empty "$(tide '')" 'ERROR: Tidal constituent block has no constituents' '  Block ending at line 7' \
  '  File: empty.zfcards'
case_end
