#!/usr/bin/python3
"""Checks that a spectrum seen at an observation cell of the offshore column comes back as it went in.

Usage: check.py FAST FOLDER   (FAST 0: 35 bins kept; 1: the run merged them into 5)

The reference is the input record itself ("rt.spc"): its zeroth moment m0 and peak frequency are
computed here from the file, on the model's quadrature (centred frequency widths, 5 degree bins), and
compared with the same quantities of the spectrum the run wrote back on the input's frequencies and
bins, in the observed-spectra file and in the nest output file.
"""
import math
import sys
import os

fast, folder = int(sys.argv[1]), sys.argv[2]
os.chdir(folder)
DTHETA = math.pi / 36


def widths(f):
    d = [0.5 * (f[k + 1] - f[k - 1]) for k in range(1, len(f) - 1)]
    return [d[0]] + d + [d[-1]]


def moments(freqs, rows):
    """m0 (m^2), the peak frequency of the frequency spectrum, and the mean direction (degrees)."""
    e1 = [sum(r) * DTHETA for r in rows]
    m0 = sum(e * w for e, w in zip(e1, widths(freqs)))
    peak = freqs[max(range(len(e1)), key=lambda k: e1[k])]
    s = sum(v * math.sin((k + 1) * DTHETA - math.pi / 2) for r in rows for k, v in enumerate(r))
    c = sum(v * math.cos((k + 1) * DTHETA - math.pi / 2) for r in rows for k, v in enumerate(r))
    return m0, peak, math.degrees(math.atan2(s, c))


def read_input():
    vals = open("rt.spc").read().split()
    nf, nd = int(vals[0]), int(vals[1])
    freqs = [float(v) for v in vals[2:2 + nf]]
    pos = 2 + nf + 5  # the record's header: stamp, wind speed, wind direction, peak, water level
    rows = [[float(v) for v in vals[pos + m * nd:pos + (m + 1) * nd]] for m in range(nf)]
    return freqs, nd, rows


def read_output(name, header_lines, nf, nd):
    """The first block after the file header: its header record and nf spectral lines of nd F8.3 fields,
    17 to a line."""
    lines = open(name).read().split("\n")
    pos = header_lines
    record = lines[pos]
    pos += 1
    per = (nd + 16) // 17
    rows = []
    for _ in range(nf):
        text = "".join(lines[pos:pos + per])
        pos += per
        assert len(text) == 9 * nd, f"{name}: a line of {len(text)} characters for {nd} fields"
        rows.append([float(text[9 * k:9 * k + 9]) for k in range(nd)])
    return record, rows


freqs, nd, rows = read_input()
m0_in, fp_in, dir_in = moments(freqs, rows)
header = 1 + (len(freqs) + 4) // 5
ok = True
# Measured: m0 within 0.01 % with 35 bins and in the fast mode (the fields hold three decimals of
# densities up to 3.5 m^2/Hz/rad); the mean direction within 0.01 degree with 35 bins and 0.92 degree in
# the fast mode, whose interpolation from 5 bins of 30 degrees shifts the shape.
m0_limit = 0.002
dir_limit = 1.0 if fast else 0.05
for name in ("obs.spc", "nest.out"):
    record, out = read_output(name, header, len(freqs), nd)
    m0, fp, dm = moments(freqs, out)
    err = m0 / m0_in - 1
    print(f"{name}: m0 {m0:.5f} against {m0_in:.5f} ({100 * err:+.3f} %, limit {100 * m0_limit:.1f} %), "
          f"peak {fp:.3f} Hz against {fp_in:.3f}, mean direction {dm:.2f} against {dir_in:.2f} degrees "
          f"(limit {dir_limit})")
    ok = ok and abs(err) <= m0_limit and fp == fp_in and abs(dm - dir_in) <= dir_limit
    # The block's header holds the cell's height: 4 sqrt(m0) of the run.
    h = float(record[-8:])
    print(f"{name}: height in the header {h:.3f} m against {4 * math.sqrt(m0_in):.3f}")
    ok = ok and abs(h - 4 * math.sqrt(m0_in)) <= 0.002
# The selected heights: the cell's height and the peak period of the run.
sel = open("selhts.out").read().split("\n")[0]
h, t = float(sel[23:30]), float(sel[30:36])
print(f"selhts.out: H {h:.3f} m, T {t:.2f} s")
ok = ok and abs(h - 4 * math.sqrt(m0_in)) <= 0.002 and abs(t - 1 / fp_in) <= 0.01
sys.exit(0 if ok else 1)
