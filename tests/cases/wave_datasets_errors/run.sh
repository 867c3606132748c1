#!/usr/bin/env bash
# Wave dataset cards that name a path not in their file, a file that does not exist, or leave a dataset out,
# and datasets in time units the flow does not know, stop set-up with exit status 1 and the exact error
# block on the console and in the log. Data that end before the run, and a dissipation dataset of positive
# values, each give one warning.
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
  Path: Waves/Breaking
  At: card WAVE_DISS_DATASET, line 7 of path.zfcards"
cards file absent.h5 Waves/Dissipation
case_error_block file "ERROR: Could not find file:
absent.h5
  Named by WAVE_DISS_DATASET, line 7 of file.zfcards"
cards card beach_datasets.h5 Waves/Dissipation WAVE_PERIOD_DATASET
case_error_block card "ERROR: Wave dataset card missing: WAVE_PERIOD_DATASET
  Waves read from datasets need the height, period, direction, dissipation and
  forcing datasets
  At: card.zfcards"
# A copy of the example's datasets changed by the Python lines given, into waves.h5.
datasets() {
  cp beach_datasets.h5 waves.h5 && /usr/bin/python3 -c "import h5py, numpy as np
f = h5py.File('waves.h5', 'r+')
$1" || exit 1
}
datasets "f['Waves/Period'].attrs['TimeUnits'] = np.bytes_('Fortnights')"
cards units waves.h5 Waves/Dissipation
sed -i 's/beach_datasets.h5/waves.h5/' units.zfcards
case_error_block units 'ERROR: Unknown time units "Fortnights" of the dataset of WAVE_PERIOD_DATASET
  File: waves.h5
  Path: Waves/Period
  Time units must be Hours, Minutes, Days or Seconds
  At: line 5 of units.zfcards'
# Steps at 0, 3 and 6 minutes, a run of 12 minutes: the data end at 6 minutes, one warning as the flow
# passes them; the dissipation with its sign changed: no cell breaks, one warning at set-up.
datasets "
for g in f['Waves'].values():
    g['Times'][...] = [0.0, 0.05, 0.1]
d = f['Waves/Dissipation/Values']
d[...] = -d[...]"
cards ends waves.h5 Waves/Dissipation
sed -i 's/beach_datasets.h5/waves.h5/; s/^DURATION_RUN .*/DURATION_RUN 0.2 hrs/' ends.zfcards
if "$zefrin" ends.zfcards > ends.txt 2>&1 <&-; then
  case_lines ends.txt "WARNING: No cell breaks in the whole wave dissipation dataset: its values are positive" \
    "  File: waves.h5" "  Path: Waves/Dissipation" \
    "  Waves break where the dataset is negative: it holds the dissipation per unit" \
    "WARNING: The wave datasets end before the run does:" \
    "  Last step 3 at      0.100 hrs; the run ends at      0.200 hrs" \
    "  The waves of the last step are held to the end of the run"
  for w in "No cell breaks" "The wave datasets end"; do
    [ "$(grep -c "^WARNING: $w" ends.txt)" = 1 ] || { echo "ends: not one warning: $w"; status=1; }
  done
else
  echo "ends: the run failed"; tail -n 20 ends.txt; status=1
fi
case_end
