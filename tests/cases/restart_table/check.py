#!/usr/bin/python3
"""Checks the restart table (run in the folder run.sh made): for every row, its runs in parts (at 1 thread,
at 4, and at the row's own counts) against its run straight through at 1 thread, file by file: every HDF5
dataset and attribute bit for bit (h5py), every text file line for line but for the lines that hold the
clock, each observation-cell file with the second header where each restart began; the logs' step lines;
the rows continued in a folder of their own against the run straight through on the records both hold; the
rows of combinations the program does not run by its message; then the row's own checks. Prints one line per
metric; exits 1 when any fails."""
import os
import re
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from casecheck import exit_status, finish, metric, sediment_budgets  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rows  # noqa: E402

# What the runs leave beside their results: their consoles, exit statuses and the scripts' notes, the control
# file as each part set it (named in control.txt), and the log (each part's set-up logs itself).
RUN_FILES = re.compile(r"(console.*\.txt|make.*\.txt|rc(_\d+)?|control\.txt|.*\.base|ZEFRIN_DIAG\.txt)$")
# Lines that hold the clock: the creation date of the save points' header.
CLOCK_LINE = re.compile(rb"^CREATION_DATE ")
# The messages of a continuation that took a 4-byte dataset of the hot start in place of its 8-byte field:
# never for a file the program wrote.
FALLBACK = ("does not round to its 4-byte dataset", "is not the one its run wrote")
# Lines of a log that hold the clock or the speed of the run.
LOG_CLOCK = re.compile(r"\d{1,2}:\d{2}:\d{2}|\d{4}-\d{2}-\d{2}|Clock time|CPU time|Computational Speed|"
                       r"remaining|elapsed", re.IGNORECASE)


def h5_items(path):
    """Every dataset's values and every attribute of an HDF5 file, by path."""
    out = {}
    with h5py.File(path, "r") as f:
        def visit(name, obj):
            if isinstance(obj, h5py.Dataset):
                out[name] = np.asarray(obj[()])
            for k, v in obj.attrs.items():
                out[f"{name}@{k}"] = np.asarray(v)
        for k, v in f.attrs.items():
            out[f"@{k}"] = np.asarray(v)
        f.visititems(visit)
    return out


def same_h5(a, b):
    """The first dataset or attribute of two HDF5 files that differs, or None."""
    ia, ib = h5_items(a), h5_items(b)
    for k in sorted(set(ia) | set(ib)):
        if k not in ia or k not in ib:
            return k + " (in one file only)"
        x, y = ia[k], ib[k]
        if x.dtype != y.dtype or x.shape != y.shape or x.tobytes() != y.tobytes():
            return k
    return None


def record_time(line):
    """The time of an observation-cell record's first line (its first item in fixed notation), or None."""
    first = line.split()[0] if line.split() else b""
    if line.startswith(b"%") or b"E" in first or b"e" in first:
        return None
    try:
        return float(first)
    except ValueError:
        return None


def with_restart_headers(lines, restarts):
    """An observation-cell file of the run straight through as its continuation leaves it: its header again
    after the records up to each restart time."""
    if not lines or not lines[0].startswith(b"% time(hrs)"):
        return lines
    header = [line for line in lines[:next(k for k, x in enumerate(lines) if not x.startswith(b"%"))]]
    out = list(lines)
    for t in sorted(restarts, reverse=True):
        at = len(header)
        for k, line in enumerate(out):
            rt = record_time(line)
            if rt is not None and rt > t + 5e-5:
                break
            if line and not line.startswith(b"%"):
                at = k + 1
        out[at:at] = header
    return out


def same_text(a, b, restarts=()):
    """The first line of two text files that differs (clock lines aside), or None; an observation-cell file of
    the run straight through is taken with the second header of each restart."""
    la, lb = open(a, "rb").read().split(b"\n"), open(b, "rb").read().split(b"\n")
    la = with_restart_headers(la, restarts)
    if len(la) != len(lb):
        return f"{len(la)} lines against {len(lb)}"
    for k, (x, y) in enumerate(zip(la, lb)):
        if x != y and not (CLOCK_LINE.search(x) and CLOCK_LINE.search(y)):
            return f"line {k + 1}: {x[:60]!r} against {y[:60]!r}"
    return None


def first_difference(full, split, skip, restarts=()):
    """The first file of the two folders that differs: (name, what), or None."""
    skip = set(skip)
    for d in (full, split):
        try:
            skip.add(open(os.path.join(d, "control.txt")).read().strip())
        except OSError:
            pass
    names = lambda d: {n for n in os.listdir(d) if os.path.isfile(os.path.join(d, n))  # noqa: E731
                       and not RUN_FILES.fullmatch(n) and n not in skip}
    a, b = names(full), names(split)
    for n in sorted(a ^ b):
        return n, "written by one of the two only"
    for n in sorted(a):
        pa, pb = os.path.join(full, n), os.path.join(split, n)
        try:
            why = same_h5(pa, pb) if h5py.is_hdf5(pa) else same_text(pa, pb, restarts)
        except OSError as e:
            why = str(e)
        if why:
            return n, why
    return None


def console(folder, part=""):
    try:
        return open(os.path.join(folder, f"console{part}.txt"), errors="replace").read()
    except OSError:
        return ""


def wave_runs(text):
    return len(re.findall(r"^\*\*\* Starting ZEFRIN-Wave run \*\*\*$", text, re.M))


def row_checks(r, full, split):
    parts = [f"_{k}" for k in range(1, len(r.restarts) + 2)]
    later = [console(split, p) for p in parts[1:]]
    label = f"{r.name} {os.path.basename(os.path.dirname(split))}"
    if "step" in r.checks:
        metric(f"{label}: every continuation took the step of its run",
               all("Read the step of the run" in c for c in later))
    if "wave_runs" in r.checks:
        # A continuation from a file with both wave levels makes no start-up wave run.
        n = [wave_runs(console(split, p)) for p in parts]
        metric(f"{label}: the wave runs of the parts those of the run straight through", sum(n) == wave_runs(console(full)),
               f"({' + '.join(map(str, n))} against {wave_runs(console(full))})")
    if "wave_levels" in r.checks:
        metric(f"{label}: the continuation took the wave levels of the file", "Wave levels of" in later[0])
    if "shortened" in r.checks:
        first = console(split, parts[0])
        metric(f"{label}: the first part shortened its step and left its debug dump",
               "Time Step Reduced" in first and any(n.endswith("_diag.h5") for n in os.listdir(split)))
    if "step_count" in r.checks:
        # The step count goes on: the continuation's first step is the one after the hot start's.
        steps = re.findall(r"^ntime=\s*(\d+),", later[0], re.M)
        done = re.findall(r"^ntime=\s*(\d+),", console(split, parts[0]), re.M)
        metric(f"{label}: the continuation's first step is the one after the restart",
               bool(steps) and bool(done) and int(steps[0]) == int(done[-1]) + 1,
               f"({steps[0] if steps else 'none'} after {done[-1] if done else 'none'})")
    if "budget" in r.checks:
        cont = sediment_budgets(os.path.join(full, "console.txt"))
        rest = sediment_budgets(os.path.join(split, f"console{parts[-1]}.txt"))
        metric(f"{label}: the budget of every step after the restart, cumulative and net rows too, the run "
               "straight through's", len(rest) > 0 and rest == cont[len(cont) - len(rest):], f"({len(rest)} steps)")
    if "dredging" in r.checks:
        # The restart falls inside the campaign: the log has events on both sides of it.
        logs = [n for n in os.listdir(full) if n.startswith("DredgeDetailsOpNum_")]
        times = [float(line.split(",")[0]) for n in logs for line in open(os.path.join(full, n)).readlines()[1:]]
        metric(f"{label}: dredging events before and after the restart",
               any(t < r.restarts[0] for t in times) and any(t > r.restarts[0] for t in times), f"({len(times)} rows)")


# Lines of a time loop in the log that are not the step's report: the hot starts the run was asked for
# (the run straight through writes one at the end of a restart of a restart), the wave model's count of its
# runs in the process, and the warnings of output times a step passed (the message service's limit on a
# repeated warning counts in its process). Blank lines go with them.
LOG_ASIDE = re.compile(r"^(Writing Hotstart File at:|inside time loop, itms =)")


def log_steps(path):
    """The step lines of each time loop in a log (from each start block to its end block; the clock's lines,
    the rules of asterisks, LOG_ASIDE and the warning blocks aside), one list a run, and the number of
    banners."""
    runs, cur, banners, warning = [], None, 0, False
    for line in open(path, errors="replace").read().split("\n"):
        if line.strip() == "ZEFRIN":
            banners += 1
        warning = line.startswith("WARNING: ") or (warning and line.strip() != "")
        if line.startswith("  START OF SIMULATION"):
            cur = []
            runs.append(cur)
        elif line.startswith("  END OF SIMULATION"):
            cur = None
        elif cur is not None and not warning and line.strip("* ") and not LOG_CLOCK.search(line) \
                and not LOG_ASIDE.search(line):
            cur.append(line)
    return runs, banners


def same_log(r, full, split):
    """The continued log: the logs of the parts one after the other, whose step lines together are the run
    straight through's."""
    a, b = os.path.join(full, "ZEFRIN_DIAG.txt"), os.path.join(split, "ZEFRIN_DIAG.txt")
    if not os.path.exists(a) or not os.path.exists(b):
        return "no log"
    (fa, _), (fb, banners) = log_steps(a), log_steps(b)
    if banners != len(r.restarts) + 1 or len(fb) != len(r.restarts) + 1:
        return f"{banners} banners and {len(fb)} time loops in the continued log, for {len(r.restarts) + 1} parts"
    steps_a, steps_b = [x for run in fa for x in run], [x for run in fb for x in run]
    for k, (x, y) in enumerate(zip(steps_a, steps_b)):
        if x != y:
            return f"step line {k + 1}: {x[:60]!r} against {y[:60]!r}"
    if len(steps_a) != len(steps_b):
        return f"{len(steps_a)} step lines against {len(steps_b)}"
    return None


def fresh_records(full, fresh):
    """The first dataset of a continuation in a folder of its own whose records differ from the run straight
    through's at the same times (every time it wrote), or None."""
    for name in sorted(os.listdir(fresh)):
        pb = os.path.join(fresh, name)
        if name == "Hot_Start.h5" or not name.endswith(".h5") or not os.path.exists(os.path.join(full, name)):
            continue
        with h5py.File(os.path.join(full, name), "r") as fa, h5py.File(pb, "r") as fb:
            if "Simulation" not in fb:
                continue
            for key in fb["Simulation"]:
                ga, gb = fa["Simulation"].get(key), fb["Simulation"][key]
                if ga is None or "Times" not in gb:
                    return f"{name} {key} (in the continuation only)"
                ta, tb = ga["Times"][()], gb["Times"][()]
                for k, t in enumerate(tb):
                    at = np.nonzero(ta == t)[0]
                    if len(at) == 0:
                        return f"{name} {key} at {t} h (not written by the run straight through)"
                    for part in ("Values", "Mins", "Maxs", "Active"):
                        if part in gb and gb[part][k].tobytes() != ga[part][at[0]].tobytes():
                            return f"{name} {key} {part} at {t} h"
    return None


def compare(r, full, split):
    """The row's parts in `split` against its run straight through in `full`."""
    label = f"{r.name} {os.path.basename(os.path.dirname(split))}"
    if r.stops:
        said = [console(full)] if os.path.basename(os.path.dirname(split)).endswith("_t1") else []
        said.append(console(split, "_1"))
        metric(f"{label}: the runs stop with the program's message", all(r.stops in c for c in said),
               f"({r.stops!r})")
        return
    codes = [exit_status(full)] if os.path.exists(os.path.join(full, "rc")) else []
    codes += [int(open(os.path.join(split, f"rc_{k}")).read()) if os.path.exists(os.path.join(split, f"rc_{k}"))
              else -1 for k in range(1, len(r.restarts) + 2)]
    if any(c != 0 for c in codes):
        metric(f"{label}: every run to its end", False, f"(exit statuses {codes})")
        return
    # The hot starts of the parts after the first have names of their own, and with several restarts the
    # run straight through leaves its last one under the first name.
    skip = {f"Hot_Start_{k}.h5" for k in range(2, len(r.restarts) + 2)}
    if len(r.restarts) > 1:
        skip.add("Hot_Start.h5")
    diff = first_difference(full, split, skip, r.restarts)
    if r.differs and diff:
        print(f"{label}: differs from the run straight through, as expected until {r.differs} is kept: {diff[0]}: {diff[1]}")
    else:
        metric(f"{label}: every file the run straight through's", diff is None, "" if diff is None else f"({diff[0]}: {diff[1]})")
    parts = [console(split, f"_{k}") for k in range(2, len(r.restarts) + 2)]
    took = [m for m in FALLBACK if any(m in c for c in parts)]
    metric(f"{label}: no continuation took a 4-byte dataset of its own hot start", not took, " ".join(took))
    why = same_log(r, full, split)
    if r.differs and diff and why and why.startswith("step line"):
        print(f"{label}: the continued log's step lines differ, as its files do: {why}")
    else:
        metric(f"{label}: the continued log carries on the log, its step lines the run straight through's",
               why is None, why or "")
    row_checks(r, full, split)


def main():
    # Each row's parts at 1 thread, at 4, and at its own counts against its run straight through at 1 thread:
    # the runs at 4 threads give the bits of the run at 1.
    for r in rows.ROWS:
        full = os.path.join(f"{r.name}_t1", "full")
        for folder in [f"{r.name}_t1", f"{r.name}_t4"] + ([f"{r.name}_cross"] if r.threads else []):
            compare(r, full, os.path.join(folder, "split"))
        if r.fresh:
            fresh = os.path.join(f"{r.name}_t1", "fresh")
            ok = exit_status(fresh) == 0
            why = fresh_records(full, fresh) if ok else f"exit status {exit_status(fresh)}"
            took = [m for m in FALLBACK if m in console(fresh)]
            if r.differs and ok and why:
                print(f"{r.name} fresh: differs from the run straight through, as expected until {r.differs} is "
                      f"kept: {why}")
            else:
                metric(f"{r.name} fresh: continued in a folder of its own, every record the run straight through's",
                       why is None and not took, why or " ".join(took))
    finish()


if __name__ == "__main__":
    main()
