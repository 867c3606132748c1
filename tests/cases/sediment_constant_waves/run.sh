#!/usr/bin/env bash
# The plane beach with sediment and wave-induced transport, under constant waves and calm: the waves move
# sand, the calm run moves none, and each summary says whether wave-induced transport runs.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
case_run "$work/waves" beach.zfcards waves waves
case_lines console.txt "  Wave-Induced Transport:       ON"
case_run "$work/calm" beach.zfcards calm calm
case_lines console.txt "  Wave-Induced Transport:       OFF" \
  "WARNING: WAVE_INDUCED_SED_TRANS is ON but the run has no waves:"
cd "$work"
/usr/bin/python3 - <<'PY' || status=1
import h5py
import numpy as np
def last(folder, name):
    v = h5py.File(f"{folder}/beach_sol.h5", "r")[f"Simulation/{name}/Values"][-1]
    return v[v != -999.0]
waves, calm = last("waves", "Morphology_Change"), last("calm", "Morphology_Change")
wst = last("waves", "Wave_Sed_Trans")
carried = bool(np.isfinite(wst).all() and np.abs(wst).max() > 0.0)
print(f"wave-induced transport written, finite and not zero: {'ok' if carried else 'FAILED'} "
      f"(largest {np.abs(wst).max():.3g})")
moved = bool(np.isfinite(waves).all() and np.abs(waves).max() > 1e-4)
print(f"constant waves move sand: {'ok' if moved else 'FAILED'} (largest change {np.abs(waves).max():.3g} m)")
still = bool(np.abs(calm).max() == 0.0)
print(f"calm moves none: {'ok' if still else 'FAILED'} (largest change {np.abs(calm).max():.3g} m)")
raise SystemExit(0 if moved and still and carried else 1)
PY
case_end
