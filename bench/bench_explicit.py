#!/usr/bin/python3
"""The explicit solver through the program: Stoker's and Ritter's dam breaks (a channel 1000 m long and
4 cells across, dam at 500 m, 1 m of still water behind it and 0.1 m or none before it, flat frictionless
bed, walls all round, 50 s, the level written at 50 s only) at cell sizes from 3.906 m down, at 1 and at
all threads: the L1 error of the depth against the exact cell averages and the wall time of the whole
process; the stable Courant numbers; and a 2-D dam break in a 1000 m square from 10^4 to 10^6 cells, its
loop rate in cell-updates per second (the wall time of a longer run less that of a shorter one); the cost
per step of examples/explicit_inlet's tide and river strings on a square basin of the same sizes against
the basin closed; the tide run with salinity, with the sediment library and with the Watanabe and the cohesive
steps every step against the flow alone at 10^5 and 10^6 cells (these two timed by the steps alone: the
progress lines as they come, median of interleaved runs); and the seiche basin of bench_flow_step at the
same sizes, wall seconds per simulated hour beside the implicit step at equal period error.

Run from the repository root after scripts/build:  /usr/bin/python3 bench/bench_explicit.py
(--quick: fewer sizes; --no-sweep: without the Courant sweep; --square-only: the 2-D loop rate, the inlet
strings, the transport and the seiche; --inlet-only: the inlet strings alone; --inlet-cost: the instructions
per step of the inlet's boundary routines under valgrind's callgrind, alone; --transport-only: the tide run
with salinity and with the sediment library alone; --transport-cost: their instructions per step under
callgrind, alone; --legacy-only: the tide run with the Watanabe and the cohesive step alone; --legacy-cost:
their instructions per step under callgrind, alone; --seiche-only: the seiche alone; --telescoping-only: the
dam break on a telescoping grid beside the Cartesian one, alone; --dam-only: the Stoker channels and the 2-D
square on 1 thread and all, alone; --coupled-only: the coupled beach with the
wave model inline at 10^4 and 10^5 cells, the wave cycle's share of a step, alone (with --cpu on 1 thread); --rounds=N: runs per transport and legacy
row, 3 and 5 by default; --window=N: steps timed per run in those rows (by default some 10^8 cell-updates
on 1 thread and 10^9 on several, 200 to 2000 steps); --before=PATH: another build of the program timed beside this one in the transport and
legacy rows, its rows marked "before"; --cpu: those rows in processor time instead of wall time, for a loaded
machine and 1 thread; --moving-sand: the transport and legacy rows with a river ten times stronger, reached
within 0.1 h, so the sand moves in the timed steps, and the transport-cost rows counted after 600 steps of
spin-up; --load=N: N busy single-thread processes beside the runs, for the rows of a shared machine)
"""
import math
import os
import re
import subprocess
import sys
import tempfile
import time

import h5py
import numpy as np

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ZEFRIN = os.path.join(ROOT, "build", "zefrin")
G = 9.81
ALL = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else (os.cpu_count() or 1)


def write_cart(name, ni, nj, dx, depth):
    e = lambda v: f"{v:13.6E}"  # noqa: E731
    lines = ["GRID_TYPE REGULAR", "GRID_VERSION 1.0", "GRID_MODIFICATION_NUMBER 0", "GRID_ANGLE " + e(0.0) + " 'deg'",
             "GRID_ORIGIN_X " + e(0.0) + " 'm'", "GRID_ORIGIN_Y " + e(0.0) + " 'm'", f"GRID_NUMBER_CELLS_X {ni}",
             f"GRID_NUMBER_CELLS_Y {nj}", "GRID_RESOLUTION_X " + e(dx) + " m", "GRID_RESOLUTION_Y " + e(dx) + " m",
             "GRID_DEPTHS_BEGIN"]
    lines += [e(depth)] * (ni * nj) + ["GRID_DEPTHS_END", "GRID_ACTIVITY_BEGIN"] + ["1"] * (ni * nj)
    lines.append("GRID_ACTIVITY_END")
    with open(name, "w") as f:
        f.write("\n".join(lines) + "\n")


def write_ic(name, levels):
    with open(name, "w") as f:
        f.write(f"DATASET\nOBJTYPE \"grid2d\"\nBEGSCL\nND {len(levels)}\nNC {len(levels)}\n")
        f.write("NAME \"Water_Elevation\"\nTIMEUNITS hours\nTS 0 0.0\n")
        f.write("\n".join(f"{v:.6f}" for v in levels) + "\nENDDS\n")


def write_case(folder, dt, end, threads, drydep, out=True, scheme="EXPLICIT", every=None, extra="", ic=True):
    """The control file of run() and run_steps(); old results removed."""
    with open(os.path.join(folder, "case.zfcards"), "w") as f:
        f.write(f"""GRID_FILE "case.cart"
SOLUTION_SCHEME {scheme}
HYDRO_TIMESTEP {dt:.9f} sec
DURATION_RUN {end} sec
BOTTOM_FRICTION_COEF_CONSTANT 0
USE_MIXING_TERMS OFF
DRYING_DEPTH {drydep} m
NUM_THREADS {threads}
""" + ('INITIAL_CONDITION_FILE "case_ic.dat"\n' if ic else "") + (f"TIME_LIST_1 1 {end} {end} 1 sec\nWSE_OUT_TIMES_LIST 1\n" if out and every is None else "")
                + (f"TIME_LIST_1 1 0 {end} {every} sec\nWSE_OUT_TIMES_LIST 1\n" if every is not None else "")
                + extra + "END_PARAMETERS\n")
    for old in ("case_sol.h5", "case_wse.h5"):
        if os.path.exists(os.path.join(folder, old)):
            os.remove(os.path.join(folder, old))


# The program runs as a user runs it: its own wait setting unless OMP_WAIT_POLICY or GOMP_SPINCOUNT is set.
RUN_ENV = dict(os.environ)


def busy_load():
    """--load=N: N busy single-thread processes beside the runs, for the rows of a shared machine (ended with
    the benchmark)."""
    n = 0
    for a in sys.argv:
        if a.startswith("--load="):
            n = int(a.split("=", 1)[1])
    procs = [subprocess.Popen([sys.executable, "-c", "while True: pass"]) for _ in range(n)]
    return procs


def run(folder, dt, end, threads, drydep, out=True, scheme="EXPLICIT", every=None, extra="", ic=True, wrap=()):
    """every: output interval (s) from 0; by default the level at the end only. extra: more cards. ic: start
    from the initial-condition file (else from level 0). wrap: a command the program runs under."""
    write_case(folder, dt, end, threads, drydep, out, scheme, every, extra, ic)
    t0 = time.perf_counter()
    r = subprocess.run([*wrap, ZEFRIN, "case.zfcards"], cwd=folder, stdout=subprocess.DEVNULL, stdin=subprocess.DEVNULL,
                       env=RUN_ENV)
    # A run that stops (a level running away) has no time: None.
    return time.perf_counter() - t0 if r.returncode == 0 else None


PROGRESS = re.compile(r"^\s*(\d+) of \d+ time steps")
# The explicit solver's progress line comes every 100 steps at a step of 3 s (every 300 s of model time).
REPORT_STEPS = 100


def run_steps(folder, dt, window, threads, extra, ic=False, program=None):
    """Wall seconds per step of the steps alone: the progress lines are timed as the program writes them
    (it flushes each) and the time between the first one (step 99) and the one `window` steps later is
    divided by `window`; set-up, the first steps and the end of the run stay out. No output is written.
    None when the run stops or reports too little."""
    write_case(folder, dt, (window + REPORT_STEPS) * dt, threads, 0.05, out=False, extra=extra, ic=ic)
    p = subprocess.Popen([program or ZEFRIN, "case.zfcards"], cwd=folder, stdout=subprocess.PIPE,
                         stdin=subprocess.DEVNULL, env=RUN_ENV, text=True)
    marks = []
    for line in p.stdout:
        m = PROGRESS.match(line)
        if m:
            marks.append((int(m.group(1)), cpu_seconds(p.pid) if CPU else time.perf_counter()))
    if p.wait() != 0 or len(marks) < 2 or marks[-1][0] - marks[0][0] != window:
        return None
    return (marks[-1][1] - marks[0][1]) / window


# --cpu: the program's processor time (user and system, all its threads) between the progress lines instead
# of the wall time: on a loaded machine it is far steadier; on an idle one, with one thread, about the wall
# time. Not for rows of several threads, whose processor time is the sum of theirs.
CPU = "--cpu" in sys.argv


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def window_steps(cells, threads=1):
    """Steps timed per run: some 10^8 cell-updates on one thread, ten times that on several (their steps are
    shorter: the window stays some ten seconds long), a whole number of progress intervals, 200 to 2000;
    --window=N instead (rounded to the intervals)."""
    for a in sys.argv:
        if a.startswith("--window="):
            return REPORT_STEPS * max(1, round(int(a.split("=", 1)[1]) / REPORT_STEPS))
    work = 1e8 * (10 if threads > 1 else 1)
    return REPORT_STEPS * min(20, max(2, round(work / cells / REPORT_STEPS)))


def rounds_arg(default=3):
    for a in sys.argv:
        if a.startswith("--rounds="):
            return max(1, int(a.split("=", 1)[1]))
    return default


def before_program():
    """--before=PATH: a second build of the program, timed beside this one (its rows marked "before")."""
    for a in sys.argv:
        if a.startswith("--before="):
            path = os.path.abspath(a.split("=", 1)[1])
            if not os.access(path, os.X_OK):
                sys.exit(f"--before: {path} is not a program")
            return path
    return None


def median_steps(runs, rounds):
    """runs: {key: (folder, dt, window, threads, extra, program)}. Each key's per-step time, the median of
    `rounds` runs, the keys taken in turn within a round and in the opposite order in the next, so that a
    drift of the machine's load weighs on all alike. None for a key whose run stopped. spread_of() gives a
    key's (min, max) of the rounds."""
    keys = list(runs)
    times = {k: [] for k in keys}
    for r in range(rounds):
        for k in keys if r % 2 == 0 else keys[::-1]:
            folder, dt, window, threads, extra, program = runs[k]
            times[k].append(run_steps(folder, dt, window, threads, extra, program=program))
    SPREAD.update({k: None if None in v else (min(v), max(v)) for k, v in times.items()})
    return {k: None if None in v else float(np.median(v)) for k, v in times.items()}


# The (min, max) per-step times of the rounds of each key of the last median_steps().
SPREAD = {}


class Dambreak:
    def __init__(self, right):
        self.h1 = right
        c0 = math.sqrt(G)
        self.hm = self.um = self.s = 0.0
        if right > 0:
            lo, hi = right, 1.0
            for _ in range(200):
                h = 0.5 * (lo + hi)
                f = 2 * (c0 - math.sqrt(G * h)) - (h - right) * math.sqrt(0.5 * G * (h + right) / (h * right))
                lo, hi = (h, hi) if f > 0 else (lo, h)
            self.hm = 0.5 * (lo + hi)
            self.um = 2 * (c0 - math.sqrt(G * self.hm))
            self.s = self.hm * self.um / (self.hm - right)

    def depth(self, x, t):
        c0 = math.sqrt(G)
        xi = (x - 500.0) / t
        if xi <= -c0:
            return 1.0
        if self.h1 <= 0:
            return 0.0 if xi >= 2 * c0 else (2 * c0 - xi) ** 2 / (9 * G)
        if xi <= self.um - math.sqrt(G * self.hm):
            return (2 * c0 - xi) ** 2 / (9 * G)
        return self.hm if xi <= self.s else self.h1

    def l1(self, h, dx, t):
        xs = (np.arange(len(h))[:, None] + (np.arange(200)[None, :] + 0.5) / 200) * dx
        ex = np.vectorize(lambda x: self.depth(x, t))(xs).mean(axis=1)
        return float(np.sum(np.abs(h - ex)) * dx)


def channel(folder, n, right):
    dx = 1000.0 / n
    write_cart(os.path.join(folder, "case.cart"), n, 4, dx, 1.0)
    lev = [0.0 if (i + 0.5) * dx < 500 else (right - 1.0 if right > 0 else -1.0) for _ in range(4) for i in range(n)]
    write_ic(os.path.join(folder, "case_ic.dat"), lev)
    return dx


def result_depth(folder, n):
    v = h5py.File(os.path.join(folder, "case_sol.h5"), "r")["Simulation/Water_Elevation/Values"][-1]
    h = v.astype(np.float64).reshape(4, n)[1] + 1.0
    return np.where(v.reshape(4, n)[1] < -900, 0.0, h)


def dam_breaks(cases, sizes, courants, threads_list):
    print("case    dx m  cells  Courant  drydep m  steps  L1 m^2  threads  wall s")
    for name, right, speed, drydep in cases:
        ex = Dambreak(right)
        for n in sizes:
            for cr in courants:
                with tempfile.TemporaryDirectory() as d:
                    dx = channel(d, n, right)
                    steps = math.ceil(50.0 / (cr * dx / speed))
                    dt = 50.0 / steps
                    for th in threads_list:
                        walls = [run(d, dt, 50.0, th, drydep) for _ in range(3 if n <= 1024 else 1)]
                        if None in walls:
                            print(f"{name:7s} {dx:5.3f} {n:6d}  {cr:6.3f}  {drydep:8g}  {steps:5d}  stopped: the level ran away")
                            continue
                        wall = min(walls)
                        l1 = ex.l1(result_depth(d, n), dx, 50.0)
                        print(f"{name:7s} {dx:5.3f} {n:6d}  {cr:6.3f}  {drydep:8g}  {steps:5d}  {l1:6.3f}  {th:7d}  {wall:6.2f}",
                              flush=True)


def square(cells_side, threads):
    """Loop rate of a 2-D dam break in a 1000 m square: 1 m behind a dam along x = 500 m, 0.1 m before it."""
    with tempfile.TemporaryDirectory() as d:
        n = cells_side
        dx = 1000.0 / n
        write_cart(os.path.join(d, "case.cart"), n, n, dx, 1.0)
        write_ic(os.path.join(d, "case_ic.dat"), [0.0 if (i + 0.5) * dx < 500 else -0.9 for _ in range(n) for i in range(n)])
        dt = 0.25 * dx / 4.293
        # Some 5e7 cell-updates between the two runs, so that the start-up noise is small beside them.
        short, long_ = 5, 5 + max(20, int(5e7 / (n * n)))
        a = min(run(d, dt, short * dt, threads, 0.05, out=False) for _ in range(2))
        b = min(run(d, dt, long_ * dt, threads, 0.05, out=False) for _ in range(2))
        return n * n * (long_ - short) / (b - a)


def write_tel_square(name, n, depth):
    """A telescoping grid of a 1000 m square: n x n coarse cells with the centre block (half the side)
    refined into cells of half the size. Returns the cell centres' x in file order."""
    d = 1000.0 / n
    lo, hi = n // 4, n // 4 + n // 2  # coarse columns and rows lo..hi-1 (0-based) are refined
    fine = np.zeros((n, n), dtype=bool)
    fine[lo:hi, lo:hi] = True  # [j, i]
    ids = np.zeros((2 * n + 2, 2 * n + 2), dtype=np.int64)  # [fj + 1, fi + 1] on the half-size lattice, 0 outside
    recs = []  # (x, y, size, fi, fj) with fi, fj the lower-left half-size index
    for j in range(n):
        for i in range(n):
            if not fine[j, i]:
                recs.append(((i + 0.5) * d, (j + 0.5) * d, d, 2 * i, 2 * j))
    h = d / 2
    for fj in range(2 * lo, 2 * hi):
        for fi in range(2 * lo, 2 * hi):
            recs.append(((fi + 0.5) * h, (fj + 0.5) * h, h, fi, fj))
    for k, (x, y, s, fi, fj) in enumerate(recs, start=1):
        m = 2 if s == d else 1
        ids[fj + 1:fj + 1 + m, fi + 1:fi + 1 + m] = k
    lines = ["telescoping square", f"0.0 0.0 0.0 {len(recs)}"]
    for k, (x, y, s, fi, fj) in enumerate(recs, start=1):
        m = 2 if s == d else 1
        def pair(a, b):
            return (a, 0) if a == b else (a, b)
        north = pair(ids[fj + m + 1, fi + 1], ids[fj + m + 1, fi + m])
        east = pair(ids[fj + m, fi + m + 1], ids[fj + 1, fi + m + 1])
        south = pair(ids[fj, fi + m], ids[fj, fi + 1])
        west = pair(ids[fj + 1, fi], ids[fj + m, fi])
        nb = " ".join(str(v) for p in (north, east, south, west) for v in p)
        lines.append(f"{k} {x:.4f} {y:.4f} {s:.6f} {s:.6f} {nb} {depth:.3f}")
    with open(name, "w") as f:
        f.write("\n".join(lines) + "\n")
    return [r[0] for r in recs], h


def tel_square(n, threads):
    """Loop rate of the 2-D dam break of square() on a telescoping grid: n x n coarse cells, the centre
    block refined (1.75 n^2 cells), the step of the fine cells."""
    with tempfile.TemporaryDirectory() as d:
        xs, h = write_tel_square(os.path.join(d, "case.tel"), n, 1.0)
        write_ic(os.path.join(d, "case_ic.dat"), [0.0 if x < 500 else -0.9 for x in xs])
        with open(os.path.join(d, "case.cart"), "w"):
            pass  # run() names case.cart; the telescoping file named by the card below is read instead
        cells = len(xs)
        dt = 0.25 * h / 4.293
        short, long_ = 5, 5 + max(20, int(5e7 / cells))
        extra = 'TELESCOPING "case.tel"\n'
        a = min(run(d, dt, short * dt, threads, 0.05, out=False, extra=extra) for _ in range(2))
        b = min(run(d, dt, long_ * dt, threads, 0.05, out=False, extra=extra) for _ in range(2))
        return cells, cells * (long_ - short) / (b - a)


INLET_CARDS = """STARTING_DATE_TIME 2016-03-15 06:00:00
DURATION_RAMP 2.0 hrs
BOUNDARY_BEGIN
 CELLSTRING "case.bid" 1
 FLUX_BEGIN
  FLUX_VALUE {flow}
  FLUX_UNITS m^3/s/boundary
 FLUX_END
BOUNDARY_END
BOUNDARY_BEGIN
 CELLSTRING "case.bid" 2
 TIDAL_CONSTITUENTS_BEGIN
  CONSTITUENT M2 0.40 120.0
  CONSTITUENT K1 0.10 200.0
 TIDAL_CONSTITUENTS_END
BOUNDARY_END
"""


def inlet_inputs(folder, side):
    """A side x side basin of 50 m cells, 4 m deep, at rest; string 1 its west column, string 2 its east one."""
    write_cart(os.path.join(folder, "case.cart"), side, side, 50.0, 4.0)
    write_ic(os.path.join(folder, "case_ic.dat"), [0.0] * (side * side))
    with open(os.path.join(folder, "case.bid"), "w") as f:
        f.write("2\n")
        for i in (1, side):
            f.write(f"{side}\n" + "\n".join(str(i + j * side) for j in range(side)) + "\n")


def inlet_step(side, threads, strings):
    """Wall seconds per step of examples/explicit_inlet's forcing on a side x side basin of 50 m cells, 4 m
    deep: its river (0.2 m^2/s) through the west column and its two-constituent tide at the east column;
    without strings the same basin closed. A run of more steps less one of fewer."""
    with tempfile.TemporaryDirectory() as d:
        inlet_inputs(d, side)
        extra = INLET_CARDS.format(flow=0.2 * 50.0 * side) if strings else ""
        dt = 3.0
        short, long_ = 5, 5 + max(20, int(5e7 / (side * side)))
        tries = 2 if side * side < 10**6 else 1
        a = min(run(d, dt, short * dt, threads, 0.05, out=False, extra=extra) for _ in range(tries))
        b = min(run(d, dt, long_ * dt, threads, 0.05, out=False, extra=extra) for _ in range(tries))
        return (b - a) / (long_ - short)


def inlet(sides):
    print("# explicit_inlet's tide and river on a square basin: wall ms per step, closed and with the strings")
    for side in sides:
        for th in (1, ALL):
            closed = inlet_step(side, th, False)
            open_ = inlet_step(side, th, True)
            print(f"inlet {side * side:8d} cells  {th} threads  closed {1e3 * closed:9.3f} ms  tide+river "
                  f"{1e3 * open_:9.3f} ms  boundaries {100 * (open_ - closed) / closed:+6.1f} %", flush=True)


TRANSPORT_CARDS = """STARTING_DATE_TIME 2016-03-15 06:00:00
DURATION_RAMP {ramp} hrs
BOUNDARY_BEGIN
 CELLSTRING "case_bid.h5" "River"
 FLUX_BEGIN
  FLUX_VALUE {flow}
  FLUX_UNITS m^3/s/boundary
 FLUX_END
BOUNDARY_END
BOUNDARY_BEGIN
 CELLSTRING "case_bid.h5" "Sea"
 TIDAL_CONSTITUENTS_BEGIN
  CONSTITUENT M2 0.40 120.0
  CONSTITUENT K1 0.10 200.0
 TIDAL_CONSTITUENTS_END
BOUNDARY_END
"""
TRANSPORT_KINDS = {
    "flow": "",
    "salinity": "CALC_SALINITY ON\nSALINITY_IC 15\n",
    "sediment": "CALC_SEDIMENT_TRANSPORT ON\nTRANSPORT_FORMULA VAN_RIJN\nSEDIMENT_GRAIN_SIZE 0.2 mm\n"
                "SED_TRAN_CALC_INTERVAL 3\n",
}


# --moving-sand: with the tide run's own river (0.05 m/s in its 4 m at full flow, reached over 2 h) the sand lies
# still through the timed steps and the library takes its still-water shortcuts; this river (0.5 m/s,
# reached within 0.1 h) moves it.
MOVING_SAND = "--moving-sand" in sys.argv


def transport_cards(side, kind):
    river, ramp = (2.0, 0.1) if MOVING_SAND else (0.2, 2.0)
    return TRANSPORT_CARDS.format(flow=river * 50.0 * side, ramp=ramp) + {**TRANSPORT_KINDS, **LEGACY_KINDS}[kind]


def transport_inputs(folder, side, kind):
    """The tide run's basin and its boundary-ID file; returns the cards of the kind."""
    write_cart(os.path.join(folder, "case.cart"), side, side, 50.0, 4.0)
    with h5py.File(os.path.join(folder, "case_bid.h5"), "w") as f:
        f.create_dataset("File Type", data=np.array([b"Orvid"], dtype="S6"))
        f.create_dataset("File Version", data=np.array([1.0], dtype="f4"))
        for name, i, salt in (("River", 1, 0.0), ("Sea", side, 30.0)):
            g = f.create_group(name)
            g.create_dataset("Cells", data=np.array([i + j * side for j in range(side)], dtype="i4"))
            g.create_dataset("Sal_Times", data=np.array([0.0, 1000.0], dtype="f4"))
            g.create_dataset("Salinity", data=np.array([salt, salt], dtype="f4"))
    return transport_cards(side, kind)


def transport_steps(side, threads, kinds, rounds=None):
    """Wall seconds per step of the tide run of inlet_step (strings in an ORVID boundary-ID file with their
    salinity series), started from level 0, for each kind: the flow alone, or with salinity, the sediment
    library or a legacy formulation at an interval of one step. The steps alone (run_steps), the median of
    the rounds (median_steps), the kinds interleaved; with --before the other build's runs interleaved too.
    Returns {(kind, program): seconds}, program None for this build."""
    with tempfile.TemporaryDirectory() as d:
        transport_inputs(d, side, "flow")
        window = window_steps(side * side, threads)
        programs = [None] + ([before_program()] if before_program() else [])
        runs = {(k, p): (d, 3.0, window, threads, transport_cards(side, k), p) for p in programs for k in kinds}
        return median_steps(runs, rounds or rounds_arg())


def ms(t):
    return "  stopped" if t is None else f"{1e3 * t:9.3f}"


def added(t, flow):
    return "(stopped)" if t is None or flow is None else f"({(t - flow) / flow:+.2f})"


def spread(key, t):
    """Half the range of a key's rounds, relative to their median: how steady the row is."""
    lo_hi = SPREAD.get(key)
    return "" if lo_hi is None or not t else f" ±{50 * (lo_hi[1] - lo_hi[0]) / t:.0f}%"


def timed_rows(name, what, sides, kinds, rounds):
    """Per size and thread count, a row of the flow step and of each kind with the ratio of what it adds to
    the flow step (and how far the rounds spread about each median); with --before a second row of the other
    build."""
    print(f"# the tide run with {what} every step: " + ("CPU" if CPU else "wall") +
          f" ms per step (the steps alone, median of {rounds} interleaved runs, ± half their range) and the ratio of"
          " what each adds to the flow step")
    for side in sides:
        for th in (1, ALL):
            t = transport_steps(side, th, ["flow"] + kinds, rounds)
            for p in dict.fromkeys(p for _, p in t):
                f = t["flow", p]
                cols = "  ".join(f"{k} {ms(t[k, p])} ms{spread((k, p), t[k, p])} {added(t[k, p], f)}" for k in kinds)
                label = name if p is None else name + "-before"
                print(f"{label} {side * side:8d} cells  {th} threads  {window_steps(side * side, th)} steps  "
                      f"flow {ms(f)} ms{spread(('flow', p), f)}  {cols}", flush=True)


def transport(sides):
    timed_rows("transport", "salinity or the sediment library", sides, ["salinity", "sediment"], rounds_arg())


# The explicit solver's own sediment formulations at an interval of one step (the morphology with it).
LEGACY_KINDS = {
    "watanabe": "SED_TRAN_FORMULATION WATANABE\n",
    "cohesive": "COHESIVE_E 1e-5\nCOHESIVE_TCRIT_EROSION 0.2\nCOHESIVE_TCRIT_DEPOSITION 0.05\nCOHESIVE_WS_MAX 1e-3\n"
                "COHESIVE_CONC_PEAK 1e-4\nCOHESIVE_CONC_MAX 1e-4\n",
}


def legacy(sides):
    # Five rounds by default: the legacy steps add a fraction of a flow step, and a row's ratio moves with the
    # flow step's own scatter.
    timed_rows("legacy", "the Watanabe or the cohesive step", sides, ["watanabe", "cohesive"], rounds_arg(5))


def legacy_cost(sides):
    print("# the Watanabe and the cohesive step every step: instructions per step (callgrind, 1 thread), "
          "inclusive, and their ratio to the rest of the step (the flow step)")
    for side in sides:
        for kind in ("watanabe", "cohesive"):
            cost = transport_callgrind(side, kind)
            step, sed = step_of(cost), cost.get("update_sedtrans", float("nan"))
            print(f"legacy-cost {side * side:8d} cells  {kind:9s} step {step:,.0f}  legacy {sed:,.0f}  "
                  f"ratio to the flow step {sed / (step - sed):.3f}", flush=True)


# The boundary routines of a step (update_wse_bc adds the wave-adjusted set-up; update_wabc returns at once
# without waves or wind), and the step itself.
BOUNDARY_ROUTINES = ["update_wse_bc", "update_q_bc", "update_q_and_u_extrapolations", "exp_keep_flux_inflow",
                     "update_wabc"]


def inlet_callgrind(side, steps=40):
    """Instructions per step (valgrind's callgrind, repeatable on a loaded machine) of the whole step and of
    each boundary routine, inclusive, on inlet_step's basin with the strings, 1 thread; steps a multiple of
    the 20-step slow-forcing cycle, no output."""
    with tempfile.TemporaryDirectory() as d:
        inlet_inputs(d, side)
        grind = ("valgrind", "-q", "--tool=callgrind", "--callgrind-out-file=cg.out")
        if run(d, 3.0, 3.0 * steps, 1, 0.05, out=False, extra=INLET_CARDS.format(flow=0.2 * 50.0 * side),
               wrap=grind) is None:
            sys.exit("the run under callgrind failed")
        text = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", "cg.out"], cwd=d,
                              capture_output=True, text=True, check=True).stdout
    cost = {}
    for line in text.splitlines():
        parts = line.split()
        if len(parts) < 2 or not parts[0].replace(",", "").isdigit():
            continue
        for name in BOUNDARY_ROUTINES + ["exp_step_c"]:
            if f"zefrin::{name}()" in line and name not in cost:
                cost[name] = int(parts[0].replace(",", "")) / steps
        if "zefrin::exp_step(" in line and "exp_step" not in cost:
            cost["exp_step"] = int(parts[0].replace(",", "")) / steps
    return cost


def step_of(cost):
    """The whole step's instructions: the Cartesian step routine, or the step of the grid's road that the
    driver calls directly."""
    return cost.get("exp_step_c", cost.get("exp_step", float("nan")))


def inlet_cost(sides):
    print("# explicit_inlet's tide and river: instructions per step (callgrind, 1 thread), inclusive")
    for side in sides:
        cost = inlet_callgrind(side)
        step = step_of(cost)
        bnd = sum(cost.get(n, 0.0) for n in BOUNDARY_ROUTINES)
        parts = "  ".join(f"{n} {cost.get(n, 0.0):,.0f}" for n in BOUNDARY_ROUTINES)
        print(f"inlet-cost {side * side:8d} cells  step {step:,.0f}  boundaries {bnd:,.0f} ({100 * bnd / step:.2f} %)  "
              f"{parts}", flush=True)


# The transport routines of a step and, inside the library step, its parts (inclusive of their callees).
TRANSPORT_ROUTINES = {
    "salinity": ["update_salinity", "update_salinity_bc", "update_salt_conc"],
    "sediment": ["exp_sediment_library", "sed_exp", "hidexpwu", "sedcapac_vanrijn", "adaptcoef", "btklogexp",
                 "bedslope", "bedchange", "der_lib::der_grad_eval", "sed_total", "sed_step_stat"],
}


def callgrind_costs(folder, steps):
    """Inclusive instructions per step of every zefrin function in the folder's callgrind record."""
    text = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", "cg.out"], cwd=folder,
                          capture_output=True, text=True, check=True).stdout
    cost = {}
    for line in text.splitlines():
        parts = line.split()
        if len(parts) < 2 or not parts[0].replace(",", "").isdigit():
            continue
        for word in parts[1:]:
            if "zefrin::" in word:
                name = word.split("zefrin::", 1)[1].split("(")[0]
                cost.setdefault(name, int(parts[0].replace(",", "")) / steps)
                break
    return cost


# With --moving-sand the counted steps follow this many steps of spin-up: from rest the river has not reached
# the sand in the first steps (the library takes its still-water shortcuts there); by step 600 some half of
# the cells carry sand. The count is then the run of spin-up and counted steps less the spin-up alone.
MOVING_SPIN_UP = 600


def transport_callgrind(side, kind, steps=40):
    """Instructions per step of the tide run with the kind's transport every step, 1 thread, no output."""
    def counted(n):
        with tempfile.TemporaryDirectory() as d:
            extra = transport_inputs(d, side, kind)
            grind = ("valgrind", "-q", "--tool=callgrind", "--callgrind-out-file=cg.out")
            if run(d, 3.0, 3.0 * n, 1, 0.05, out=False, extra=extra, ic=False, wrap=grind) is None:
                sys.exit("the run under callgrind failed")
            return callgrind_costs(d, 1)
    if not MOVING_SAND:
        return {k: v / steps for k, v in counted(steps).items()}
    whole, spin = counted(MOVING_SPIN_UP + steps), counted(MOVING_SPIN_UP)
    return {k: (v - spin.get(k, 0.0)) / steps for k, v in whole.items()}


def transport_cost(sides):
    print("# the tide run with salinity or the sediment library every step: instructions per step (callgrind, "
          "1 thread), inclusive; the ratio is what the transport adds to the flow step")
    for side in sides:
        flow = step_of(transport_callgrind(side, "flow"))
        for kind, names in TRANSPORT_ROUTINES.items():
            cost = transport_callgrind(side, kind)
            added = cost.get(names[0], 0.0)
            parts = "  ".join(f"{n} {cost.get(n, 0.0):,.0f}" for n in names[1:])
            print(f"transport-cost {side * side:8d} cells  flow step {flow:,.0f}  {kind} {added:,.0f} "
                  f"({added / flow:+.3f})  {parts}", flush=True)


SEICHE_C = math.sqrt(G * 10.0)


def seiche_inputs(folder, ni, nj):
    """The implicit benchmark's basin: ni x nj cells of 100 m, 10 m deep, at rest but for the first mode
    along x, 5 cm high at the west wall."""
    length = ni * 100.0
    write_cart(os.path.join(folder, "case.cart"), ni, nj, 100.0, 10.0)
    row = [0.05 * math.cos(math.pi * (i + 0.5) * 100.0 / length) for i in range(ni)]
    write_ic(os.path.join(folder, "case_ic.dat"), row * nj)
    return 2.0 * length / SEICHE_C


def seiche_period(scheme, dt):
    """Period error of the first mode in the 10 km basin (100 x 4 cells: the mode is along x), from the
    crossings of the still level at the west column over three periods; None where the run stops."""
    with tempfile.TemporaryDirectory() as d:
        exact = seiche_inputs(d, 100, 4)
        end = round(3.05 * exact / dt) * dt
        if run(d, dt, end, 1, 0.05, scheme=scheme, every=dt) is None:
            return None
        v = h5py.File(os.path.join(d, "case_sol.h5"), "r")["Simulation/Water_Elevation/Values"][:, 0]
        t = np.arange(len(v)) * dt
        k = np.nonzero(np.sign(v[:-1]) != np.sign(v[1:]))[0]
        cross = t[k] + dt * v[k] / (v[k] - v[k + 1])
        period = 2.0 * (cross[-1] - cross[0]) / (len(cross) - 1)
        return (period - exact) / exact


def seiche_hour(side, scheme, dt, threads):
    """Wall seconds per simulated hour in a side x side basin: a run of more steps less one of fewer."""
    with tempfile.TemporaryDirectory() as d:
        seiche_inputs(d, side, side)
        if scheme == "EXPLICIT":
            short, long_ = 5, 5 + max(20, int(5e7 / (side * side)))
        else:
            short, long_ = 1, 1 + max(3, int(1e6 / (side * side)))
        tries = 2 if side * side < 10**6 else 1
        a = min(run(d, dt, short * dt, threads, 0.05, out=False, scheme=scheme) for _ in range(tries))
        b = min(run(d, dt, long_ * dt, threads, 0.05, out=False, scheme=scheme) for _ in range(tries))
        return (b - a) / (long_ - short) * 3600.0 / dt


def seiche(sides):
    """Explicit at 5 s beside the implicit step (60 s in bench_flow_step) at its own period error and at the
    longest step whose period error is no larger than the explicit one."""
    print("# seiche 100 m cells 10 m deep: period error of the first mode in the 10 km basin, 1 thread")
    err_ex = seiche_period("EXPLICIT", 5.0)
    print(f"seiche period EXPLICIT dt    5 s  error {100 * err_ex:+.3f} %", flush=True)
    dt_eq = None
    for dt in (60.0, 30.0, 20.0, 15.0, 10.0, 5.0):
        e = seiche_period("IMPLICIT", dt)
        print(f"seiche period IMPLICIT dt {dt:4.0f} s  error " + ("stopped" if e is None else f"{100 * e:+.3f} %"),
              flush=True)
        if e is not None and abs(e) <= abs(err_ex) and dt_eq is None:
            dt_eq = dt
    print("# wall seconds per simulated hour (a longer run less a shorter one)")
    rows = [("EXPLICIT", 5.0), ("IMPLICIT", 60.0)] + ([("IMPLICIT", dt_eq)] if dt_eq not in (None, 60.0) else [])
    for side in sides:
        for th in (1, ALL):
            for scheme, dt in rows:
                print(f"seiche {side * side:8d} cells  {th} threads  {scheme:8s} dt {dt:4.0f} s  "
                      f"{seiche_hour(side, scheme, dt, th):9.1f} s per simulated hour", flush=True)


COUPLED_DX, COUPLED_DT = 25.0, 1.0


def coupled_inputs(folder, side, steering_h, duration_s, threads):
    """The coupled beach of examples/coupled at side x side cells of 25 m (a 1:side*5 slope from 5 m deep at
    the west wall to 1 m of land at the east one, closed), the wave model on the same cells with one
    frequency (0.1 Hz) and one direction bin 20 degrees off the shore normal, Hs 1 m; 1 s steps (Courant
    number 0.28 offshore), no output. steering_h None: the flow alone."""
    depth = lambda i: 5.0 - 6.0 * (i - 0.5) / side  # noqa: E731
    e = lambda v: f"{v:13.6E}"  # noqa: E731
    lines = ["GRID_TYPE REGULAR", "GRID_VERSION 1.0", "GRID_MODIFICATION_NUMBER 0", "GRID_ANGLE " + e(0.0) + " 'deg'",
             "GRID_ORIGIN_X " + e(0.0) + " 'm'", "GRID_ORIGIN_Y " + e(0.0) + " 'm'", f"GRID_NUMBER_CELLS_X {side}",
             f"GRID_NUMBER_CELLS_Y {side}", "GRID_RESOLUTION_X " + e(COUPLED_DX) + " m",
             "GRID_RESOLUTION_Y " + e(COUPLED_DX) + " m", "GRID_DEPTHS_BEGIN"]
    lines += [e(depth(i)) for _ in range(side) for i in range(1, side + 1)]
    lines += ["GRID_DEPTHS_END", "GRID_ACTIVITY_BEGIN"] + ["1"] * (side * side) + ["GRID_ACTIVITY_END"]
    with open(os.path.join(folder, "case.cart"), "w") as f:
        f.write("\n".join(lines) + "\n")
    with open(os.path.join(folder, "case.dep"), "w") as f:
        row = " ".join(f"{depth(i):.3f}" for i in range(1, side + 1))
        f.write(f"{side} {side} {COUPLED_DX} {COUPLED_DX}\n" + "\n".join([row] * side) + "\n")
    with open(os.path.join(folder, "case.sim"), "w") as f:
        f.write("ZEFRIN    0.0 0.0 0.0\nOPTS  case.opt\nDEP   case.dep\nSPEC  case.spc\nWAVE  case_wave.wav\n")
    with open(os.path.join(folder, "case.opt"), "w") as f:
        f.write("1 !iprp\n1 !ibre\n1 !irs\n0 !iwet\n0 !iorvid\n")
    out = ["3 35", "0.09 0.10 0.11"]
    for stamp in range(1, 2 + int(duration_s / 3600.0 / (steering_h or 1.0)) + 1):
        out.append(f"{stamp} 0.0 0.0 0.10 0.0")
        for k in range(3):
            dens = [0.0] * 35
            if k == 1:
                dens[21] = 1.0 / 16.0 / (0.01 * math.pi / 36)
            out.append(" ".join(f"{v:.6e}" for v in dens))
    with open(os.path.join(folder, "case.spc"), "w") as f:
        f.write("\n".join(out) + "\n")
    waves = "" if steering_h is None else f'WAVE_SIM_FILE "case.sim"\nSTEERING_INTERVAL {steering_h} hrs\n'
    with open(os.path.join(folder, "case.zfcards"), "w") as f:
        f.write(f"""GRID_FILE "case.cart"
{waves}SOLUTION_SCHEME EXPLICIT
HYDRO_TIMESTEP {COUPLED_DT} sec
DURATION_RUN {duration_s} sec
DURATION_RAMP 0.05 hrs
NUM_THREADS {threads}
END_PARAMETERS
""")


def coupled_steps(folder, window):
    """Wall seconds per step between the progress lines (every 300 steps at 1 s) of the first and of the one
    `window` steps later."""
    p = subprocess.Popen([ZEFRIN, "case.zfcards"], cwd=folder, stdout=subprocess.PIPE, stdin=subprocess.DEVNULL,
                         env=RUN_ENV, text=True)
    marks = []
    for line in p.stdout:
        m = PROGRESS.match(line)
        if m:
            marks.append((int(m.group(1)), cpu_seconds(p.pid) if CPU else time.perf_counter()))
    if p.wait() != 0 or len(marks) < 2 or marks[-1][0] - marks[0][0] != window:
        return None
    return (marks[-1][1] - marks[0][1]) / window


def whole_run(folder):
    """Seconds of one whole run of case.zfcards: wall, or with --cpu the processor time of the program."""
    import resource
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    t0 = time.perf_counter()
    ok = subprocess.run([ZEFRIN, "case.zfcards"], cwd=folder, stdout=subprocess.DEVNULL, stdin=subprocess.DEVNULL,
                        env=RUN_ENV).returncode == 0
    wall = time.perf_counter() - t0
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime
    return float("nan") if not ok else (cpu if CPU else wall)


def coupled(side, rounds):
    """The wave cycle's share of an explicit step on the coupled beach: the steps of the flow alone against
    the steps with inline waves between wave runs (the current wave fields each step, their wet/dry
    adjustment every twentieth), and one wave run (with its hand-over both ways) from whole runs with and
    without a run in their steps, spread over the 1800 steps of a half-hour steering interval."""
    window, report = 600, 300
    print(f"# coupled beach, {side * side} cells of {COUPLED_DX:.0f} m, {COUPLED_DT:.0f} s steps: "
          + ("CPU" if CPU else "wall") + " ms per step "
          f"(median of {rounds} interleaved runs, {window} steps each) and one wave run (s)")
    for th in ((1,) if CPU else (1, ALL)):
        with tempfile.TemporaryDirectory() as flow, tempfile.TemporaryDirectory() as waves:
            coupled_inputs(flow, side, None, (window + report) * COUPLED_DT, th)
            coupled_inputs(waves, side, 1.0, (window + report) * COUPLED_DT, th)
            t = {"flow": [], "waves": []}
            for r in range(rounds):
                for k, d in ((("flow", flow), ("waves", waves)) if r % 2 == 0 else (("waves", waves), ("flow", flow))):
                    t[k].append(coupled_steps(d, window))
            if None in t["flow"] or None in t["waves"]:
                print(f"coupled {side * side:8d} cells  {th} threads  stopped", flush=True)
                continue
            flow_ms, wave_ms = (1e3 * float(np.median(t[k])) for k in ("flow", "waves"))
        # One wave run in the steps: a 0.1 h steering interval puts one at 360 s of a 600 s run.
        runs = {"none": [], "one": []}
        for r in range(rounds):
            for k, steer in (("none", 1.0), ("one", 0.1)):
                with tempfile.TemporaryDirectory() as d:
                    coupled_inputs(d, side, steer, 600.0, th)
                    runs[k].append(whole_run(d))
        wave_run = float(np.median(runs["one"]) - np.median(runs["none"]))
        per_step = wave_ms - flow_ms + 1e3 * wave_run / 1800.0
        print(f"coupled {side * side:8d} cells  {th} threads  flow {flow_ms:8.3f} ms  with waves {wave_ms:8.3f} ms  "
              f"wave run {wave_run:7.2f} s  wave cycle {per_step:7.3f} ms a step = {per_step / (flow_ms + per_step):.2f} "
              "of a coupled step (0.5 h steering)", flush=True)


def main():
    quick = "--quick" in sys.argv
    if not os.path.exists(ZEFRIN):
        sys.exit("build/zefrin is missing: run scripts/build first")
    sizes = [256, 512, 1024] if quick else [256, 512, 1024, 2048, 4096]
    load = busy_load()
    try:
        wait = " ".join(f"{k}={os.environ[k]}" for k in ("OMP_WAIT_POLICY", "GOMP_SPINCOUNT") if k in os.environ)
        print(f"# {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}, {ALL} processors, load {os.getloadavg()[0]:.1f}, "
              f"{len(load)} busy processes beside, threads wait: {wait or 'the program setting'}")
        rows(quick, sizes)
    finally:
        for p in load:
            p.kill()
            p.wait()


def rows(quick, sizes):
    if "--inlet-only" in sys.argv:
        inlet([100, 316] if quick else [100, 316, 1000])
        return
    if "--transport-only" in sys.argv:
        transport([100, 316] if quick else [316, 1000])
        return
    if "--legacy-only" in sys.argv:
        legacy([100, 316] if quick else [316, 1000])
        return
    if "--legacy-cost" in sys.argv:
        legacy_cost([100] if quick else [100, 316])
        return
    if "--transport-cost" in sys.argv:
        transport_cost([100] if quick else [100, 316])
        return
    if "--inlet-cost" in sys.argv:
        inlet_cost([100, 316] if quick else [100, 316, 1000])
        return
    if "--seiche-only" in sys.argv:
        seiche([100, 316] if quick else [100, 316, 1000])
        return
    if "--dam-only" in sys.argv:
        print("# Stoker at Courant 0.25 ((|u|+c) dt/dx with 4.293 m/s)")
        dam_breaks([("Stoker", 0.1, 4.293, 0.05)], sizes, [0.25], [1, ALL])
        print("# 2-D dam break in a 1000 m square: loop rate, cell-updates per second")
        for side in ([100, 316] if quick else [100, 316, 1000]):
            for th in (1, ALL):
                print(f"square {side * side:8d} cells  {th} threads  {square(side, th) / 1e6:8.2f} M cell-updates/s", flush=True)
        return
    if "--coupled-only" in sys.argv:
        for side in ([100] if quick else [100, 316]):
            coupled(side, rounds_arg())
        return
    if "--telescoping-only" in sys.argv:
        # The Cartesian square beside a telescoping one of about as many cells (a refined centre block).
        print("# 2-D dam break, 1000 m square: loop rate, cell-updates per second")
        for side, n in ([(100, 76), (316, 239)] if quick else [(316, 239), (1000, 756)]):
            for th in (1, ALL):
                print(f"square      {side * side:8d} cells  {th} threads  {square(side, th) / 1e6:8.2f} M cell-updates/s", flush=True)
                cells, rate = tel_square(n, th)
                print(f"telescoping {cells:8d} cells  {th} threads  {rate / 1e6:8.2f} M cell-updates/s", flush=True)
        return
    if "--square-only" in sys.argv:
        sizes = []
    with tempfile.TemporaryDirectory() as d:
        channel(d, 256, 0.1)
        print(f"# start-up and end of one run without steps: {min(run(d, 1.0, 0.0, 1, 0.05) for _ in range(3)):.2f} s")
    print("# Courant numbers stable on both cases, at dx 1.953 m, 1 thread")
    if "--no-sweep" not in sys.argv:
        dam_breaks([("Stoker", 0.1, 4.293, 0.05), ("Ritter", 0.0, 2 * math.sqrt(G), 0.0001)], [512],
                   [0.05, 0.1, 0.25, 0.35, 0.5, 0.7, 1.0], [1])
    print("# Stoker at Courant 0.25 ((|u|+c) dt/dx with 4.293 m/s), Ritter at 0.05 (2 c0 dt/dx)")
    if sizes:
        dam_breaks([("Stoker", 0.1, 4.293, 0.05)], sizes, [0.25], [1, ALL])
        dam_breaks([("Ritter", 0.0, 2 * math.sqrt(G), 0.0001)], sizes, [0.05], [1, ALL])
    print("# 2-D dam break in a 1000 m square: loop rate, cell-updates per second")
    for side in ([100, 316] if quick else [100, 316, 1000]):
        for th in (1, ALL):
            print(f"square {side * side:8d} cells  {th} threads  {square(side, th) / 1e6:8.2f} M cell-updates/s", flush=True)
    inlet([100, 316] if quick else [100, 316, 1000])
    transport([100, 316] if quick else [316, 1000])
    legacy([100, 316] if quick else [316, 1000])
    seiche([100, 316] if quick else [100, 316, 1000])
    for side in ([100] if quick else [100, 316]):
        coupled(side, rounds_arg())


if __name__ == "__main__":
    main()
