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


def write_cart(name, ni, nj, dx, depths, active=None):
    """An ASCII Cartesian grid file of ni by nj cells of dx metres, origin 0, angle 0: depths (m below the
    zero level) and activity flags (1 when not given) in file order, columns fastest."""
    e = lambda v: f"{v:13.6E}"  # noqa: E731
    lines = [
        "GRID_TYPE                REGULAR",
        "GRID_VERSION              1.0",
        "GRID_MODIFICATION_NUMBER       0",
        "GRID_ANGLE           " + e(0.0) + " 'deg'",
        "GRID_ORIGIN_X        " + e(0.0) + " 'm'",
        "GRID_ORIGIN_Y        " + e(0.0) + " 'm'",
        f"GRID_NUMBER_CELLS_X  {ni:6d}",
        f"GRID_NUMBER_CELLS_Y  {nj:6d}",
        "GRID_RESOLUTION_X    " + e(dx) + " m",
        "GRID_RESOLUTION_Y    " + e(dx) + " m",
        "GRID_DEPTHS_BEGIN",
    ]
    lines += [e(d) for d in depths]
    lines += ["GRID_DEPTHS_END", "GRID_ACTIVITY_BEGIN"]
    lines += [f"{a:5d}" for a in (active if active is not None else [1] * (ni * nj))]
    lines.append("GRID_ACTIVITY_END")
    with open(name, "w") as f:
        f.write("\n".join(lines) + "\n")
