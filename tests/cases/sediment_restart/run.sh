#!/usr/bin/env bash
# The mixed-sand example restarted: mixed.zfcards runs to 6 h and writes its hot-start file there;
# mixed_restart.zfcards (at 4 threads) reads it back and goes on to 12 h; the same channel run through
# 12 h at once is the reference of the continued run and its sediment budget.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
cp "$examples/sediment"/* . || exit 1
sed -e 's/^DURATION_RUN .*/DURATION_RUN                 12.0 hrs/' -e 's/^TIME_LIST_1 .*/TIME_LIST_1                  1 0 12 1 hrs/' \
    -e '/^HOT_START_TIME/d' mixed.zfcards > continuous.zfcards
sed -i 's/^END_PARAMETERS/NUM_THREADS                  4\nEND_PARAMETERS/' mixed_restart.zfcards
# The sediment budget of every step, on the console.
sed -i 's/^END_PARAMETERS/GLOBAL_SEDIMENT_BUDGET       ON\nEND_PARAMETERS/' mixed.zfcards mixed_restart.zfcards continuous.zfcards
for run in mixed mixed_restart continuous; do
  case_zefrin "$run.zfcards" "$run" || case_end
  mv console.txt "$run.txt"
done
/usr/bin/python3 "$here/check.py" || status=1
case_end
