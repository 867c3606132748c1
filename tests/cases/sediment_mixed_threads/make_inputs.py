#!/usr/bin/python3
"""The three-class sediment example (examples/sediment) in the current folder, at the thread count of the argument."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

caseinputs.example_at_threads("sediment", "mixed.zfcards", ["channel.cart", "channel.bid", "river.xys", "sea.xys"],
                              sys.argv[1] if len(sys.argv) > 1 else 1)
