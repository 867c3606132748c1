#!/usr/bin/python3
"""The inputs of the wave set-up case on the explicit road, at the thread count of the first argument: the
plane beach, wave grid and waves of the coupled_setup case (a 1:100 beach in a closed basin of 80 by 80 cells
of 5 m turned 30 degrees to the wave grid; Hs 1 m, 8 s at normal incidence, the wave model run inline every
quarter hour), run by the explicit solver with 0.25 s steps (a Courant number of 0.26 on the
deepest cell's 2.70 m) to 0.5 h, ramp 0.1 h."""
import os
import pathlib
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
subprocess.run([sys.executable, os.path.join(here, "..", "coupled_setup", "make_inputs.py"), sys.argv[1]], check=True)
cards = pathlib.Path("setup.zfcards").read_text()
for old, new in (("HYDRO_TIMESTEP               20.0 sec",
                  "SOLUTION_SCHEME              EXPLICIT\nHYDRO_TIMESTEP               0.25 sec"),
                 ("STEERING_INTERVAL            0.5 hrs", "STEERING_INTERVAL            0.25 hrs"),
                 ("DURATION_RUN                 1.0 hrs", "DURATION_RUN                 0.5 hrs"),
                 ("DURATION_RAMP                0.25 hrs", "DURATION_RAMP                0.1 hrs"),
                 ("TIME_LIST_1                  1 1.0 1.0 1 hrs", "TIME_LIST_1                  1 0.5 0.5 1 hrs")):
    assert old in cards, old
    cards = cards.replace(old, new)
pathlib.Path("setup.zfcards").write_text(cards)
