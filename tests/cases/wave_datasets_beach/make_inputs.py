#!/usr/bin/python3
"""The inputs of the waves-from-datasets case: examples/coupled/beach_datasets.zfcards with the grid and
the wave datasets it reads, at the thread count of the first argument, with 20 s steps instead of 10 s to
keep the case short."""
import os
import pathlib
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

caseinputs.example_at_threads("coupled", "beach_datasets.zfcards", ["beach.cart", "beach_datasets.h5"], sys.argv[1])
cards = pathlib.Path("beach_datasets.zfcards")
text = cards.read_text()
assert "HYDRO_TIMESTEP               10.0 sec" in text
cards.write_text(text.replace("HYDRO_TIMESTEP               10.0 sec", "HYDRO_TIMESTEP               20.0 sec"))
