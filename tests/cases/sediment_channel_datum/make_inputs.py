#!/usr/bin/python3
"""Writes the sediment example (examples/sediment, channel.zfcards) into the current folder with its datum
moved up by SHIFT metres (argument 1: 0 or 500): the grid's depths, the hard bottom's and the sea level all
moved by SHIFT, the depths written to 8 digits so that both grids hold the same bed below the water; the
run starts from the still sea level (ic.h5) at either datum, on one thread."""
import os
import pathlib
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

NI, NJ, DX = 100, 4, 20.0
DEPTH_HEAD, DEPTH_MOUTH = 2.0, 3.0
LENGTH = NI * DX


def depth(i):
    """The example's depth of column i (1-based) below its datum."""
    return DEPTH_HEAD + (DEPTH_MOUTH - DEPTH_HEAD) * (i - 0.5) * DX / LENGTH


if __name__ == "__main__":
    shift = float(sys.argv[1])
    caseinputs.write_cart("channel.cart", NI, NJ, DX, DX, lambda i, j: 0.0)
    # The depths again, to 8 digits (the shared writer's 5 would move the bed at 500 m by up to 5 mm).
    text = pathlib.Path("channel.cart").read_text().split("\n")
    start = text.index("GRID_DEPTHS_BEGIN") + 1
    text[start:start + NI * NJ] = [f"{depth(i) - shift:16.8E}" for j in range(1, NJ + 1) for i in range(1, NI + 1)]
    pathlib.Path("channel.cart").write_text("\n".join(text))
    caseinputs.write_bid("channel.bid", [[1 + j * NI for j in range(NJ)], [NI + j * NI for j in range(NJ)]])
    pathlib.Path("river.xys").write_text("XY 1 2 river\n0.00 100.00\n100.00 100.00\n")
    pathlib.Path("sea.xys").write_text(f"XY 2 2 sea\n0.00 {shift:.4f}\n100.00 {shift:.4f}\n")
    caseinputs.write_scalar_datasets("hard.h5", {"Channel/Hard_Bottom": [
        depth(i) - shift if 41 <= i <= 50 else -999.0 for j in range(1, NJ + 1) for i in range(1, NI + 1)]})
    caseinputs.write_start_datasets("ic.h5", NI, NJ, {"Water_Elevation": lambda i, j: shift})
    cards = (caseinputs.EXAMPLES / "sediment" / "channel.zfcards").read_text()
    cards = cards.replace("END_PARAMETERS", 'INITIAL_CONDITION_FILE       "ic.h5" Datasets/\nNUM_THREADS                  1\n'
                          "END_PARAMETERS", 1)
    pathlib.Path("channel.zfcards").write_text(cards)
