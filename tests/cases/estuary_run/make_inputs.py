#!/usr/bin/python3
"""Copies the estuary example's inputs into the current folder and sets the thread count (argument 1)
with a "NUM_THREADS" card in the control file."""
import pathlib
import shutil
import sys

src = pathlib.Path(__file__).resolve().parent.parent.parent.parent / "examples" / "estuary"
for name in ("estuary.cart", "estuary.bid", "river.xys", "sea.xys"):
    shutil.copy(src / name, name)
cards = (src / "estuary.zfcards").read_text()
cards = cards.replace("END_PARAMETERS", f"NUM_THREADS {int(sys.argv[1])}\nEND_PARAMETERS", 1)
pathlib.Path("estuary.zfcards").write_text(cards)
