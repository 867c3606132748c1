#!/usr/bin/python3
"""Copies the salt estuary example's inputs into the current folder and sets the thread count (argument 1)
with a "NUM_THREADS" card in the control file; with a second argument "off", salinity and temperature
transport are switched off."""
import os
import pathlib
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

caseinputs.example_at_threads("salt_estuary", "salt_estuary.zfcards",
                              ("salt_estuary.cart", "salt_bid.h5", "fort.41"), sys.argv[1])
if len(sys.argv) > 2 and sys.argv[2] == "off":
    p = pathlib.Path("salt_estuary.zfcards")
    p.write_text(p.read_text().replace("CALC_SALINITY                ON", "CALC_SALINITY                OFF")
                 .replace("CALC_HEAT                    ON", "CALC_HEAT                    OFF"))
