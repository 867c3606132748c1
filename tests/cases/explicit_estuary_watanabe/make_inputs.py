#!/usr/bin/python3
"""Copies the explicit estuary example's Watanabe variant into the current folder and sets the thread count
(argument 1) with a "NUM_THREADS" card in the control file."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

caseinputs.example_at_threads("explicit_estuary", "explicit_estuary_watanabe.zfcards",
                              ("explicit_estuary.cart", "estuary_bid.h5"), sys.argv[1])
