#!/usr/bin/env bash
# Observation cells and save points on the seiche of restart_seiche: a run that leaves its hot start at 48 s
# and goes on to 96 s, continued from that hot start to 384 s. The continuation drops the rows after 48 s
# and writes its own. check.py reads the text files with readers written from their layouts and compares
# them with the solution files of the same run.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
set -e
for kind in first rest; do
  /usr/bin/python3 "$here/../restart_seiche/make_inputs.py" 1 "$kind"
  sed -i "/^END_PARAMETERS/e cat '$here/extra_cards.txt'" seiche.zfcards
  [ "$kind" = first ] && sed -i 's/^DURATION_RUN .*/DURATION_RUN 96.0 sec/' seiche.zfcards
  "$zefrin" seiche.zfcards > "console_$kind.txt" 2>&1 <&- || { cat "console_$kind.txt"; exit 1; }
done
/usr/bin/python3 "$here/check.py"
echo "obs_savepts: ok"
