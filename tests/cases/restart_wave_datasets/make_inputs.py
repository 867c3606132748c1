#!/usr/bin/python3
"""Copies the coupled example's inputs of waves read from datasets into the current folder with a control
file for one of three runs (arguments: the kind and the thread count): "full", 0 to 2 h straight through
with its hot start at 1 h; "first", the same stopped at 1 h; "rest", the continuation of "first" from its
hot-start file to 2 h, into the same solution files."""
import os
import pathlib
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

HOT_H = 1

kind, threads = sys.argv[1], int(sys.argv[2])
caseinputs.example_at_threads("coupled", "beach_datasets.zfcards", ("beach.cart", "beach_datasets.h5"), threads)
p = pathlib.Path("beach_datasets.zfcards")
cards = p.read_text()
assert "DURATION_RUN                 2.0 hrs" in cards
if kind == "first":
    cards = cards.replace("DURATION_RUN                 2.0 hrs", f"DURATION_RUN                 {HOT_H}.0 hrs")
extra = f"HOT_START_TIME               {HOT_H}.0 hrs\n"
if kind == "rest":
    extra = 'INITIAL_CONDITION_FILE       "Hot_Start.h5" Datasets/\n'
p.write_text(cards.replace("END_PARAMETERS", extra + "END_PARAMETERS", 1))
