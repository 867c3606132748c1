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
case_error_block adapt_time $'ERROR: Could not read ZEFRIN-Flow Control file card:\nADAPTATION_TIME_TOTAL\n  Value must be a time above 0 s\n  Line 7: ADAPTATION_TIME_TOTAL 0 s\n  File: adapt_time.zfcards'
case_hour schmidt "${on}SEDIMENT_GRAIN_SIZE 0.2 mm\nSCHMIDT_NUMBER 0\n"
case_error_block schmidt $'ERROR: Could not read ZEFRIN-Flow Control file card:\nSCHMIDT_NUMBER\n  Value must be a Schmidt number above 0\n  Line 7: SCHMIDT_NUMBER 0\n  File: schmidt.zfcards'
case_hour fall_velocity "${on}SEDIMENT_GRAIN_SIZE 0.2 mm\nSEDIMENT_FALL_VELOCITY 0 m/s\n"
case_error_block fall_velocity $'ERROR: Could not read ZEFRIN-Flow Control file card:\nSEDIMENT_FALL_VELOCITY\n  Value must be a fall velocity above 0 and at most 10 m/s\n  Line 7: SEDIMENT_FALL_VELOCITY 0 m/s\n  File: fall_velocity.zfcards'
# Several size classes: a class without a size, classes that no input can size, a layer without a thickness.
case_hour class_size "${on}BED_COMPOSITION_INPUT SIZE_CLASS_FRACTIONS\nSEDIMENT_SIZE_CLASS_BEGIN\n  DIAMETER 0.2\nSEDIMENT_SIZE_CLASS_END\n"
case_error_block class_size $'ERROR: Missing grain size for\n  Size class: 2\n  At: card SEDIMENT_SIZE_CLASS_BEGIN, line 7 of class_size.zfcards'
case_hour class_limits "${on}SEDIMENT_SIZE_CLASS_NUMBER 3\nSEDIMENT_SIZE_CLASS_FRACTIONS 3 1 1 1\n"
case_error_block class_limits $'ERROR: Cannot determine sediment size class diameters\n  At: class_limits.zfcards'
case_hour layer_thickness "${on}MULTIPLE_GRAIN_SIZES 2 0.1 0.2\nSEDIMENT_SIZE_CLASS_FRACTIONS 2 1 1\nBED_LAYER_THICKNESS_INPUT LAYER_THICKNESS\n"
case_error_block layer_thickness $'ERROR: Bed layer thickness not specified for\n  Bed Layer: 1\n  At: card BED_LAYER_THICKNESS_INPUT, line 8 of layer_thickness.zfcards'
# A D50 dataset made for a grid of ten cells: its values cannot be read for this grid.
/usr/bin/python3 -c "import sys; sys.path.insert(0, '$here/../lib'); import caseinputs
caseinputs.write_scalar_datasets('d50.h5', {'Datasets/D50': [0.2] * 10})" || exit 1
case_hour d50_read "${on}D50_DATASET \"d50.h5\" \"Datasets/D50\"\n"
case_error_block d50_read $'ERROR: Could not find percentile dataset\n       File: d50.h5\n       Path: Datasets/D50\nCheck input files and restart\n  At: card D50_DATASET, line 6 of d50_read.zfcards'
case_end
