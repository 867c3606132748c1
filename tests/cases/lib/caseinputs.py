"""Inputs the flow cases share: an example's files copied into the current folder, with the thread count
set in its control file; an ASCII Cartesian grid file, the cell records of a telescoping grid, a
boundary-ID file and a wave spectrum file written from a case's own numbers."""
import math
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


def write_cart(name, ni, nj, dx, dy, depth, active=None, angle=0.0, origin=(0.0, 0.0)):
    """Writes an ASCII Cartesian grid file `name` of `ni` by `nj` cells of `dx` by `dy` m, turned by `angle`
    degrees about `origin`, with the depth (m, positive below the datum) of cell (i, j), 1-based, from
    `depth(i, j)` and the cell active where `active(i, j)` is true (every cell without it). Grid-file cell
    ids run along x first: cell (i, j) is i + (j - 1) ni."""
    def e(v):
        return f"{v:13.4E}"
    cells = [(i, j) for j in range(1, nj + 1) for i in range(1, ni + 1)]
    lines = [
        "GRID_TYPE                REGULAR",
        "GRID_VERSION              1.0",
        "GRID_MODIFICATION_NUMBER       0",
        "GRID_ANGLE           " + e(angle) + " 'deg'",
        "GRID_ORIGIN_X        " + e(origin[0]) + " 'm'",
        "GRID_ORIGIN_Y        " + e(origin[1]) + " 'm'",
        f"GRID_NUMBER_CELLS_X  {ni:6d}",
        f"GRID_NUMBER_CELLS_Y  {nj:6d}",
        "GRID_RESOLUTION_X    " + e(dx) + " m",
        "GRID_RESOLUTION_Y    " + e(dy) + " m",
        "GRID_DEPTHS_BEGIN",
    ]
    lines += [e(depth(i, j)) for i, j in cells]
    lines += ["GRID_DEPTHS_END", "GRID_ACTIVITY_BEGIN"]
    lines += [f"{1 if active is None or active(i, j) else 0:5d}" for i, j in cells]
    lines.append("GRID_ACTIVITY_END")
    pathlib.Path(name).write_text("\n".join(lines) + "\n")


def tel_records(rects, depth):
    """The cell records of a telescoping grid file for the square cells `rects` ((x0, y0, size), grid-file id
    n + 1 for entry n) at `depth`: id, centre, size, and the two neighbours of each side (north, east, south,
    west; the second 0 where one cell covers the side), found by the points a quarter of the cell's size
    either side of the side's centre, just outside it."""
    def at(px, py):
        for n, (x0, y0, d) in enumerate(rects):
            if x0 < px < x0 + d and y0 < py < y0 + d:
                return n + 1
        return 0

    eps, lines = 1e-3, []
    for n, (x0, y0, d) in enumerate(rects):
        x, y, q = x0 + 0.5 * d, y0 + 0.5 * d, 0.25 * d
        nb = []
        for (ax, ay), (bx, by) in (((x - q, y0 + d + eps), (x + q, y0 + d + eps)),
                                   ((x0 + d + eps, y + q), (x0 + d + eps, y - q)),
                                   ((x + q, y0 - eps), (x - q, y0 - eps)),
                                   ((x0 - eps, y - q), (x0 - eps, y + q))):
            a, b = at(ax, ay), at(bx, by)
            nb += [a, 0 if a == b else b]
        lines.append(f"{n + 1} {x:.4f} {y:.4f} {d:.4f} {d:.4f} " + " ".join(map(str, nb)) + f" {depth:.4f}")
    return lines


def write_bid(name, strings):
    """Writes the boundary-ID file `name` holding the cell strings `strings` (lists of grid-file cell ids),
    numbered from 1 in that order."""
    text = f"{len(strings)}\n"
    for cells in strings:
        text += f"{len(cells)} !# of cells\n" + " ".join(str(c) for c in cells) + "\n"
    pathlib.Path(name).write_text(text)


def write_narrow_spectra(name, heights):
    """Writes the wave spectrum file `name`: one record per height of `heights`, numbered from 1, each of one
    frequency (0.1 Hz, bin width 0.01 Hz) in the shore-normal direction bin (18 of 35, 5 degrees), with the
    energy density of that height (E = Hs^2/16)."""
    nf, nd, df, dth = 3, 35, 0.01, math.pi / 36
    out = [f"{nf} {nd}", "0.090 0.100 0.110"]
    for stamp, hs in enumerate(heights, start=1):
        out.append(f"{stamp} 0.0 0.0 0.1 0.0")
        for f in range(nf):
            dens = [0.0] * nd
            if f == 1:
                dens[17] = hs * hs / 16.0 / (df * dth)
            out.append(" ".join(f"{v:.6e}" for v in dens))
    pathlib.Path(name).write_text("\n".join(out) + "\n")


def write_scalar_datasets(name, datasets):
    """Writes the ORVID file `name` of scalar datasets of one time step at 0 h: for each group path of
    `datasets` its values, one a cell in grid-file order (a hard bottom, a start field)."""
    import h5py
    import numpy as np
    with h5py.File(name, "w") as f:
        f.create_dataset("File Type", data=np.array([b"Orvid"], dtype="S6"))
        f.create_dataset("File Version", data=np.array([1.0], dtype="f4"))
        for path, cells in datasets.items():
            g = f.create_group(path)
            g.attrs["Grouptype"] = np.bytes_("DATASET SCALAR")
            g.attrs["TimeUnits"] = np.bytes_("Hours")
            values = np.array([cells], dtype="f4")
            g.create_dataset("Times", data=np.array([0.0]))
            g.create_dataset("Values", data=values)
            g.create_dataset("Mins", data=values.min(axis=1))
            g.create_dataset("Maxs", data=values.max(axis=1))


def write_start_datasets(name, ni, nj, datasets):
    """Writes the ORVID file `name` of scalar datasets "Datasets/<key>" of one time step at 0 h, the value of
    cell (i, j), 1-based and in grid-file order, from `datasets[key](i, j)`: the start fields of a run."""
    write_scalar_datasets(name, {"Datasets/" + key: [value(i, j) for j in range(1, nj + 1) for i in range(1, ni + 1)]
                                 for key, value in datasets.items()})
