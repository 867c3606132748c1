#!/usr/bin/env bash
# Sediment settings that pass the cards but leave the step nothing to work with stop at the sediment
# set-up, after the grid is read, with exit status 1 and the whole error block on the console and in the log.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
cp "$examples/basin/basin.cart" .
on='CALC_SEDIMENT_TRANSPORT ON\nTRANSPORT_FORMULA VAN_RIJN\n'
case_hour no_grain "$on"
case_error_block no_grain $'ERROR: No sediment grain size specified\n  Give SEDIMENT_GRAIN_SIZE, MULTIPLE_GRAIN_SIZES, a size class block or a D50 dataset\n  File: no_grain.zfcards'
case_hour adapt_time "${on}SEDIMENT_GRAIN_SIZE 0.2 mm\nADAPTATION_TIME_TOTAL 0 s\n"
case_error_block adapt_time $'ERROR: Invalid value for sediment setting: ADAPTATION_TIME_TOTAL\n  Must be larger than 0.0\n  At: card ADAPTATION_TIME_TOTAL, line 7 of adapt_time.zfcards'
case_hour schmidt "${on}SEDIMENT_GRAIN_SIZE 0.2 mm\nSCHMIDT_NUMBER 0\n"
case_error_block schmidt $'ERROR: Invalid value for sediment setting: SCHMIDT_NUMBER\n  Must be larger than 0.0\n  At: card SCHMIDT_NUMBER, line 7 of schmidt.zfcards'
case_hour fall_velocity "${on}SEDIMENT_GRAIN_SIZE 0.2 mm\nSEDIMENT_FALL_VELOCITY 0 m/s\n"
case_error_block fall_velocity $'ERROR: Invalid value for sediment setting: SEDIMENT_FALL_VELOCITY\n  Must be larger than 0.0\n  At: card SEDIMENT_FALL_VELOCITY, line 7 of fall_velocity.zfcards'
# Several size classes: a class without a size, classes that no input can size, a layer without a thickness.
case_hour class_size "${on}BED_COMPOSITION_INPUT SIZE_CLASS_FRACTIONS\nSEDIMENT_SIZE_CLASS_BEGIN\n  DIAMETER 0.2\nSEDIMENT_SIZE_CLASS_END\n"
case_error_block class_size $'ERROR: Missing grain size for\n  Size class: 2\n  At: card SEDIMENT_SIZE_CLASS_BEGIN, line 7 of class_size.zfcards'
case_hour class_limits "${on}SEDIMENT_SIZE_CLASS_NUMBER 3\nSEDIMENT_SIZE_CLASS_FRACTIONS 3 1 1 1\n"
case_error_block class_limits $'ERROR: Cannot determine sediment size class diameters\n  At: class_limits.zfcards'
case_hour layer_thickness "${on}MULTIPLE_GRAIN_SIZES 2 0.1 0.2\nSEDIMENT_SIZE_CLASS_FRACTIONS 2 1 1\nBED_LAYER_THICKNESS_INPUT LAYER_THICKNESS\n"
case_error_block layer_thickness $'ERROR: Bed layer thickness not specified for\n  Bed Layer: 1'
case_end
