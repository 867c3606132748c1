#!/usr/bin/env bash
# Friction input the model cannot run with stops with exit status 1 and the error text.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
cp "$examples/basin/basin.cart" .
# Each case: the friction card lines and the first error line expected on the console.
check() { case_hour "$1" "$2"; case_fails "$1.zfcards" "$3"; }
check method    'BOTTOM_ROUGHNESS_METHOD CHEZY\n'            'ERROR: Invalid bottom roughness method'
check kind      'BED_FRICTION_COEF 7\n'                      'ERROR: Invalid bottom roughness method'
check ripple    'RIPPLE_METHOD DUNES\n'                      'ERROR: Invalid wave ripple method'
check negative  'BOTTOM_FRICTION_COEF_CONSTANT -0.002\n'     '  Value must be a drag coefficient of 0 or more'
check linear    'BOTTOM_ROUGHNESS_METHOD LINEAR_FRICTION_COEFFICIENT\n' 'ERROR: Linear bottom friction must be spatially constant'
# The linear stop happens on the console only: the log holds no part of the friction section.
if grep -q "Bottom and Wall Friction" ZEFRIN_DIAG.txt 2>/dev/null; then
  echo "linear: the friction section reached the log"; status=1
fi
case_end
