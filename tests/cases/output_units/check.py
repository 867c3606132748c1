#!/usr/bin/python3
"""Holds the units the output files store to the tables of docs/OUTPUTS.md ("Datasets and their units"):
every ORVID dataset's "DatasetUnits" attribute, the OUTPUT_UNITS line of every save-point file and the units
of every boundary echo (".tsd") file. A dataset or file without its row fails, so does a unit other than its
row's, and a row no run wrote. Usage: check.py OUTPUTS.md FOLDER..."""
import glob
import os
import re
import sys

import h5py

page, folders = sys.argv[1], sys.argv[2:]


def pattern(name):
    """A name of the page (with <kk>, (<j>), <pp>, <k>, <name>, case) as a regular expression."""
    p = re.escape(name)
    for mark, rx in (("<kk>", r"\d\d"), ("<j>", r"\d+"), ("<pp>", r"[ \d]\d"), ("<k>", r"\d+"), ("<name>", ".+"),
                     ("case", ".+")):
        p = p.replace(re.escape(mark), rx)
    return re.compile(p + "$")


def units_of(cell):
    """The units of a Unit cell: one, or several each followed by when it holds ("none (`1 !ibk`), ...")."""
    return {re.sub(r" \(.*\)$", "", u.strip()) for u in re.split(r", (?![^(]*\))", cell)}


# The sections: the files of each (backquoted in its heading), and its rows: names (quoted) and units.
sections, text_rows = [], []
lines = open(page, encoding="utf-8").read().split("\n")
start = lines.index("## Datasets and their units")
for line in lines[start + 1:]:
    if line.startswith("## "):
        break
    if line.startswith("### "):
        files = re.findall(r"`([^`]+)`", line)
        sections.append({"title": line[4:], "files": [pattern(f) for f in files], "rows": []})
        continue
    cells = [c.strip() for c in line.strip("|").split("|")] if line.startswith("|") else []
    if len(cells) < 2 or cells[0] in ("Dataset", "File") or cells[0].startswith("---"):
        continue
    if sections[-1]["title"].startswith("Units in the text files"):
        text_rows.append({"file": pattern(cells[0].strip("`")), "units": units_of(cells[1]), "name": cells[0], "seen": 0})
        continue
    for name in re.findall(r'"([^"]+)"', cells[0]):
        sections[-1]["rows"].append({"name": name, "re": pattern(name), "units": units_of(cells[1]), "seen": 0})
common = next(s for s in sections if "case_sol.h5" in s["title"])
# The common file holds every group's datasets: the rows of the solution files' sections are its too.
solution_sections = [s for s in sections if re.search(r"`case_[a-z]+\.h5`", s["title"]) and s is not common
                     and "stat" not in s["title"] and "diag" not in s["title"]]

wrong = []


def check(file, section_list, name, unit):
    rows = [r for s in section_list for r in s["rows"] if r["re"].match(name)]
    if not rows:
        wrong.append(f"{file}: dataset \"{name}\" ({unit}) has no row")
        return
    for r in rows:
        r["seen"] += 1
    if not any(unit in r["units"] for r in rows):
        wrong.append(f"{file}: \"{name}\" holds the unit \"{unit}\", its row says {sorted(rows[0]['units'])}")


def text(v):
    if hasattr(v, "decode"):
        return v.decode()
    if not isinstance(v, str) and hasattr(v, "__len__"):
        return text(v[0])
    return str(v)


for folder in folders:
    inputs = set(open(os.path.join(folder, "inputs.txt")).read().split())
    for path in sorted(glob.glob(os.path.join(folder, "*.h5"))):
        base = os.path.basename(path)
        if base in inputs:
            continue
        matching = [s for s in sections if any(p.match(base) for p in s["files"])]
        if not matching:
            wrong.append(f"{folder}/{base}: no section names the file")
            continue
        if common in matching:
            matching = matching + solution_sections
        found = []
        with h5py.File(path, "r") as f:
            f.visititems(lambda n, o: found.append((n, text(o.attrs["DatasetUnits"])))
                         if isinstance(o, h5py.Group) and "DatasetUnits" in o.attrs else None)
        if not found:
            wrong.append(f"{folder}/{base}: no dataset with a unit")
        for name, unit in found:
            check(f"{folder}/{base}", matching, name.split("/")[-1], unit)
    for path in sorted(glob.glob(os.path.join(folder, "*.sp")) + glob.glob(os.path.join(folder, "*.tsd"))):
        base = os.path.basename(path)
        if base in inputs:
            continue
        if path.endswith(".sp"):
            unit = next(l.split()[1] for l in open(path) if l.startswith("OUTPUT_UNITS"))
        else:
            unit = re.findall(r'"([^"]*)"', open(path).read().split("\n")[1])[1]
        rows = [r for r in text_rows if r["file"].match(base)]
        if not rows:
            wrong.append(f"{folder}/{base}: no row names the file")
            continue
        rows[0]["seen"] += 1
        if unit not in rows[0]["units"]:
            wrong.append(f"{folder}/{base}: unit \"{unit}\", its row says {sorted(rows[0]['units'])}")
for s in sections:
    for r in s["rows"]:
        if not r["seen"]:
            wrong.append(f"the row \"{r['name']}\" of \"{s['title']}\": no run wrote it")
for r in text_rows:
    if not r["seen"]:
        wrong.append(f"the row {r['name']} of the text files: no run wrote it")
n = sum(len(s["rows"]) for s in sections) + len(text_rows)
if wrong:
    print("\n".join(wrong))
    sys.exit(1)
print(f"output units: the {n} rows of OUTPUTS.md hold what the files store")
