#!/usr/bin/env bash
# Sediment cards the model cannot run with stop with exit status 1 and the error text before the grid is
# read.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
cp "$examples/basin/basin.cart" .
: > bed.h5
# Each case: the sediment card lines and the first error line expected on the console; the grid is not read.
check() {
  case_hour "$1" "$2"
  case_fails "$1.zfcards" "$3"
  if grep -q "^Reading Grid" "$1.txt"; then
    echo "$1: the grid was read before the stop"; status=1
  fi
}
check ad_model     'SED_TRAN_FORMULATION A-D\n'  'ERROR: A-D model is currently not supported in the inline model'
check accel        'MORPH_ACCEL_FACTOR 0.5\n'    'ERROR: Invalid value for morphologic acceleration factor'
check no_diameter  'SEDIMENT_SIZE_CLASS_BEGIN\n  DIAMETER_LIMITS 0.1 0.2\nSEDIMENT_SIZE_CLASS_END\n' \
                   'ERROR: No characteristic grain size specified for sediment size class'
check diam_count   'MULTIPLE_GRAIN_SIZES 3 0.1 0.2 0.4\nSEDIMENT_SIZE_CLASS_DIAMETERS 2 0.1 0.2\n' \
                   'ERROR: Number of sediment classes is defined incorrectly'
check frac_count   'MULTIPLE_GRAIN_SIZES 3 0.1 0.2 0.4\nBED_LAYER_BEGIN\n  FRACTIONS 2 0.5 0.5\nBED_LAYER_END\n' \
                   'ERROR: Number of sediment classes is defined incorrectly'
check frac_read    'MULTIPLE_GRAIN_SIZES 2 0.1 0.2\nBED_LAYER_BEGIN\n  FRACTIONS 2 0.5 half\nBED_LAYER_END\n' \
                   'ERROR: Could not read sediment size class fractions'
check frac_zero    'SEDIMENT_SIZE_CLASS_FRACTIONS 2 0 0\n' 'ERROR: Sum of sediment size class fractions is zero'
check fall_vel     'MULTIPLE_GRAIN_SIZES 2 0.1 0.2\nSEDIMENT_FALL_VELOCITY 0.03\n' \
                   'ERROR: Use SEDIMENT_FALL_VELOCITIES for multiple sediment sizes'
check layer_twice  'BED_LAYER_BEGIN\n  LAYER_NUMBER 1\nBED_LAYER_END\nBED_LAYER_BEGIN\n  LAYER 1\nBED_LAYER_END\n' \
                   'ERROR: Problem specify sediment bed layers'
check layer_number 'BED_LAYER_BEGIN\n  LAYER_NUMBER -2\nBED_LAYER_END\n' 'ERROR: Invalid bed layer number: -2'
check percentile   'D25_DATASET bed.h5 Bed/D25\n' 'ERROR: Invalid percentile dataset card: D25_DATASET'
check short_list   'MULTIPLE_GRAIN_SIZES 3 0.1 0.2\n' \
                   'ERROR: Could not read ZEFRIN-Flow Control file card:'
case_end
