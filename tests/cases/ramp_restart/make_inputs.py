#!/usr/bin/python3
"""Copies the salt estuary example's inputs into the current folder with a control file for one of three
runs (arguments: the kind and the thread count): "full", 0 to 3 h straight through; "first", the same
stopped at its hot start at 1 h, a third of the way through the 3-hour start-up ramp; "rest", the
continuation of "first" from its hot-start file to 3 h, into the same solution files. Output every quarter
hour."""
import os
import pathlib
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

HOT_H, END_H = 1, 3

kind, threads = sys.argv[1], int(sys.argv[2])
caseinputs.example_at_threads("salt_estuary", "salt_estuary.zfcards",
                              ("salt_estuary.cart", "salt_bid.h5", "fort.41"), threads)
p = pathlib.Path("salt_estuary.zfcards")
cards = p.read_text()
assert "DURATION_RAMP                3.0 hrs" in cards
end = HOT_H if kind == "first" else END_H
cards = cards.replace("DURATION_RUN                 24.0 hrs", f"DURATION_RUN                 {end}.0 hrs")
cards = cards.replace("TIME_LIST_1                  1 0 24 1 hrs", f"TIME_LIST_1                  1 0 {END_H} 0.25 hrs")
extra = f"HOT_START_TIME               {HOT_H}.0 hrs\n"
if kind == "rest":
    extra += 'INITIAL_CONDITION_FILE       "Hot_Start.h5" Datasets/\n'
p.write_text(cards.replace("END_PARAMETERS", extra + "END_PARAMETERS", 1))
