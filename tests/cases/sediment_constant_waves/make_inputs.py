#!/usr/bin/python3
"""The inputs of the constant-wave sediment beach: the plane beach grid of examples/coupled (60 by 40 cells
of 10 m, 1:100, closed) with sediment of 0.2 mm and "WAVE_INDUCED_SED_TRANS ON", for 0.5 h of 20 s steps.
First argument "waves": constant waves of 1 m and 8 s from 20 degrees; "calm": none."""
import pathlib
import shutil
import sys

EXAMPLES = pathlib.Path(__file__).resolve().parent.parent.parent.parent / "examples"
shutil.copy(EXAMPLES / "coupled" / "beach.cart", "beach.cart")
waves = """CONSTANT_WAVE_HEIGHT         1.0 m
CONSTANT_WAVE_PERIOD         8.0 s
CONSTANT_WAVE_DIRECTION      20.0 deg
""" if sys.argv[1] == "waves" else ""
pathlib.Path("beach.zfcards").write_text(f"""! The plane beach with sediment, {sys.argv[1]}.
GRID_FILE                    "beach.cart"
{waves}AVERAGE_LATITUDE             30.0
HYDRO_TIMESTEP               20.0 sec
DURATION_RUN                 0.5 hrs
DURATION_RAMP                0.1 hrs
CALC_SEDIMENT_TRANSPORT      ON
SEDIMENT_GRAIN_SIZE          0.2 mm
WAVE_INDUCED_SED_TRANS       ON
TIME_LIST_1                  1 0 0.5 0.5 hrs
MORPH_OUT_TIMES_LIST         1
SED_OUT_TIMES_LIST           1
END_PARAMETERS
""")
