#!/usr/bin/env bash
# The explicit solver stops with exit status 1 and says why: on grids it does not run on, on inputs whose
# components do not run with it in this build (naming the card or input), on explicit cards it cannot read,
# and on a level that runs away.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
cp "$examples/basin/basin.cart" "$examples/estuary/estuary.bid" "$examples/estuary/estuary.cart" \
  "$examples/estuary/river.xys" "$examples/mesh/channel.2dm" .
# Each case: a name, the expected error block and the card lines after the grid card and the scheme.
check() {
  local name="$1" expect="$2"; shift 2
  printf '%s\n' 'GRID_FILE "basin.cart"' 'SOLUTION_SCHEME EXPLICIT' 'HYDRO_TIMESTEP 0.8 sec' 'DURATION_RUN 1 hrs' \
    "$@" END_PARAMETERS > "$name.zfcards"
  case_error_block "$name" "$expect"
}
# Structure cells that are not active cells, a mound without pores, a rainfall file that ends early.
check rm_cell "ERROR: Structure cell is not an active cell of the grid
  Card: STRUCT_RM
  Value: 999999
  File: rm_cell.zfcards" 'STRUCT_RM 1 999999'
check cul_cell "ERROR: Structure cell is not an active cell of the grid
  Card: STRUCT_CUL
  Value: 999999
  File: cul_cell.zfcards" 'STRUCT_CUL 1 100 999999'
check porosity "ERROR: Could not read ZEFRIN-Flow Control file card:
STRUCT_RM_POR
  Value must be a porosity above 0 and at most 1
  Line 6: STRUCT_RM_POR 0
  File: porosity.zfcards" 'STRUCT_RM 1 100' 'STRUCT_RM_POR 0'
: > rain.txt
check rainend "ERROR: Rain/evaporation file ended: rain.txt
  At: 1.00022 hrs into the run (time step 4501), the explicit flow step" 'DURATION_RUN 2 hrs' 'RF_FILENAME rain.txt'
# Salinity with an open string that cannot carry a salinity series (a ".bid" string).
printf '%s\n' 'GRID_FILE "estuary.cart"' 'SOLUTION_SCHEME EXPLICIT' 'HYDRO_TIMESTEP 10 sec' 'DURATION_RUN 1 hrs' \
  'BOUNDARY_BEGIN' '  CELLSTRING "estuary.bid" 2' '  WSE_BEGIN' '    WSE_VALUE 0' '  WSE_END' 'BOUNDARY_END' \
  'CALC_SALINITY ON' END_PARAMETERS > salbid.zfcards
case_error_block salbid "ERROR: Salinity must be specified at multi-wse boundary conditions
  Single Water Level Boundary  1: File: estuary.bid, Path: 2
  Every open boundary string takes its salinity from its group of an ORVID boundary-ID file
  (CELLSTRING \"file.h5\" \"group\"), the datasets \"Sal_Times\" and \"Salinity\""
printf '1\n0.0 20.0 15.0 0.5 100.0\n' > fort.41
check temperature "ERROR: Temperature transport is not available in the explicit solver in this build
  Card: CALC_TEMPERATURE" 'CALC_TEMPERATURE ON'
check weir "ERROR: The flow model's structures are not available in the explicit solver in this build
  Structure cards and blocks of the control file" 'WEIR 1 1 2 1.0 2 1 0.5 0.5 -1 1'
check lagrangian "ERROR: The Lagrangian wind frame is not available in the explicit solver in this build
  Card: WIND_REFERENCE_FRAME LAGRANGIAN" 'WIND_REFERENCE_FRAME LAGRANGIAN'
check rainevap "ERROR: Rain and evaporation cards are not available in the explicit solver in this build
  Cards: RAIN_*, PRECIP*, EVAP*" 'RAIN_VALUE 0.01 m/hr'
# Explicit cards that cannot be read.
check twice "ERROR: Could not read ZEFRIN-Flow Control file card:
STRUCT_RM
  The card may be given only once
  Line 6: STRUCT_RM 1 7
  File: twice.zfcards" 'STRUCT_RM 1 5' 'STRUCT_RM 1 7'
check value "ERROR: Could not read ZEFRIN-Flow Control file card:
THETA_CRITICAL
  Value must be a number
  Line 5: THETA_CRITICAL high
  File: value.zfcards" 'THETA_CRITICAL high'
check count "ERROR: Could not read ZEFRIN-Flow Control file card:
STRUCT_CUL
  Values must be numbers, as many as the count asks for
  Line 5: STRUCT_CUL 2 1 2 3
  File: count.zfcards" 'STRUCT_CUL 2 1 2 3'
check fraction "ERROR: Could not read ZEFRIN-Flow Control file card:
RF_FRAC_RO
  Value must be a fraction from 0 to 1
  Line 5: RF_FRAC_RO 1.5
  File: fraction.zfcards" 'RF_FRAC_RO 1.5'
check modfile "ERROR: Could not read ZEFRIN-Flow Control file card:
MODIFY_BC_VARIABLE
  Boundary modification file not found: missing.txt
  Line 5: MODIFY_BC_VARIABLE missing.txt
  File: modfile.zfcards" 'MODIFY_BC_VARIABLE missing.txt'
# A series of offsets no water level takes stops at its line, as the boundary series do.
printf '0.0 0.1\n1.0 1e30\n' > offsets.txt
check modvalue "ERROR: Invalid boundary modification series: an offset beyond +/-100000 m
  File: offsets.txt
  Line 2: 1.0 1e30
  At: card MODIFY_BC_VARIABLE, line 5 of modvalue.zfcards" 'MODIFY_BC_VARIABLE offsets.txt'
# Boundary strings the explicit solver does not apply.
printf '%s\n' 'GRID_FILE "estuary.cart"' 'SOLUTION_SCHEME EXPLICIT' 'HYDRO_TIMESTEP 10 sec' 'DURATION_RUN 1 hrs' \
  'CROSS_SHORE_CELLSTRING "estuary.bid" 2' END_PARAMETERS > xshore.zfcards
case_error_block xshore "ERROR: Boundary string not applied by the explicit solver: cross-shore
  Boundary ID file: estuary.bid, string 2"
printf '%s\n' 'GRID_FILE "estuary.cart"' 'SOLUTION_SCHEME EXPLICIT' 'HYDRO_TIMESTEP 10 sec' 'DURATION_RUN 1 hrs' \
  'BOUNDARY_BEGIN' '  CELLSTRING "estuary.bid" 1' '  FLUX_BEGIN' '    STAGE_FLOW_CURVE "river.xys"' '  FLUX_END' \
  'BOUNDARY_END' END_PARAMETERS > rating.zfcards
case_error_block rating "ERROR: Stage-discharge flux string not applied by the explicit solver
  Boundary ID file: estuary.bid, string 1"
# Nested strings (examples/nested: the child's west column takes the parent's level and velocity, then its
# level alone).
mkdir nest && cp "$examples/nested"/* nest/ && cd nest
sed -i 's/^END_PARAMETERS/SOLUTION_SCHEME EXPLICIT\nEND_PARAMETERS/' child.zfcards
case_error_block child "ERROR: Boundary string not applied by the explicit solver: nested water level and velocity
  Boundary ID file: child.bid, string 1"
sed -i '/^  VEL_BEGIN/,/^  VEL_END/d' child.zfcards
case_error_block child "ERROR: Boundary string not applied by the explicit solver: nested water level
  Boundary ID file: child.bid, string 1"
cd ..
# A mesh prints the two lines of the entry and ends with status 1.
printf '%s\n' 'GRID_FILE "channel.2dm"' 'SOLUTION_SCHEME EXPLICIT' 'HYDRO_TIMESTEP 10 sec' 'DURATION_RUN 1 hrs' \
  END_PARAMETERS > mesh.zfcards
case_fails mesh.zfcards " igridtype = 2" "Grid Type not supported by the explicit solver" "Program terminated"
# A step far beyond the gravity-wave limit under a wind: past the scheme's stable range the run stops at the
# first step, naming the time step's card, line and file, the cell and the Courant number, without the
# warning of the clean range.
printf 'XYS 1 1\n0.0 20.0\n' > speed.xys
printf 'XYS 2 1\n0.0 270.0\n' > dir.xys
printf '%s\n' 'GRID_FILE "basin.cart"' 'SOLUTION_SCHEME EXPLICIT' 'HYDRO_TIMESTEP 60 sec' 'DURATION_RUN 1 hrs' \
  'WIND_SPEED_CURVE speed.xys' 'WIND_DIRECTION_CURVE dir.xys' END_PARAMETERS > unstable.zfcards
case_fails unstable.zfcards "ERROR: The Courant number is past the stable range of the explicit scheme: reduce the time step" \
  "  Card: HYDRO_TIMESTEP" "  Value: 60" "  Line 3: HYDRO_TIMESTEP 60 sec" "  File: unstable.zfcards" && {
  grep -q '^  Cell: [0-9]*$' unstable.txt && grep -q '^  Courant number: [0-9.]*, (|u| + sqrt(gh)) dt/dx; ' unstable.txt &&
    grep -q '^  A time step of [0-9.]* s keeps (|u| + sqrt(gh)) dt/dx at 0.32 here$' unstable.txt &&
    ! grep -q '^WARNING: Courant number above' unstable.txt ||
    { echo "unstable: no cell, Courant number or step, or a warning"; status=1; }
}
# A missing-value marker left in a wind series (1e20 m/s, whose stress would overflow into a level that is
# no number in the run's only step) stops at set-up, naming the curve file; the run-away level that it
# made before is the check after the last step (unit tests of the explicit steps).
printf 'XYS 1 1\n0.0 1.0e20\n' > marker.xys
printf '%s\n' 'GRID_FILE "basin.cart"' 'SOLUTION_SCHEME EXPLICIT' 'HYDRO_TIMESTEP 0.8 sec' 'DURATION_RUN 0.8 sec' \
  'WIND_SPEED_CURVE marker.xys' 'WIND_DIRECTION_CURVE dir.xys' END_PARAMETERS > nan_level.zfcards
case_fails nan_level.zfcards "ERROR: Wind curve speed beyond 200 m/s (at 10 m) at point 1: 1e+20" \
  "  Curve file: marker.xys" "  Card: WIND_SPEED_CURVE" "  File: nan_level.zfcards"
case_end
