#!/usr/bin/python3
"""The three-class sediment example (examples/sediment) in the current folder, at the thread count of the argument,
written every half hour."""
import os
import pathlib
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

caseinputs.example_at_threads("sediment", "mixed.zfcards", ["channel.cart", "channel.bid", "river.xys", "sea.xys"],
                              sys.argv[1] if len(sys.argv) > 1 else 1)
# Output every half hour: 0.5 h lies before the bed moves (1 h).
cards = pathlib.Path("mixed.zfcards").read_text()
pathlib.Path("mixed.zfcards").write_text(re.sub(r"(?m)^TIME_LIST_1 .*$", "TIME_LIST_1                  1 0 6 0.5 hrs", cards, 1))
