#!/usr/bin/python3
"""Writes the basin-at-rest case into the current folder: a closed basin of 10 by 10 cells of 10 m, 2 m deep
under still water, and basin.zfcards with Gallappatti's suspended-load adaptation inside the total-load
method of the first argument ("MAX_BED_SUSP_LENGTH" or "WGHT_AVG_BED_SUSP_LENGTH")."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from caseinputs import write_cart  # noqa: E402

method = sys.argv[1] if len(sys.argv) > 1 else "MAX_BED_SUSP_LENGTH"
write_cart("basin.cart", 10, 10, 10.0, 10.0, lambda i, j: 2.0)
with open("basin.zfcards", "w") as f:
    f.write(f"""GRID_FILE                    "basin.cart"
HYDRO_TIMESTEP               60.0 sec
DURATION_RUN                 0.5 hrs
CALC_SEDIMENT_TRANSPORT      ON
TRANSPORT_FORMULA            VAN_RIJN
SEDIMENT_GRAIN_SIZE          0.2 mm
ADAPTATION_METHOD_TOTAL      {method}
ADAPTATION_METHOD_SUSPENDED  GALLAPPATTI
TIME_LIST_1                  1 0 0.5 0.25 hrs
SED_OUT_TIMES_LIST           1
MORPH_OUT_TIMES_LIST         1
END_PARAMETERS
""")
