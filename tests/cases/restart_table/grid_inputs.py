"""The inputs of the restart table's rows made over the grid kinds and the components that carry state
(rows.py, GRID_ROWS): one plane beach, 600 m long (x, offshore west) and 120 m wide, its bed from 4 m below
the datum offshore to 1 m above it on the land, under a tide of 0.4 m and 6 h at its offshore side, so that
a drying front moves over the beach; written on each grid kind:
  cartesian    30 by 6 cells of 20 m, the tide on a cell string of an ORVID boundary-ID file;
  telescoping  cells of 40 m in the offshore half and of 20 m in the shoreward half, the tide the same way;
  mesh         the 20 m squares as triangles in the offshore half and as quadrilaterals in the shoreward half,
               the tide a curve on a node string of the mesh file.
Each component adds its cards (and files) to the flow's:
  flow                  the tide and the drying front alone;
  sediment              two sand classes in two bed layers, the bed moving from 0.5 h, with the budget;
  constant_waves        the sediment under constant waves of 0.5 m and 6 s, with the wave-induced transport;
  wave_datasets         the sediment under waves read from datasets (three times), with that transport;
  inline                the sediment under the wave model run inline every hour, with that transport;
  hourly_spectra        the same from spectra stamped with their dates, over a hard bottom;
  salinity_temperature  salinity and temperature, from their start values and the sea's at the boundary,
                        the surface exchanging heat with the weather (a mesh's node string takes no
                        salinity: the run stops with the program's message);
  structures            a weir across the beach and a culvert under it (a mesh has no sides: a tide gate on
                        it stops the run with the program's message);
  dredging              the sediment with a channel dredged across the beach and placed offshore."""
import math
import pathlib
import shutil
import sys

import h5py
import numpy as np

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "lib"))
import caseinputs  # noqa: E402
import wavecase  # noqa: E402

LENGTH, WIDTH, D = 600.0, 120.0, 20.0
NI, NJ = int(LENGTH / D), int(WIDTH / D)
TIDE, PERIOD_H = 0.4, 6.0
COARSE = 40.0  # the telescoping grid's offshore cells
SPLIT = 320.0  # x where its 20 m cells begin
GRIDS = ("cartesian", "telescoping", "mesh")
COMPONENTS = ("flow", "sediment", "constant_waves", "wave_datasets", "inline", "hourly_spectra",
              "salinity_temperature", "structures", "dredging")
WAVE_COMPONENTS = ("constant_waves", "wave_datasets", "inline", "hourly_spectra")
SEDIMENT_COMPONENTS = ("sediment", "dredging") + WAVE_COMPONENTS


def depth(x):
    """The bed's depth below the datum (m, positive down) at x."""
    return 4.0 - 5.0 * x / LENGTH


def tide(t):
    return TIDE * math.sin(2.0 * math.pi * t / PERIOD_H)


def orvid(f):
    f.create_dataset("File Type", data=np.array([b"Orvid"], dtype="S6"))
    f.create_dataset("File Version", data=np.array([1.0], dtype="f4"))


class Grid:
    """A grid kind's cells: the grid-file points the datasets hold (cells, or a mesh's nodes) by their x, and
    the ids of the cells of a few places."""

    def __init__(self, kind):
        self.kind = kind
        if kind == "cartesian":
            self.points = [((i - 0.5) * D, (j - 0.5) * D) for j in range(1, NJ + 1) for i in range(1, NI + 1)]
            caseinputs.write_cart("beach.cart", NI, NJ, D, D, lambda i, j: depth((i - 0.5) * D))
            self.file = "beach.cart"
        elif kind == "telescoping":
            rects = [(ii * COARSE, jj * COARSE, COARSE) for jj in range(int(WIDTH / COARSE))
                     for ii in range(int(SPLIT / COARSE))]
            rects += [(SPLIT + i * D, j * D, D) for j in range(NJ) for i in range(int((LENGTH - SPLIT) / D))]
            lines = caseinputs.tel_records(rects, 0.0)
            lines = [" ".join(line.split()[:-1] + [f"{depth(x0 + 0.5 * d):.4f}"]) for line, (x0, _, d) in zip(lines, rects)]
            pathlib.Path("beach.tel").write_text(f"beach of two sizes\n0.0 0.0 0.0 {len(rects)}\n" + "\n".join(lines) + "\n")
            self.rects = rects
            self.points = [(x0 + 0.5 * d, y0 + 0.5 * d) for x0, y0, d in rects]
            self.file = "beach.tel"
        else:
            node = {}
            for j in range(NJ + 1):
                for i in range(NI + 1):
                    node[(i, j)] = len(node) + 1
            elems = []
            for j in range(NJ):
                for i in range(NI):
                    a, b, c, d = node[(i, j)], node[(i + 1, j)], node[(i + 1, j + 1)], node[(i, j + 1)]
                    if i >= NI // 2:
                        elems.append((a, b, c, d))
                    else:
                        elems += [(a, b, c), (a, c, d)] if (i + j) % 2 == 0 else [(a, b, d), (b, c, d)]
            self.points = [(i * D, j * D) for j in range(NJ + 1) for i in range(NI + 1)]
            lines = ["MESH2D", 'MESHNAME "beach"']
            lines += [f"{'E3T' if len(e) == 3 else 'E4Q'} {k} " + " ".join(map(str, e)) + " 1"
                      for k, e in enumerate(elems, 1)]
            lines += [f"ND {k} {x:.3f} {y:.3f} {depth(x):.4f}" for k, (x, y) in enumerate(self.points, 1)]
            ids = [node[(0, j)] for j in range(NJ + 1)]
            lines.append("NS " + " ".join(map(str, ids[:-1] + [-ids[-1]])) + " 1")
            pathlib.Path("beach.2dm").write_text("\n".join(lines) + "\n")
            self.elems = elems
            self.node_xy = self.points
            self.file = "beach.2dm"

    def cell_at(self, x, y):
        """The grid-file id of the cell that holds (x, y) (a mesh's element)."""
        if self.kind == "cartesian":
            return int(x // D) + 1 + int(y // D) * NI
        if self.kind == "telescoping":
            return next(n + 1 for n, (x0, y0, d) in enumerate(self.rects) if x0 < x < x0 + d and y0 < y < y0 + d)
        for k, e in enumerate(self.elems, 1):
            xs, ys = [self.node_xy[n - 1][0] for n in e], [self.node_xy[n - 1][1] for n in e]
            if min(xs) <= x <= max(xs) and min(ys) <= y <= max(ys):
                return k
        raise ValueError((x, y))

    def sea_cells(self):
        return sorted({self.cell_at(1.0, y) for y in np.arange(D / 2, WIDTH, D)})

    def field(self, value):
        """value(x, y) at every grid-file point."""
        return [value(x, y) for x, y in self.points]


def scalar(f, path, times, rows):
    g = f.create_group(path)
    g.attrs["Grouptype"] = np.bytes_("DATASET SCALAR")
    g.attrs["TimeUnits"] = np.bytes_("Hours")
    v = np.array(rows, dtype="f4")
    g.create_dataset("Times", data=np.array(times, dtype="f8"))
    g.create_dataset("Values", data=v)
    g.create_dataset("Mins", data=v.min(axis=1))
    g.create_dataset("Maxs", data=v.max(axis=1))


def vector(f, path, times, rows):
    g = f.create_group(path)
    g.attrs["Grouptype"] = np.bytes_("DATASET VECTOR")
    g.attrs["TimeUnits"] = np.bytes_("Hours")
    g.create_dataset("Times", data=np.array(times, dtype="f8"))
    g.create_dataset("Values", data=np.array(rows, dtype="f4"))


def boundary_cards(grid, hours):
    """The tide at the offshore side, and the sea's salinity and temperature."""
    times = np.arange(0.0, hours + 0.25, 0.25)
    if grid.kind == "mesh":
        pathlib.Path("tide.xys").write_text(f"XY 1 {len(times)} tide\n" +
                                            "".join(f"{t:.2f} {tide(t):.4f}\n" for t in times))
        return ["BOUNDARY_BEGIN", '  NODESTRING                 "beach.2dm" 1', "  WSE_BEGIN",
                '    WSE_CURVE                "tide.xys"', "  WSE_END", "BOUNDARY_END"]
    with h5py.File("beach_bid.h5", "w") as f:
        orvid(f)
        g = f.create_group("Sea")
        g.create_dataset("Cells", data=np.array(grid.sea_cells(), dtype="i4"))
        g.create_dataset("Times", data=times.astype("f4"))
        g.create_dataset("WaterLevel", data=np.array([tide(t) for t in times], dtype="f4"))
        g.create_dataset("Sal_Times", data=np.array([0.0, hours], dtype="f4"))
        g.create_dataset("Salinity", data=np.array([30.0, 30.0], dtype="f4"))
        g.create_dataset("Temp_Times", data=np.array([0.0, hours], dtype="f4"))
        g.create_dataset("Temperature", data=np.array([18.0, 18.0], dtype="f4"))
    return ['HDRIVER_CELLSTRING           "beach_bid.h5" "Sea"']


# Two sand classes in two bed layers: the cards of the beach's bed, here and in make_inputs.py's coupled beach.
SAND_BED = """CALC_SEDIMENT_TRANSPORT      ON
MULTIPLE_GRAIN_SIZES         2 0.15 0.3
MIXING_LAYER_CONSTANT_THICKNESS 0.01 m
BED_LAYERS_MIN_THICKNESS     0.05 m
BED_LAYERS_MAX_THICKNESS     0.5 m
BED_LAYER_BEGIN
  LAYER_NUMBER               1
  THICKNESS                  0.2 m
  FRACTIONS                  2 0.6 0.4
BED_LAYER_END
BED_LAYER_BEGIN
  LAYER_NUMBER               2
  THICKNESS                  0.5 m
  FRACTIONS                  2 0.3 0.7
BED_LAYER_END""".splitlines()

SEDIMENT = SAND_BED + """MORPH_START_TIME             0.5 hrs
GLOBAL_SEDIMENT_BUDGET       ON
SED_OUT_TIMES_LIST           1
MORPH_OUT_TIMES_LIST         1
""".splitlines()


def wave_sim(dated):
    """The wave model on the beach's 20 m squares, every hour; its spectra numbered, or stamped with their
    dates (yyyymmddhhmm)."""
    pathlib.Path("beach.sim").write_text("ZEFRIN    0.0 0.0 0.0\nOPTS  beach.opt\nDEP   beach.dep\nSPEC  beach.spc\n"
                                         "WAVE  beach_wave.wav\n")
    pathlib.Path("beach.opt").write_text("1 !iprp\n1 !ibre\n1 !irs\n1 !iwet\n1 !iorvid\n")
    wavecase.write_depth("beach.dep", NI, NJ, D, lambda i, j: depth((i - 0.5) * D), ".3f")
    heights = [0.5 + 0.05 * h for h in range(8)]
    caseinputs.write_narrow_spectra("beach.spc", heights)
    if dated:
        spc = pathlib.Path("beach.spc")
        lines = spc.read_text().splitlines()
        for k, line in enumerate(lines[2:], start=2):
            parts = line.split()
            if len(parts) == 5 and "e" not in line:
                lines[k] = f"{201603010000 + (int(parts[0]) - 1) * 100} " + " ".join(parts[1:])
        spc.write_text("\n".join(lines) + "\n")
    return ['WAVE_SIM_FILE                "beach.sim"', "STEERING_INTERVAL            1.0 hrs",
            "WAVE_INDUCED_SED_TRANS       ON"]


def wave_datasets(grid):
    """Waves of 0.4, 0.6 and 0.5 m at 0, 1.5 and 3 h, 6 s, shore-normal, limited to 0.78 of the depth."""
    times, heights = [0.0, 1.5, 3.0], [0.4, 0.6, 0.5]
    h = lambda x, hs: max(0.0, min(hs, 0.78 * (depth(x) + 0.1)))  # noqa: E731
    with h5py.File("waves.h5", "w") as f:
        orvid(f)
        scalar(f, "Waves/Height", times, [grid.field(lambda x, y, hs=hs: h(x, hs)) for hs in heights])
        scalar(f, "Waves/Period", times, [grid.field(lambda x, y: 6.0) for _ in times])
        scalar(f, "Waves/Direction", times, [grid.field(lambda x, y: 0.0) for _ in times])
        scalar(f, "Waves/Dissipation", times, [grid.field(lambda x, y: 0.0) for _ in times])
        vector(f, "Waves/Forcing", times, [[(0.0, 0.0) for _ in grid.points] for _ in times])
    return ['WAVE_HEIGHT_DATASET          "waves.h5" "Waves/Height"',
            'WAVE_PERIOD_DATASET          "waves.h5" "Waves/Period"',
            'WAVE_DIRECTION_DATASET       "waves.h5" "Waves/Direction"',
            'WAVE_DISS_DATASET            "waves.h5" "Waves/Dissipation"',
            'WAVE_RSTRESS_DATASET         "waves.h5" "Waves/Forcing"',
            "WAVE_INDUCED_SED_TRANS       ON"]


def hard_bottom(grid):
    """A hard bottom 5 cm under the bed in the middle third of the beach (under all of it on a mesh, whose
    cells take the mean of their nodes: a node without one beside nodes with one makes no hard bottom)."""
    middle = lambda x: grid.kind == "mesh" or LENGTH / 3 <= x <= 2 * LENGTH / 3  # noqa: E731
    with h5py.File("hard.h5", "w") as f:
        orvid(f)
        scalar(f, "Beach/Hard_Bottom", [0.0], [grid.field(lambda x, y: depth(x) + 0.05 if middle(x) else -999.0)])
    return ['HARDBOTTOM_DATASET           "hard.h5" "Beach/Hard_Bottom"']


def structure_cards(grid):
    if grid.kind == "mesh":
        cell = grid.cell_at(390.0, 60.0)
        return ["TIDE_GATE_BEGIN", "  NUMBER_TIDE_GATE           1", "  NUM_CELL_TIDE_GATE         1",
                f"  CELLS                      {cell}", "  DISTRIBUTION_COEFFICIENT   1.0", "  ORIENTATION                4",
                "  FLOW_COEFFICIENT           1.0 1.0", "  OPEN_HEIGHT                1.0",
                "  BOTTOM_ELEVATION           -1.0", "  METH                       1", "  SCHEDULE_BEGIN",
                "    OPERATION_TYPE           REG", "    NUM_CONTROL_ELEMENT      3", "    REG_START_TIME           0.0",
                "    REG_OPEN_FREQUENCY       2.0", "    REG_OPEN_DURATION        1.0", "  SCHEDULE_END", "TIDE_GATE_END"]
    weir = [grid.cell_at(390.0, y) for y in np.arange(D / 2, WIDTH, D)]
    bay, sea = grid.cell_at(490.0, 50.0), grid.cell_at(190.0, 50.0)
    return ["WEIR_BEGIN", "  NUMBER_WEIRS               1", f"  NUM_CELL_WEIRS             {len(weir)}",
            "  CELLS                      " + " ".join(map(str, weir)),
            "  DISTRIBUTION_COEFFICIENT   " + " ".join(f"{1.0 / len(weir):.6f}" for _ in weir),
            "  ORIENTATION                4", "  TYPE                       1",
            "  FLOW_COEFFICIENT           0.5443 0.5443", "  CREST_ELEVATION            -0.6", "  METH                       1",
            "WEIR_END",
            f"CULVERT 1 {bay} {sea} 2 0 1.0 0.5 -1.0 -1.0 300.0 0.5 0.5 0.5 0.5 0.04 0.02 90.0 270.0"]


def dredge_cards(grid):
    """A channel 3 m deep along the beach's middle (x 200 to 400 m), dredged whenever a bed of it is
    shallower than 2.8 m; the material goes offshore (x below 100 m), 0.3 m at most."""
    inside = lambda x, y: 200.0 <= x <= 400.0 and 40.0 <= y <= 80.0  # noqa: E731
    with h5py.File("dredge.h5", "w") as f:
        orvid(f)
        scalar(f, "Dredge/Channel", [0.0], [grid.field(lambda x, y: 3.0 if inside(x, y) else 0.0)])
        scalar(f, "Place/Offshore", [0.0], [grid.field(lambda x, y: 1.0 if x <= 100.0 else 0.0)])
    return ["DREDGE_UPDATE_INTERVAL       10", "DREDGE_OPERATION_BEGIN", '  NAME                       "Channel"',
            "  DREDGE_BEGIN", '    DEPTH_DATASET            "dredge.h5" "Dredge/Channel"',
            "    START_METHOD             SHALLOW", "    DREDGE_RATE              20000",
            "    TRIGGER_METHOD           DEPTH", "    TRIGGER_DEPTH            2.8 m", "  DREDGE_END",
            "  PLACEMENT_BEGIN", '    AREA                     "dredge.h5" "Place/Offshore"',
            "    PLACEMENT_METHOD         UNIFORM", "    THICKNESS_LIMIT          0.3 m", "  PLACEMENT_END",
            "DREDGE_OPERATION_END"]


def make(threads, kind, component, hours):
    """Writes a row's inputs for `hours` h into the current folder; returns the control file's name."""
    grid = Grid(kind)
    cards = [f'GRID_FILE                    "{grid.file}"', "AVERAGE_LATITUDE             30.0",
             "STARTING_DATE_TIME           2016-03-01 00:00:00", "HYDRO_TIMESTEP               300.0 sec",
             f"DURATION_RUN                 {hours} hrs", "DURATION_RAMP                0.5 hrs",
             f"NUM_THREADS                  {threads}", f"TIME_LIST_1                  1 0 {hours} 0.5 hrs",
             "WSE_OUT_TIMES_LIST           1", "VEL_OUT_TIMES_LIST           1"]
    cards += boundary_cards(grid, hours)
    if component in SEDIMENT_COMPONENTS:
        cards += SEDIMENT
    if component in WAVE_COMPONENTS:
        cards.append("WAVE_OUT_TIMES_LIST          1")
    if component == "constant_waves":
        cards += ["CONSTANT_WAVE_HEIGHT         0.5 m", "CONSTANT_WAVE_PERIOD         6.0 s",
                  "CONSTANT_WAVE_DIRECTION      0.0 deg", "WAVE_INDUCED_SED_TRANS       ON"]
    elif component == "wave_datasets":
        cards += wave_datasets(grid)
    elif component == "inline":
        cards += wave_sim(False)
    elif component == "hourly_spectra":
        cards += wave_sim(True) + hard_bottom(grid)
    elif component == "salinity_temperature":
        # The surface exchanges heat with the weather of the estuary's example.
        shutil.copy(caseinputs.EXAMPLES / "salt_estuary" / "fort.41", "fort.41")
        cards += ["CALC_SALINITY                ON", "SALINITY_IC                  20.0", "SALT_OUT_TIMES_LIST          1",
                  "CALC_TEMPERATURE             ON", "HEAT_IC                      12.0", "HEAT_OUT_TIMES_LIST          1"]
    elif component == "structures":
        cards += structure_cards(grid)
    elif component == "dredging":
        cards += dredge_cards(grid)
    pathlib.Path("beach.zfcards").write_text("\n".join(cards) + "\nEND_PARAMETERS\n")
    return "beach.zfcards"
