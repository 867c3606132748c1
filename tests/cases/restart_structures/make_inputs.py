#!/usr/bin/python3
"""Copies the reservoir example's inputs into the current folder with a control file for one of three runs
(arguments: the kind and the thread count): "full", 0 to 2 h straight through with its hot start at 1 h;
"first", the same stopped at 1 h; "rest", the continuation of "first" from its hot-start file to 2 h, into
the same solution files."""
import os
import pathlib
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

HOT_H = 1

kind, threads = sys.argv[1], int(sys.argv[2])
caseinputs.example_at_threads("reservoir", "reservoir.zfcards", ("reservoir.cart", "reservoir.bid", "reservoir_ic.h5"),
                              threads)
p = pathlib.Path("reservoir.zfcards")
cards = p.read_text()
for old in ("DURATION_RUN                 2.0 hrs", 'INITIAL_CONDITION_FILE       "reservoir_ic.h5" Datasets/'):
    assert old in cards, old
if kind == "first":
    cards = cards.replace("DURATION_RUN                 2.0 hrs", f"DURATION_RUN                 {HOT_H}.0 hrs")
if kind == "rest":
    cards = cards.replace('"reservoir_ic.h5"', '"Hot_Start.h5"')
p.write_text(cards.replace("END_PARAMETERS", f"HOT_START_TIME               {HOT_H}.0 hrs\nEND_PARAMETERS", 1))
