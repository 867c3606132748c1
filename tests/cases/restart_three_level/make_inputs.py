#!/usr/bin/python3
"""Copies the estuary example's inputs into the current folder with a control file for one of three runs
(arguments: the kind and the thread count), all with the three-level time scheme and 30 s steps: "full",
0 to 3 h straight through; "first", the same stopped at its hot start at 1.5 h; "rest", the continuation of
"first" from its hot-start file to 3 h, into the same solution files. Level and velocity every quarter
hour."""
import os
import pathlib
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

HOT_H, END_H, DT_S = 1.5, 3, 30

if __name__ == "__main__":
    kind, threads = sys.argv[1], int(sys.argv[2])
    caseinputs.example_at_threads("estuary", "estuary.zfcards", ("estuary.cart", "estuary.bid", "river.xys", "sea.xys"),
                                  threads)
    p = pathlib.Path("estuary.zfcards")
    cards = p.read_text()
    for old, new in (("HYDRO_TIMESTEP               300.0 sec", f"HYDRO_TIMESTEP               {DT_S}.0 sec"),
                     ("DURATION_RUN                 24.0 hrs",
                      f"DURATION_RUN                 {HOT_H if kind == 'first' else END_H} hrs"),
                     ("TIME_LIST_1                  1 0 24 1 hrs", f"TIME_LIST_1                  1 0 {END_H} 0.25 hrs")):
        assert old in cards, old
        cards = cards.replace(old, new)
    extra = f"TEMPORAL_SCHEME              THREE-LEVEL\nHOT_START_TIME               {HOT_H} hrs\n"
    if kind == "rest":
        extra += 'INITIAL_CONDITION_FILE       "Hot_Start.h5" Datasets/\n'
    p.write_text(cards.replace("END_PARAMETERS", extra + "END_PARAMETERS", 1))
