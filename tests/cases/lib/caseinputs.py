"""Inputs the flow cases share: an example's files copied into the current folder, with the thread count
set in its control file."""
import pathlib
import shutil

EXAMPLES = pathlib.Path(__file__).resolve().parent.parent.parent.parent / "examples"


def example_at_threads(example, control, files, threads):
    """Copies `files` of examples/`example` into the current folder, and its control file `control` with a
    "NUM_THREADS" card of `threads` before "END_PARAMETERS"."""
    src = EXAMPLES / example
    for name in files:
        shutil.copy(src / name, name)
    cards = (src / control).read_text()
    cards = cards.replace("END_PARAMETERS", f"NUM_THREADS {int(threads)}\nEND_PARAMETERS", 1)
    pathlib.Path(control).write_text(cards)
