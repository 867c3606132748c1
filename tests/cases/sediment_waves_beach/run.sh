#!/usr/bin/env bash
# The coupled beach example with sediment on the default formula, wave-induced transport and avalanching:
# the run ends normally, the wave-current capacity and the wave-induced transport are written and finite,
# and the bed moves.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
cp "$examples/coupled"/* . || exit 1
sed -i 's/^END_PARAMETERS/CALC_SEDIMENT_TRANSPORT ON\nSEDIMENT_GRAIN_SIZE 0.2 mm\nWAVE_INDUCED_SED_TRANS ON\nUSE_AVALANCHING ON\nSED_OUT_TIMES_LIST 1\nMORPH_OUT_TIMES_LIST 1\nEND_PARAMETERS/' beach.zfcards
case_zefrin beach.zfcards sediment_waves_beach || case_end
/usr/bin/python3 - <<'PY' || status=1
import h5py
import numpy as np
sed = h5py.File("beach_sed.h5", "r")["Simulation"]
morph = h5py.File("beach_morph.h5", "r")["Simulation"]
ok = True
for name in ("Capacity", "Wave_Sed_Trans", "Wave_Sed_Trans_Onshore"):
    v = sed[name]["Values"][-1]
    wet = v[v != -999.0]
    fine = np.isfinite(wet).all() and np.abs(wet).max() > 0.0
    print(f"{name}: finite and not all zero: {'ok' if fine else 'FAILED'} (largest {np.abs(wet).max():.3g})")
    ok = ok and fine
dz = morph["Morphology_Change"]["Values"][-1]
moved = np.isfinite(dz).all() and np.abs(dz).max() > 0.0
print(f"bed moving: {'ok' if moved else 'FAILED'} (largest change {np.abs(dz).max():.3g} m)")
raise SystemExit(0 if ok and moved else 1)
PY
case_end
