#!/usr/bin/python3
"""Writes the inputs of the explicit wind set-up case into the current folder: the grid and wind curves of
examples/wind (a closed basin of 100 by 5 cells of 100 m, 5 m deep, a steady 10 m/s wind from the west), run
for 48 h with a 3 h ramp and Manning's n of 0.025, the water level written every two minutes over the last two
hours. Arguments: the thread count, then "explicit" (5 s steps) or "implicit" (600 s steps, as the met_wind_setup case runs it)."""
import os
import pathlib
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

threads, scheme = sys.argv[1], sys.argv[2]
caseinputs.example_at_threads("wind", "wind.zfcards", ["make_wind_grid.py"], threads)
step = "5.0" if scheme == "explicit" else "600.0"
cards = pathlib.Path("wind.zfcards").read_text()
cards = cards.replace("HYDRO_TIMESTEP               60.0 sec", f"HYDRO_TIMESTEP {step} sec")
cards = cards.replace("DURATION_RUN                 6.0 hrs", "DURATION_RUN 48.0 hrs")
cards = cards.replace("DURATION_RAMP                1.0 hrs", "DURATION_RAMP 3.0 hrs")
extra = f"SOLUTION_SCHEME {scheme.upper()}\nMANNINGS_N_CONSTANT 0.025\nTIME_LIST_1 1 2760 2880 2 min\n" \
        "WSE_OUT_TIMES_LIST 1\n"
cards = cards.replace("END_PARAMETERS", extra + "END_PARAMETERS", 1)
pathlib.Path("wind.zfcards").write_text(cards)
