#!/usr/bin/env bash
# Wave dataset cards that name a path not in their file, a file that does not exist, or leave a dataset out
# stop set-up with exit status 1 and the exact error block on the console and in the log.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
cp "$examples/coupled/beach.cart" "$examples/coupled/beach_datasets.h5" .
# cards NAME FILE-OF-THE-DISSIPATION PATH-OF-THE-DISSIPATION [LEAVE-OUT]: the example's five dataset cards,
# the dissipation's as given, the card LEAVE-OUT left out.
cards() {
  {
    printf 'GRID_FILE "beach.cart"\nHYDRO_TIMESTEP 10.0 sec\nDURATION_RUN 0.1 hrs\n'
    printf 'WAVE_HEIGHT_DATASET "beach_datasets.h5" "Waves/Height"\n'
    printf 'WAVE_PERIOD_DATASET "beach_datasets.h5" "Waves/Period"\n'
    printf 'WAVE_DIRECTION_DATASET "beach_datasets.h5" "Waves/Direction"\n'
    printf 'WAVE_DISS_DATASET "%s" "%s"\n' "$2" "$3"
    printf 'WAVE_RSTRESS_DATASET "beach_datasets.h5" "Waves/Forcing"\n'
    printf 'END_PARAMETERS\n'
  } | grep -v "^${4:-none} " > "$1.zfcards"
}
cards path beach_datasets.h5 Waves/Breaking
case_error_block path "ERROR: Could not open dataset from
  File: beach_datasets.h5
  Path: Waves/Breaking"
cards file absent.h5 Waves/Dissipation
case_error_block file "ERROR: Could not find file:
absent.h5"
cards card beach_datasets.h5 Waves/Dissipation WAVE_PERIOD_DATASET
case_error_block card "ERROR: Wave dataset card missing: WAVE_PERIOD_DATASET
  Waves read from datasets need the height, period, direction, dissipation and
  forcing datasets"
case_end
