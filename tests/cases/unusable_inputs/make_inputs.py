#!/usr/bin/python3
"""Writes the inputs of one row of rows.py into the current folder (arguments: the row's name, then the thread
count, which the rows do not use): the files of the row's example, its control file as case.zfcards (or its
wave simulation file as case.sim), and the row's edits."""
import os
import re
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rows  # noqa: E402

EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "examples")


def text(name):
    with open(name, "rb") as f:
        return f.read().decode("latin-1")


def write(name, s):
    with open(name, "wb") as f:
        f.write(s.encode("latin-1"))


def edit(e):
    kind = e[0]
    if kind == "sub":
        _, name, pattern, new = e
        s = text(name)
        if not re.search(pattern, s):
            sys.exit("%s: no match for %r" % (name, pattern))
        write(name, re.sub(pattern, new, s, count=1))
    elif kind == "cards":
        s = text("case.zfcards")
        write("case.zfcards", re.sub(r"(?m)^END_PARAMETERS", lambda m: "\n".join(e[1:]) + "\nEND_PARAMETERS", s,
                                     count=1))
    elif kind == "file":
        _, name, body = e
        write(name, body)
    elif kind == "head":
        _, name, n = e
        write(name, "".join(text(name).splitlines(True)[:n]))
    else:
        sys.exit("unknown edit " + kind)


if __name__ == "__main__":
    r = rows.by_name(sys.argv[1])
    src = os.path.join(EXAMPLES, r.example)
    for f in os.listdir(src):
        if os.path.isfile(os.path.join(src, f)):
            shutil.copy(os.path.join(src, f), ".")
    shutil.copy(r.control, "case.sim" if r.control.endswith(".sim") else "case.zfcards")
    for e in r.edits:
        edit(e)
