"""Tables of inputs changed from an example, one row a run: writing a row's inputs and checking its console.
The rows of such a table (tests/cases/located_stops, tests/cases/unusable_inputs) are each an example of
examples/ with a few edits, run to their stop or end; each table's rows.py holds its rows, and its
make_inputs.py and check.py call write_row() and check_rows() here.

A row has the fields name, example, control, edits, status and lines, and may have patterns and absent:
  name      the row's folder and label;
  example   the folder of examples/ whose files the row starts from;
  control   the example's control file, run as case.zfcards, or its wave simulation file, run as case.sim;
  edits     the changes, in order, each a tuple:
              ("sub", file, pattern, text)    the first match of the regular expression replaced by text,
                                              taken as written;
              ("resub", file, pattern, text)  the same, with text a template of the match's groups (\\g<1>);
              ("cards", lines...)             card lines added before END_PARAMETERS of case.zfcards;
              ("write", file, text)           the file written anew;
              ("head", file, n)               the file cut after its first n lines;
              ("field", file, line, k)        field k (from 1) of a line of a text file left out;
              ("h5", file, group, value, pairs)  every value of an ORVID dataset group set to value, then
                                              the listed (index, value) pairs (index from 0);
              ("h5copy", file, new, group, newgroup)  an ORVID file copied with one dataset group, under
                                              another path;
  status    the exit status the run must end with;
  lines     lines its console must show whole;
  patterns  lines matched as regular expressions, where a number of the run stands in them (the time);
  absent    texts no line of its console may hold."""
import os
import re
import shutil
import sys

EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "examples")


def text(name):
    with open(name, "rb") as f:
        return f.read().decode("latin-1")


def write(name, s):
    with open(name, "wb") as f:
        f.write(s.encode("latin-1"))


def edit(e):
    kind = e[0]
    if kind in ("sub", "resub"):
        _, name, pattern, new = e
        s = text(name)
        if not re.search(pattern, s):
            sys.exit("%s: no match for %r" % (name, pattern))
        write(name, re.sub(pattern, new if kind == "resub" else (lambda m: new), s, count=1))
    elif kind == "cards":
        s = text("case.zfcards")
        write("case.zfcards", re.sub(r"(?m)^END_PARAMETERS", lambda m: "\n".join(e[1:]) + "\nEND_PARAMETERS", s,
                                     count=1))
    elif kind == "write":
        write(e[1], e[2])
    elif kind == "head":
        _, name, n = e
        write(name, "".join(text(name).splitlines(True)[:n]))
    elif kind == "field":
        _, name, line, k = e
        lines = text(name).split("\n")
        fields = lines[line - 1].split()
        del fields[k - 1]
        lines[line - 1] = " ".join(fields)
        write(name, "\n".join(lines))
    elif kind == "h5copy":
        import h5py
        _, name, new, group, newgroup = e
        with h5py.File(name, "r") as src, h5py.File(new, "w") as dst:
            for attr in ("File Type", "File Version"):
                if attr in src:
                    src.copy(attr, dst)
            src.copy(group, dst, name=newgroup)
    elif kind == "h5":
        import h5py
        _, name, group, value, pairs = e
        with h5py.File(name, "r+") as f:
            d = f[group + "/Values"]
            v = d[...]
            v[...] = value
            for k, x in pairs:
                v.flat[k] = x
            d[...] = v
    else:
        sys.exit("unknown edit " + kind)


def write_row(r):
    """The row's inputs in the current folder: its example's files, its control file and its edits."""
    src = os.path.join(EXAMPLES, r.example)
    for f in os.listdir(src):
        if os.path.isfile(os.path.join(src, f)):
            shutil.copy(os.path.join(src, f), ".")
    shutil.copy(r.control, "case.sim" if r.control.endswith(".sim") else "case.zfcards")
    for e in r.edits:
        edit(e)


def check_rows(rows, work):
    """Each row's run (work/<row>_t1) against its exit status, lines, patterns and absent texts."""
    from casecheck import console, exit_status, finish, metric
    for r in rows:
        folder = os.path.join(work, r.name + "_t1")
        out = console(folder)
        rc = exit_status(folder)
        missing = [l for l in r.lines if l not in out]
        missing += [p for p in getattr(r, "patterns", ()) if not any(re.fullmatch(p, l) for l in out)]
        present = [a for a in getattr(r, "absent", ()) if any(a in l for l in out)]
        detail = "exit status %d" % rc
        if missing:
            detail += "; missing: " + " | ".join(missing) + "\n    console ends: " + " | ".join(out[-8:])
        if present:
            detail += "; shown, and must not be: " + " | ".join(present)
        metric(r.name, rc == r.status and not missing and not present, detail)
    finish()
