#!/usr/bin/env bash
# The seiche under constant waves (1 and 4 threads) against the same seiche without friction or waves, and
# constant waves on a basin at rest with a wave simulation file named beside them; check.py compares.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_run "$work/waves_t1" seiche.zfcards "waves t1" 1 waves || case_end
case_run "$work/waves_t4" seiche.zfcards "waves t4" 4 waves || case_end
case_run "$work/still" seiche.zfcards "still" 1 still || case_end
# Constant waves win over the simulation file: a warning naming it, no wave run, exit status 0.
case_run "$work/rest" seiche.zfcards "rest" 1 rest || case_end
case_lines console.txt "WARNING: Constant waves are used; ignored:" \
  "  WAVE_SIM_FILE absent.sim and the steering interval" || case_end
if ls Intpcoef_* >/dev/null 2>&1 || grep -q "Starting ZEFRIN-Wave" console.txt; then
  echo "rest: the wave model ran"; status=1; case_end
fi
cd "$work"
/usr/bin/python3 "$here/check.py" || status=1
case_end
