#!/usr/bin/env bash
# Friction input the model cannot run with stops with exit status 1 and the error text.
set -uo pipefail
zefrin="$1"; work="$2"
src="$(cd "$(dirname "$0")/../../../examples/basin" && pwd)"
rm -rf "$work"; mkdir -p "$work"; cd "$work"
cp "$src/basin.cart" .
fail=0
# Each case: the friction card lines and the first error line expected on the console.
check() {
  local name="$1" cards="$2" expect="$3"
  printf 'GRID_FILE "basin.cart"\nHYDRO_TIMESTEP 600.0 sec\nDURATION_RUN 1.0 hrs\n%bEND_PARAMETERS\n' "$cards" > "$name.zfcards"
  "$zefrin" "$name.zfcards" > "$name.txt" 2>&1 <&-
  local status=$?
  if [ $status -ne 1 ] || ! grep -qxF -- "$expect" "$name.txt"; then
    echo "$name: exit status $status, expected the line: $expect"; cat "$name.txt"; fail=1
  fi
}
check method    'BOTTOM_ROUGHNESS_METHOD CHEZY\n'            'ERROR: Invalid bottom roughness method'
check kind      'BED_FRICTION_COEF 7\n'                      'ERROR: Invalid bottom roughness method'
check ripple    'RIPPLE_METHOD DUNES\n'                      'ERROR: Invalid wave ripple method'
check negative  'BOTTOM_FRICTION_COEF_CONSTANT -0.002\n'     'ERROR: Negative bottom friction coefficient on card: BOTTOM_FRICTION_COEF_CONSTANT'
check linear    'BOTTOM_ROUGHNESS_METHOD LINEAR_FRICTION_COEFFICIENT\n' 'ERROR: Linear bottom friction must be spatially constant'
# The linear stop happens on the console only: the log holds no part of the friction section.
if grep -q "Bottom and Wall Friction" ZEFRIN_DIAG.txt 2>/dev/null; then
  echo "linear: the friction section reached the log"; fail=1
fi
[ $fail -eq 0 ] && echo "friction_errors: ok"
exit $fail
