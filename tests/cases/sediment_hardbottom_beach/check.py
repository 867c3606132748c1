#!/usr/bin/python3
"""The hard-bottom case against its exact properties (README.md): in every row the stored bed never lies
below the rock at any output, to a unit in the last place of the 4-byte depth; the rock is bared somewhere,
so that the limit acts; on the beach no checkerboard grows over the rock (the mixed second difference of
the bed change inside the patch against the sand outside it; on the shoal, against the cover); the sand is
kept: the stored bed, the stored water's load and what left through the open boundaries (the budget's sum,
kept by the hot start) add up to what the run started with; and the beach and the cohesive row at 1 and 4
threads bit for bit."""
import os
import re
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402

RHOSED, SOLID = 2650.0, 0.6
BARED = 1.0e-4          # m: a bed this close to its rock counts as bared (the beach rows stop 0.03 mm above it)
CHECKER = 2.5           # inside over outside: measured 0.00 to 1.94 (13 to 84 before the mend)
CHECKER_COVER = 1.0e-4  # the shoal's, inside over the cover: measured 2.2e-5
KEPT = 1.0e-5           # of the gross exchange: measured 6.0e-7 to 4.4e-6
KEPT_EXPLICIT = 1.0e-4  # the explicit solver's: measured 3.2e-5, as much without rock or wave-induced transport
KEPT_OWN = 1.0e-4       # its own formulations', of the sand the bed moved: measured 5.6e-7 to 3.4e-5

# Folder: (stem, cells along x, along y, cell size m, the checkerboard measure: "patch" inside over outside
# the beach's patch, "cover" inside the shoal's over its cover, None).
ROWS = {"t1": ("beach", 60, 20, 10.0, "patch"), "t4": ("beach", 60, 20, 10.0, "patch"),
        "two": ("beach", 60, 20, 10.0, "patch"), "explicit": ("beach", 60, 20, 10.0, "patch"),
        "channel": ("channel", 100, 3, 5.0, None), "bank": ("bank", 20, 3, 2.0, None),
        "lundkamo": ("beach", 60, 20, 10.0, "patch"), "ad": ("beach", 60, 20, 10.0, "patch"),
        "cohesive": ("beach", 60, 20, 10.0, "patch"), "watanabe": ("shoal", 80, 12, 10.0, "cover")}
# The rows of the explicit solver's own formulations: no budget; the cohesive model writes no concentration.
OWN = {"lundkamo", "ad", "cohesive", "watanabe"}


def efflux(folder):
    """What the open boundaries took over the run (m^3 of grains): the budget's cumulative sum as the hot
    start at the end keeps it in 8 bytes (the report prints three digits); 0 in a closed basin."""
    name = os.path.join(folder, "Hot_Start.h5")
    if not os.path.exists(name):
        return 0.0
    return float(h5py.File(name, "r")["Double_Precision_State/PROPERTIES/Budget_Cumulative"][4])


def gross(folder):
    """The gross exchange of the last cumulative budget row: erosion, deposition, storage, efflux (m^3)."""
    text = open(os.path.join(folder, "console.txt")).read()
    v = [float(x) for x in re.findall(r"^ Cumulative\s+(.*)$", text, re.M)[-1].split()]
    return -v[2] + v[3] + abs(v[0]) + abs(v[1])


def mixed(d, blocks):
    """Mean magnitude of the mixed second difference of d over the 2 x 2 blocks whose lower-left cells are
    listed (row, column)."""
    return float(np.mean([abs(d[j, i] - d[j, i + 1] - d[j + 1, i] + d[j + 1, i + 1]) for j, i in blocks]))


def check(folder):
    stem, ni, nj, dx, measure = ROWS[folder]
    sim = h5py.File(os.path.join(folder, f"{stem}_sol.h5"), "r")["Simulation"]
    hard = h5py.File(os.path.join(folder, "rock.h5"), "r")
    rock = next(v for v in hard.values() if isinstance(v, h5py.Group))["Hard_Bottom"]["Values"][0].astype(np.float64)
    on = rock > -900.0
    depth = sim["Depth"]["Values"][:]
    # Below the rock: the depth (positive down) beyond the rock's, against a unit in the last place of the
    # stored depth.
    worst = max(float(np.max(d.astype(np.float64)[on] - rock[on])) for d in depth)
    ulp = float(np.spacing(np.float32(np.abs(depth[0][on]).max())))
    casecheck.metric(f"{folder}: the bed never below the rock at any of {len(depth)} outputs", worst <= ulp,
                     f"(deepest {worst:+.2e} m against the rock, a unit of the stored depth {ulp:.1e} m)")
    bared = int(np.sum(rock[on] - depth[-1].astype(np.float64)[on] < BARED))
    casecheck.metric(f"{folder}: the rock is bared", bared > 0, f"({bared} of {int(on.sum())} cells at the end)")
    area = dx * dx
    # A dry cell's water is written -999 and holds nothing.
    h = sim["Total_Water_Depth"]["Values"][:].astype(np.float64)
    # The total-load formulas (Watanabe, Lund-KAMO) carry no sand in the water and write no concentration.
    c = sim["Concentration"]["Values"][:].astype(np.float64) if "Concentration" in sim else np.zeros_like(h)
    dry = (h == -999.0) | (c == -999.0)
    h[dry], c[dry] = 0.0, 0.0
    change = depth[0].astype(np.float64) - depth[-1].astype(np.float64)
    bed = change.sum() * area * SOLID
    water = ((c[-1] * h[-1]).sum() - (c[0] * h[0]).sum()) * area / RHOSED
    if folder in OWN:
        # No budget: against the sand the bed moved. A closed basin, or (the shoal) one whose ends the current
        # crosses below the threshold of motion: nothing leaves.
        g = float(np.abs(change).sum()) * area * SOLID
        if folder != "cohesive":
            casecheck.metric(f"{folder}: stored bed + stored water", abs(bed + water) <= KEPT_OWN * g,
                             f"({bed:+.4f} + {water:+.4f} = {bed + water:+.2e} m^3, {(bed + water) / g:+.1e} "
                             f"of the {g:.2f} m^3 the bed moved)")
    else:
        out = efflux(folder)
        g = gross(folder)
        rest = bed + water + out
        kept = KEPT_EXPLICIT if folder == "explicit" else KEPT
        casecheck.metric(f"{folder}: stored bed + stored water + the budget's efflux", abs(rest) <= kept * g,
                         f"({bed:+.4f} + {water:+.4f} + {out:+.4f} = {rest:+.2e} m^3, {rest / g:+.1e} of the gross {g:.2f} m^3)")
    if measure:
        change = change.reshape(nj, ni)
        patch = on.reshape(nj, ni)
        rows = [j for j in range(nj) if patch[j].any()]
        cols = [i for i in range(ni) if patch[:, i].any()]
        inside = [(j, i) for j in rows[:-1] for i in cols[:-1]]
        a = mixed(change, inside)
        if measure == "cover":
            cover = float(np.max(rock[on] - depth[0].astype(np.float64)[on]))
            casecheck.metric(f"{folder}: no checkerboard over the rock", a <= CHECKER_COVER * cover,
                             f"(mixed second difference {a * 1000:.5f} mm inside, {a / cover:.1e} of the cover)")
        else:
            # The sand outside: blocks of the same columns clear of the patch by a cell and of the walls.
            outside = [(j, i) for j in range(1, nj - 2) for i in cols[:-1] if j + 1 < rows[0] - 1 or j > rows[-1] + 1]
            b = mixed(change, outside)
            casecheck.metric(f"{folder}: no checkerboard over the rock", a <= CHECKER * b,
                             f"(mixed second difference {a * 1000:.4f} mm inside, {b * 1000:.4f} mm outside: {a / b:.2f})")


if __name__ == "__main__":
    for folder in ROWS:
        check(folder)
    same = casecheck.same_solution_bits("t1", "t4", "beach_sol.h5")
    casecheck.metric("beach: 1 and 4 threads bit for bit", same)
    same = casecheck.same_solution_bits("cohesive", "cohesive4", "beach_sol.h5")
    casecheck.metric("cohesive: 1 and 4 threads bit for bit", same)
    casecheck.finish()
