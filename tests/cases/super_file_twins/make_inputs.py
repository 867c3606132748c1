#!/usr/bin/python3
"""The inputs of the super-file case: the plane beach of examples/coupled (60 by 40 cells of 10 m, 1:100,
closed) turned by 25 degrees, driven by the example's wave datasets with the wave mass flux, with sediment of
0.2 mm, for 0.2 h of 10 s steps; every group of the solution file written at 0, 0.1 and 0.2 h, and the same
datasets as ASCII super files. Argument: the thread count."""
import os
import pathlib
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

ANGLE = 25.0
EXAMPLE = pathlib.Path(__file__).resolve().parent.parent.parent.parent / "examples" / "coupled"
text = (EXAMPLE / "beach.cart").read_text().split("\n")
depths = [float(v) for v in text[text.index("GRID_DEPTHS_BEGIN") + 1:text.index("GRID_DEPTHS_END")]]
NI, NJ, DX = 60, 40, 10.0
caseinputs.write_cart("beach.cart", NI, NJ, DX, DX, lambda i, j: depths[i - 1 + NI * (j - 1)], angle=ANGLE,
                      origin=(1000.0, 2000.0))
shutil.copy(EXAMPLE / "beach_datasets.h5", "beach_datasets.h5")
pathlib.Path("case.zfcards").write_text(f"""ZEFRIN_VERSION               5.0
GRID_FILE                    "beach.cart"
STARTING_DATE_TIME           2016-03-01 00:00:00
WAVE_HEIGHT_DATASET          "beach_datasets.h5" "Waves/Height"
WAVE_PERIOD_DATASET          "beach_datasets.h5" "Waves/Period"
WAVE_DIRECTION_DATASET       "beach_datasets.h5" "Waves/Direction"
WAVE_DISS_DATASET            "beach_datasets.h5" "Waves/Dissipation"
WAVE_RSTRESS_DATASET         "beach_datasets.h5" "Waves/Forcing"
WAVE_MASS_FLUX               ON
HYDRO_TIMESTEP               10.0 sec
DURATION_RUN                 0.2 hrs
DURATION_RAMP                0.1 hrs
NUM_THREADS                  {sys.argv[1]}
CALC_SEDIMENT_TRANSPORT      ON
SEDIMENT_GRAIN_SIZE          0.2 mm
USE_COMMON_SOLUTION_FILE     ON
GLOBAL_SUPER_FILES           ON
TIME_LIST_1                  1 0 0.2 0.1 hrs
WSE_OUT_TIMES_LIST           1
VEL_OUT_TIMES_LIST           1
SED_OUT_TIMES_LIST           1
MORPH_OUT_TIMES_LIST         1
WAVE_OUT_TIMES_LIST          1
TOTAL_VEL_OUTPUT             ON
MORPH_OUTPUT                 ON
WAVE_DISS_OUTPUT             ON
WAVE_BREAK_INDEX_OUTPUT      ON
WAVE_RAD_OUTPUT              ON
WAVE_BOT_ORB_VEL_OUTPUT      ON
WAVE_LENGTH_OUTPUT           ON
WAVE_VELOCITY_OUTPUT         ON
END_PARAMETERS
""")
