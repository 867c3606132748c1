#!/usr/bin/python3
"""The inputs of the no-breaking dataset beach: examples/coupled/beach_datasets.zfcards at the thread count
of the first argument, with the sign of "Waves/Dissipation" flipped (positive everywhere: no cell breaks),
20 s steps and a run of 1 h, with the water level, velocity and waves every 10 minutes."""
import os
import pathlib
import sys

import h5py

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

caseinputs.example_at_threads("coupled", "beach_datasets.zfcards", ["beach.cart", "beach_datasets.h5"], sys.argv[1])
cards = pathlib.Path("beach_datasets.zfcards")
text = cards.read_text()
for old, new in (("HYDRO_TIMESTEP               10.0 sec", "HYDRO_TIMESTEP               20.0 sec"),
                 ("DURATION_RUN                 2.0 hrs", "DURATION_RUN                 1.0 hrs")):
    assert old in text
    text = text.replace(old, new)
cards.write_text(text)
with h5py.File("beach_datasets.h5", "r+") as f:
    values = f["Waves/Dissipation/Values"]
    values[...] = -values[...]
