"""Writes the examples of a page into a folder: a fenced block after "<!-- file: DIR/NAME -->" becomes that
file, one after "<!-- python: DIR -->" runs in DIR (in page order, so a script finds the files written above
it), one after "<!-- shows: DIR/NAME -->" becomes DIR/NAME.shows, the lines the run of DIR/NAME must show
on the console, and every "<!-- run: DIR/NAME -->" is printed, one a line, for run.sh to run in that order.
Usage: extract.py PAGE FOLDER"""
import os
import re
import subprocess
import sys

page, out = sys.argv[1], sys.argv[2]
lines = open(page, encoding="utf-8").read().split("\n")
marks, runs = [], []
i = 0
while i < len(lines):
    m = re.fullmatch(r"<!-- (file|python|run|shows): (\S+) -->", lines[i].strip())
    if m:
        if m.group(1) == "run":
            runs.append(m.group(2))
        else:
            marks.append(m.groups())
        i += 1
        continue
    if lines[i].startswith("```") and marks:
        j = i + 1
        while not lines[j].startswith("```"):
            j += 1
        body = "\n".join(lines[i + 1:j]) + "\n"
        for kind, where in marks:
            if kind in ("file", "shows"):
                path = os.path.join(out, where + (".shows" if kind == "shows" else ""))
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(body)
            else:
                folder = os.path.join(out, where)
                os.makedirs(folder, exist_ok=True)
                subprocess.run(["/usr/bin/python3", "-c", body], cwd=folder, check=True)
        marks = []
        i = j + 1
        continue
    if lines[i].startswith("```"):
        # A block without a mark: passed over whole.
        j = i + 1
        while not lines[j].startswith("```"):
            j += 1
        i = j + 1
        continue
    i += 1
if marks:
    sys.exit(f"{page}: a mark without its block: {marks}")
print("\n".join(runs))
