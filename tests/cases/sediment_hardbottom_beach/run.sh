#!/usr/bin/env bash
# An eroding beach over rock under waves (the wave model inline, the roller, wave-induced transport), with
# one sand size at 1 and 4 threads, two sizes, and the explicit solver; a current alone scouring a channel
# over rock; avalanching of a bank over rock; the explicit solver's own formulations on the beach (Lund-KAMO,
# A-D, cohesive at 1 and 4 threads) and under a current over a shoal (Watanabe). check.py: the bed never
# below the rock at any output, no checkerboard over it, the sand kept on what the runs stored (README.md).
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
export OMP_DYNAMIC=false
for run in t1:1:beach t4:4:beach two:1:two explicit:1:explicit channel:1:channel bank:4:bank lundkamo:1:lundkamo \
    ad:4:ad cohesive:1:cohesive cohesive4:4:cohesive watanabe:4:watanabe; do
  IFS=: read -r dir n row <<< "$run"
  stem=beach
  [ "$row" = channel ] && stem=channel
  [ "$row" = bank ] && stem=bank
  [ "$row" = watanabe ] && stem=shoal
  case_run "$work/$dir" "$stem.zfcards" "$dir" "$n" "$row" || case_end
done
cd "$work"
/usr/bin/python3 "$here/check.py" || status=1
case_end
