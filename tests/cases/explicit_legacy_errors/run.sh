#!/usr/bin/env bash
# The explicit solver's own sediment formulations stop with exit status 1 and say why: a grain size that
# varies over the grid (they take one), and a cohesive boundary file that is missing, whose first two
# records have one time, or that ends or holds a word or a concentration no water holds where a record is
# due.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
cp "$examples/estuary/estuary.bid" "$examples/estuary/estuary.cart" .
# Each case: a name, the expected error block and the card lines after the grid, the scheme and a river
# string (string 1 of estuary.bid, 10 m^3/s).
check() {
  local name="$1" expect="$2"; shift 2
  printf '%s\n' 'GRID_FILE "estuary.cart"' 'SOLUTION_SCHEME EXPLICIT' 'HYDRO_TIMESTEP 10 sec' 'DURATION_RUN 3 hrs' \
    'BOUNDARY_BEGIN' '  CELLSTRING "estuary.bid" 1' '  FLUX_BEGIN' '    FLUX_VALUE 10' '    FLUX_UNITS m^3/s/boundary' \
    '  FLUX_END' 'BOUNDARY_END' "$@" END_PARAMETERS > "$name.zfcards"
  case_error_block "$name" "$expect"
}
# A D50 dataset of 0.2 to 0.5 mm from west to east.
/usr/bin/python3 -c "import sys; sys.path.insert(0, '$here/../lib'); import caseinputs
caseinputs.write_start_datasets('d50.h5', 60, 6, {'D50': lambda i, j: 0.2 + 0.3 * (i - 1) / 59})" || exit 1
check grain "ERROR: The explicit sediment formulations need one grain size over the grid
  Remove the grain-size dataset or the card SED_TRAN_FORMULATION" 'CALC_SEDIMENT_TRANSPORT ON' \
  'D50_DATASET "d50.h5" "Datasets/D50"' 'SED_TRAN_FORMULATION WATANABE'
cohes=('COHESIVE_E 1e-5' 'COHESIVE_TCRIT_EROSION 0.2')
check nofile "ERROR: Cohesive boundary file not found: missing.dat
  Card: COHES_FLOW_BC_INPUT" "${cohes[@]}" 'COHES_FLOW_BC_INPUT missing.dat'
printf 'time river\n1.0 50.0\n1.0 60.0\n' > same.dat
check sametime "ERROR: Cohesive boundary file: the first two records must have increasing times
  File: same.dat
  Times: 1 and 1 hours" "${cohes[@]}" 'COHES_FLOW_BC_INPUT same.dat'
printf 'time river\n0.0 50.0\n1.0 60.0\n' > short.dat
check ended "ERROR: Cohesive boundary file ended: short.dat
  No record after 1 hours
  At: 1 hrs into the run (time step 360), the explicit flow step" "${cohes[@]}" 'COHES_FLOW_BC_INPUT short.dat'
printf 'time river\n0.0 50.0\n1.0 sixty\n' > word.dat
check word "ERROR: Could not read the cohesive boundary file: word.dat
  Line 3: 1.0 sixty
  Each record must hold the time (hours) and one concentration (mg/l) per flux string (1)" "${cohes[@]}" \
  'COHES_FLOW_BC_INPUT word.dat'
# Concentrations no water holds stop at their record, as the flow's series do.
for c in 1e30 -2; do
  printf 'time river\n0.0 50.0\n1.0 %s\n' "$c" > "conc$c.dat"
  check "conc$c" "ERROR: Invalid cohesive boundary series: the concentration of flux string 1 is not from 0 to 1000000 mg/l: $(printf '%g' "$c")
  File: conc$c.dat
  Line 3: 1.0 $c" "${cohes[@]}" "COHES_FLOW_BC_INPUT conc$c.dat"
done
case_end
