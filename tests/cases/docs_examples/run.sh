#!/usr/bin/env bash
# The examples of docs/INPUTS.md and the README's first case run as the pages give them (each to its end,
# with what the pages say of it checked below), and the recipe of docs/OUTPUTS.md maps their results on the
# grids' real coordinates: no page can drift from what the program reads and writes.
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/case.sh"
docs="$here/../../../docs"
runs=$(/usr/bin/python3 "$here/extract.py" "$docs/INPUTS.md" "$work") || { echo "INPUTS.md: examples not written"; exit 1; }
first=$(/usr/bin/python3 "$here/extract.py" "$docs/../README.md" "$work") || { echo "README.md: first case not written"; exit 1; }
(cd "$work/first" && /usr/bin/python3 "$examples/sediment/make_channel.py") || { echo "README.md: make_channel.py failed"; exit 1; }
# The tide, heat, weather, salinity and dredging examples share the small Cartesian case's grid and strings,
# the rotated one its strings and series, the salinity one the heat example's weather, the tidal databases
# the rotated grid and the strings.
for d in tide heat met salt dredge; do cp "$work/cart/tiny.cart" "$work/cart/tiny.bid" "$work/$d/"; done
cp "$work/cart/tiny.bid" "$work/cart/river.xys" "$work/cart/sea.xys" "$work/rot/"
cp "$work/heat/fort.41" "$work/salt/"
cp "$work/met/west.tsd" "$work/proj/"
cp "$work/rot/rot.cart" "$work/cart/tiny.bid" "$work/tdb/"
for r in $runs $first; do
  cd "$work/$(dirname "$r")"
  case_zefrin "$(basename "$r")" "INPUTS.md $r" || continue
  if [[ "$r" != *.sim ]]; then
    grep -qF "END OF SIMULATION" console.txt || { echo "INPUTS.md $r: no end of simulation"; status=1; }
  fi
  mv console.txt "console_$(basename "$r").txt"
done
cd "$work"
# The console lines a page shows for a run.
for shown in $(find . -name '*.shows' | sort); do
  run="${shown%.shows}"
  mapfile -t lines < "$shown"
  case_lines "$(dirname "$run")/console_$(basename "$run").txt" "${lines[@]}"
done
# What the pages say the examples do.
/usr/bin/python3 - <<'PY' || status=1
import h5py
import numpy as np
# The hard bottom, a depth 1 m below the bed of columns 3 and 4, holds the bed there.
hard = h5py.File("orvid/tiny_hard.h5", "r")["Channel/Hard_Bottom/Values"][0]
depth = h5py.File("orvid/tiny_sed_morph.h5", "r")["Simulation/Depth/Values"][:]
held = hard > 0
assert np.all(depth[:, held] <= hard[held] + 1e-4), (depth[:, held], hard[held])
# The wave field file: a block of heights, the top row first; the spectrum's 0.5 m arrives at the
# offshore column i = 1 and the land columns at the far end stay calm.
words = open("wave/tiny_height.wav").read().split()
ni, nj = int(words[0]), int(words[1])
h = np.array(words[4:4 + ni * nj], dtype=float).reshape(nj, ni)
assert abs(h[:, 0] - 0.5).max() < 0.01 and h[:, -1].max() == 0.0, h
# The ORVID boundary-ID file's strings and series give the small case's forcing: the same levels.
cart = h5py.File("cart/tiny_wse.h5", "r")["Simulation/Water_Elevation/Values"][:5]
orvid = h5py.File("orvid/tiny_wse.h5", "r")["Simulation/Water_Elevation"]
assert np.abs(cart - orvid["Values"][:5]).max() < 1e-6, (cart, orvid["Values"][:5])
# The sea's level given once per cell ("WSE_Times" and "WSE/WaterLevel_<n>") gives the same levels.
cells = h5py.File("orvid/tiny_cells_wse.h5", "r")["Simulation/Water_Elevation/Values"][:5]
assert np.abs(cart - cells).max() < 1e-6, (cart, cells)
# The salinity strings: the fresh, cool river (0 ppt, 12 deg C) at the head cell 1 and the flood bringing
# the sea's 30 to 34 ppt and 20 deg C in at the mouth cell 6, from 30 ppt and 18 deg C at the start; no
# value leaves the range of the start and the strings.
sal = h5py.File("salt/salt_salt.h5", "r")["Simulation/Salinity"]
temp = h5py.File("salt/salt_temp.h5", "r")["Simulation/Temperature"]
assert np.allclose(sal["Times"][:], np.arange(7) * 0.5) and np.allclose(temp["Times"][:], np.arange(7) * 0.5)
s, t = sal["Values"][:], temp["Values"][:]
assert s[-1, 0] < 25.0 and t[-1, 0] < 17.0, (s[:, 0], t[:, 0])
assert s[-1, 5] > 30.5 and t[-1, 5] > 18.3, (s[:, 5], t[:, 5])
assert s.min() >= 0.0 and s.max() <= 34.0 and t.min() >= 12.0 and t.max() <= 20.0, (s, t)
# The README's first case writes the files its page names.
import os
for name in ("first_wse.h5", "first_vel.h5", "first_sed.h5", "first_morph.h5", "fort.108"):
    assert os.path.getsize(os.path.join("first", name)) > 0, name
# The nested child's west string (x = 275 m) takes the parent's level between its cells 3 and 4 (x = 250
# and 350 m) at 0.5 h.
child = h5py.File("orvid/child_wse.h5", "r")["Simulation/Water_Elevation"]
c = list(np.round(child["Times"][:], 4)).index(0.5)
p = list(np.round(orvid["Times"][:], 4)).index(0.5)
lo, hi = sorted(orvid["Values"][p, 2:4])
west = child["Values"][c, [0, 6, 12]]
assert np.all((west >= lo - 1e-4) & (west <= hi + 1e-4)), (west, lo, hi)
# The two stations' winds, weighted by the inverse distance to each cell centre.
mag = h5py.File("met/stations_met.h5", "r")["Simulation/Wind_Magnitude/Values"][-1]
xc, yc = np.tile(np.arange(6) * 100.0 + 50.0, 3), np.repeat(np.arange(3) * 100.0 + 50.0, 6)
w1, w2 = 1 / np.hypot(xc - 0.0, yc - 150.0), 1 / np.hypot(xc - 600.0, yc - 150.0)
assert np.abs(mag[:18] - (8.0 * w1 + 4.0 * w2) / (w1 + w2)).max() < 0.01, mag
# The field file's pressure: 500 m from cell 1 to cell 6 at 1 Pa per 300 m.
pres = h5py.File("met/field_met.h5", "r")["Simulation/Atm_Pressure/Values"][-1]
assert abs(pres[0] - pres[5] - 500.0 / 300.0) < 0.05, pres[:6]
# Behind the breakwater (i = 13 to 15, j = 4 and 5) the waves are lower than in the open run.
words = open("wave/tiny_struc.wav").read().split()
hs = np.array(words[4:4 + ni * nj], dtype=float).reshape(nj, ni)
behind = (slice(nj - 5, nj - 3), slice(12, 15))
assert np.all(hs[behind] < h[behind] - 0.05), (hs[behind], h[behind])
# Dredging: the source (columns 3 and 4) at its dataset's 3.5 m, the placement area (column 5) a metre up
# from 3.6 m, every other cell as it was; the bed stored in the file holds the volume (removed = placed, the
# 30000 m^3 of the log, in cells of 100 by 100 m).
depth = h5py.File("dredge/dredge_morph.h5", "r")["Simulation/Depth/Values"][:]
column = np.tile(np.arange(1, 7), 3)
start = np.tile(np.array([2.0, 2.4, 2.8, 3.2, 3.6, 4.0]), 3)
want = np.where((column == 3) | (column == 4), 3.5, np.where(column == 5, 2.6, start))
assert np.abs(depth[0] - start).max() < 1e-6 and np.abs(depth[-1] - want).max() < 1e-5, depth
removed = ((depth[-1] - start)[column <= 4] * 1e4).sum()
placed = ((start - depth[-1])[column == 5] * 1e4).sum()
log = np.loadtxt("dredge/DredgeDetailsOpNum_1.csv", delimiter=",", skiprows=1)
assert abs(removed - 30000.0) < 1.0 and abs(placed - 30000.0) < 1.0, (removed, placed)
assert abs(log[-1, 4] - removed) < 1.0 and abs(log[-1, 5] - placed) < 1.0, log
print("hard bottom, wave orientation, boundary-ID series, nesting, stations, field, breakwater and dredging as the page says")
PY
# The FES2004 string's M2 at its cells: the sea cells' centres of the rotated grid (local x 550 m, y 50, 150
# and 250 m, turned 30 degrees clockwise about (500000, 3300000)) to longitude and latitude by PROJ's cs2cs,
# and the amplitude-phase pairs of the file's four points round each interpolated bilinearly as complex
# numbers; the summary's least and largest amplitude (m) and phase (deg) over the cells are those values.
/usr/bin/python3 - <<'PY' || status=1
import math
import subprocess

a = math.radians(30.0)
xy = [(500000 + 550 * math.cos(a) + y * math.sin(a), 3300000 - 550 * math.sin(a) + y * math.cos(a)) for y in (50, 150, 250)]
out = subprocess.run(["cs2cs", "+proj=utm", "+zone=17", "+datum=NAD83", "+to", "+proj=longlat", "+datum=NAD83",
                      "-f", "%.8f"], input="".join(f"{x} {y}\n" for x, y in xy), capture_output=True, text=True,
                     check=True).stdout.split()
lonlat = [(float(out[3 * k]), float(out[3 * k + 1])) for k in range(3)]
words = open("tdb/fes/M2_fes2004.asc").read().split()
lon0, lat0, dlon, dlat = float(words[0]) - 360.0, float(words[2]), float(words[4]), float(words[5])
nlon = int(words[6])
rows = [[float(v) for v in words[10 + 12 * r:10 + 12 * r + 6]] for r in range(2)]  # amplitudes, then phases
amp, pha = [], []
for lon, lat in lonlat:
    fx, fy = (lon - lon0) / dlon, (lat - lat0) / dlat
    ix, iy = int(fx), int(fy)
    s, t = fx - ix, fy - iy
    re = im = 0.0
    for di, dj, w in ((0, 0, (1 - s) * (1 - t)), (1, 0, s * (1 - t)), (1, 1, s * t), (0, 1, (1 - s) * t)):
        A, P = rows[iy + dj][ix + di], rows[iy + dj][nlon + ix + di]
        re += w * A * math.cos(math.radians(P))
        im += w * A * math.sin(math.radians(P))
    amp.append(math.hypot(re, im) / 100.0)
    pha.append(math.degrees(math.atan2(im, re)) % 360.0)
line = next(l for l in open("tdb/console_fes.zfcards.txt") if l.startswith("       1  M2 "))
shown = [float(v) for v in line.split()[3:9]]
want = [min(amp), max(amp), min(pha), max(pha)]
got = [shown[0], shown[1], shown[3], shown[4]]
# The summary prints three decimals of the amplitude and one of the phase: within half of them.
assert all(abs(g - w) <= tol for g, w, tol in zip(got, want, (5e-4, 5e-4, 0.05, 0.05))), (got, want)
print("tidal database: the FES2004 string's M2 is the bilinear value of the file at its cells", want)
PY
# A page's pointer to a section of another (PAGE.md, "Title") names one of its headings, a heading's
# bracketed tail left out, or a paragraph's bold lead.
/usr/bin/python3 - "$docs" <<'PY' || status=1
import glob
import os
import re
import sys

docs = sys.argv[1]
pages = glob.glob(os.path.join(docs, "*.md")) + [os.path.join(docs, "..", "README.md")]
titles = {}
for page in glob.glob(os.path.join(docs, "*.md")):
    text = open(page, encoding="utf-8").read()
    heads = {re.sub(r" \(.*\)$", "", h.strip()) for h in re.findall(r"^#+ (.+)$", text, re.M)}
    titles[os.path.basename(page)] = heads | set(re.findall(r"^\*\*([^*]+?)\.\*\*", text, re.M))
bad = []
for page in pages:
    text = open(page, encoding="utf-8").read()
    for target, title in re.findall(r"([A-Z]+)\.md\)?, \"([^\"]+)\"", text):
        title = " ".join(title.split())
        if title not in titles.get(target + ".md", ()):
            bad.append(f"{os.path.basename(page)}: {target}.md has no section \"{title}\"")
assert not bad, "\n".join(bad)
print("section pointers: every one names a section of its page")
PY
# The recipe, on every example with a solution file, the rotated grids and the README's first case: its maps
# and series drawn, its cell centres those the program wrote (GLOBAL_SUPER_FILES ON) or those worked out by
# hand from the grid file, and its velocities turned to east and north those of the program's vector file.
/usr/bin/python3 "$here/extract.py" "$docs/OUTPUTS.md" "$work" > /dev/null || { echo "OUTPUTS.md: the recipe not written"; status=1; }
for r in cart/tiny:6 tel/tiny:1 mesh/tiny:8 orvid/tiny:6 orvid/child:6 rot/rot:6 tdb/fes:6 first/first:250; do
  run="${r%%:*}"
  (cd "$(dirname "$run")" && /usr/bin/python3 "$work/recipe.py" "$(basename "$run").zfcards" "${r##*:}") ||
    { echo "OUTPUTS.md: the recipe failed on $run"; status=1; continue; }
  for png in "${run}_map.png" "${run}_series.png"; do
    [ -s "$png" ] || { echo "OUTPUTS.md: the recipe drew no $png"; status=1; }
  done
done
/usr/bin/python3 - <<'PY' || status=1
import math
import os
import sys

import numpy as np

sys.path.insert(0, ".")
import recipe  # noqa: E402


def xy_file(name):
    """The program's cell centres in the projection, by active cell."""
    rows = [line.split() for line in open(name) if len(line.split()) == 3 and line.split()[0].isdigit()]
    return {int(i): (float(x), float(y)) for i, x, y in rows}


def vec_file(name):
    """The last step of the program's ASCII vector file (east and north)."""
    lines = open(name).read().split("\n")
    last = max(k for k, line in enumerate(lines) if line.startswith("TS "))
    rows = []
    for line in lines[last + 1:]:
        if line.startswith("ENDDS"):
            break
        rows.append([float(v) for v in line.split()])
    return np.array(rows)


for control, xy in (("rot/rot.zfcards", "rot/rot.xy"), ("tel/tiny.zfcards", "tel/tiny.xy")):
    c, x, y, cells, _ = recipe.grid(control)
    program = xy_file(xy)
    assert len(program) == len(x), (control, len(program), len(x))
    # The program's coordinates are 4-byte reals: within two units of their last place.
    for i, (px, py) in program.items():
        near = [abs(a - b) <= 2 * np.spacing(np.float32(b)) for a, b in ((x[i - 1], px), (y[i - 1], py))]
        assert all(near), (control, i, x[i - 1], y[i - 1], px, py)
    # A cell's corners lie round its centre.
    assert np.allclose(cells.mean(axis=1), np.c_[x, y], atol=1e-6)
# By hand, from the grid files: rot.cart's cell 1 at the local (50, 50), 30 degrees clockwise about
# (500000, 3300000); the first case's cell 250 (column 50 of row 3) at (990, 50), unturned.
c, x, y, _, _ = recipe.grid("rot/rot.zfcards")
a = math.radians(30.0)
assert abs(x[0] - (500000 + 50 * math.cos(a) + 50 * math.sin(a))) < 1e-6, x[0]
assert abs(y[0] - (3300000 - 50 * math.sin(a) + 50 * math.cos(a))) < 1e-6, y[0]
c, x, y, _, _ = recipe.grid("first/first.zfcards")
assert len(x) == 400 and abs(x[249] - 990.0) < 1e-9 and abs(y[249] - 50.0) < 1e-9, (len(x), x[249], y[249])
# The child's edges (origin at x = 250 m): cell 8 (column 2 of row 2) at (325, 150); the ORVID grid, placed
# by no card, at its local coordinates: cell 6 at (550, 50); the mesh at its nodes.
c, x, y, _, _ = recipe.grid("orvid/child.zfcards")
assert len(x) == 18 and (x[7], y[7]) == (325.0, 150.0), (x, y)
c, x, y, _, _ = recipe.grid("orvid/tiny.zfcards")
assert len(x) == 18 and (x[5], y[5]) == (550.0, 50.0), (x, y)
c, x, y, _, tris = recipe.grid("mesh/tiny.zfcards")
assert list(x) == [0, 100, 200, 300] * 2 and list(y) == [0] * 4 + [100] * 4 and len(tris) == 6, (x, y, tris)
# A mesh node holding the null value (a dry node): the triangles at it are not drawn, and the values drawn
# and the colour scale stay those of the other nodes.
level = np.ma.masked_values(np.array([0.1, 0.2, 0.3, -999.0, 0.5, 0.6, 0.7, 0.8]), -999.0)
t, z = recipe.mesh_shading(x, y, tris, level)
at_null = [any(n == 3 for n in tri) for tri in tris]
assert list(t.mask) == at_null and any(at_null) and not all(at_null), (t.mask, tris)
assert z.min() >= 0.1 and z.max() <= 0.8, z
# The velocities of the rotated grid turned to east and north are the program's vector file's.
for control, vec in (("rot/rot.zfcards", "rot/rot_vel.dat"), ("tel/tiny.zfcards", "tel/tiny_vel.dat")):
    c = recipe.grid(control)[0]
    uv = recipe.dataset(control.replace(".zfcards", "_vel.h5"), "Current_Velocity")[1][-1]
    ue, vn = recipe.east_north(c, uv[:, 0], uv[:, 1])
    program = vec_file(vec)
    assert np.abs(np.c_[ue, vn] - program).max() < 1e-4 * np.abs(program).max(), (control, ue, vn, program)
    assert np.abs(program[:, 1]).max() > 0.1 * np.abs(program).max(), program  # turned: a north part
# The grid's projection and grid file are the control file's own cards; a projection block or a grid file
# inside another block (a wind field's, a parent's) belongs to that data.
with open("proj_nested.zfcards", "w") as f:
    f.write("GRID_FILE grid.cart\nHORIZONTAL_PROJECTION_BEGIN\n  HORIZONTAL_DATUM NAD83\n"
            "  HORIZONTAL_COORDINATE_SYSTEM UTM\n  ZONE 17\nHORIZONTAL_PROJECTION_END\nWIND_PRESSURE_BEGIN\n"
            "  HORIZONTAL_PROJECTION_BEGIN\n    DATUM NAD83\n    SYSTEM GEOGRAPHIC\n  END\nWIND_PRESSURE_END\n"
            "BOUNDARY_BEGIN\n  WSE_BEGIN\n    WSE_NEST\n  WSE_END\n  PARENT_BEGIN\n    GRID_FILE parent.h5\n"
            "    HORIZ_PROJ_BEGIN\n      SYSTEM GEOGRAPHIC\n    END\n  PARENT_END\nBOUNDARY_END\nGRID_ANGLE 10.0\n"
            "END_PARAMETERS\n")
assert recipe.projection_name(recipe.read_control("tdb/fes.zfcards")) == "UTM zone 17 NAD83"
c = recipe.read_control("proj_nested.zfcards")
assert recipe.projection_name(c) == "UTM zone 17 NAD83", c
assert os.path.basename(c["grid"]) == "grid.cart" and c["angle"] == 10.0, c
print("recipe: maps and series drawn, cell centres and turned velocities as the program's")
PY
case_end
