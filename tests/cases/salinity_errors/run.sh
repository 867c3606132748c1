#!/usr/bin/env bash
# Salinity and temperature input the model cannot run with stops with exit status 1 and the error text.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
cp "$examples/basin/basin.cart" .
# A river string of three cells on the west edge in a text boundary-ID file: it cannot carry a salinity
# series.
printf '1\n3 !# of cells\n1 65 129\n' > edge.bid
printf 'XY 1 2\n0 1\n10 1\n' > q.xys
# A scatter set with a point inside the basin and one far outside it.
printf 'x y salinity\n50 50 30\n-5000 -5000 20\n' > outside.xyz
# The same string in an ORVID boundary-ID file whose salinity series holds no value.
/usr/bin/python3 - <<'PY' || exit 1
import h5py
import numpy as np
with h5py.File("empty.h5", "w") as f:
    f.create_dataset("File Type", data=np.array([b"Orvid"], dtype="S6"))
    f.create_dataset("File Version", data=np.array([1.0], dtype="f4"))
    g = f.create_group("River")
    g.create_dataset("Cells", data=np.array([1, 65, 129], dtype="i4"))
    g.create_dataset("Sal_Times", data=np.zeros(0, dtype="f4"))
    g.create_dataset("Salinity", data=np.zeros(0, dtype="f4"))
PY
check() { case_hour "$1" "$2"; case_fails "$1.zfcards" "${@:3}"; }
check bid_string "CALC_SALINITY ON\nBOUNDARY_BEGIN\n CELLSTRING edge.bid 1\n FLUX_BEGIN\n  FLUX_CURVE q.xys\n FLUX_END\nBOUNDARY_END\n" \
  'ERROR: Salinity must be specified at multi-wse boundary conditions' '  Flux Boundary  1: File: edge.bid, Path: 1' \
  '  (CELLSTRING "file.h5" "group"), the datasets "Sal_Times" and "Salinity"'
check empty_series "CALC_SALINITY ON\nBOUNDARY_BEGIN\n CELLSTRING empty.h5 River\n FLUX_BEGIN\n  FLUX_CURVE q.xys\n FLUX_END\nBOUNDARY_END\n" \
  'ERROR: Invalid boundary series: Sal_Times holds no value'
check no_scatter "CALC_SALINITY ON\nSALINITY_IC_ASCII none.xyz\n" \
  'ERROR: Salinity initial condition scatterset not found:' 'none.xyz' '  Check ZEFRIN-Flow card: SALINITY_IC_ASCII'
check outside "CALC_SALINITY ON\nSALINITY_IC_ASCII outside.xyz\n" \
  'ERROR: Found salinity initial condition measurement point outside of computational grid'
check no_heat_data "CALC_HEAT ON\n" 'ERROR: Could not find file: fort.41'
case_end
