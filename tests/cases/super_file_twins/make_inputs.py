#!/usr/bin/python3
"""The inputs of the super-file case: a plane beach of 30 by 12 cells of 10 m (3 m deep offshore, 1:100,
closed), turned by 25 degrees, under constant waves of 1 m and 8 s from 20 degrees with the wave mass flux,
sediment of 0.2 mm, 0.2 h of 20 s steps; every group of the solution file written at 0, 0.1 and 0.2 h, and
the same datasets as ASCII super files. Argument: the thread count."""
import os
import pathlib
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

NI, NJ, DX, ANGLE = 30, 12, 10.0, 25.0
caseinputs.write_cart("beach.cart", NI, NJ, DX, DX, lambda i, j: 3.0 - (i - 0.5) * DX / 100.0, angle=ANGLE,
                      origin=(1000.0, 2000.0))
pathlib.Path("case.zfcards").write_text(f"""ZEFRIN_VERSION               5.0
GRID_FILE                    "beach.cart"
STARTING_DATE_TIME           2016-03-01 00:00:00
CONSTANT_WAVE_HEIGHT         1.0 m
CONSTANT_WAVE_PERIOD         8.0 s
CONSTANT_WAVE_DIRECTION      20.0 deg
WAVE_MASS_FLUX               ON
HYDRO_TIMESTEP               20.0 sec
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
