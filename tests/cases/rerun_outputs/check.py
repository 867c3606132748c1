#!/usr/bin/python3
"""The output files of the basin runs of run.sh in the current folder: argument 1 "cold" (a run that
starts its files afresh) or "restart" (a run from the hot start at 2 h continuing them), argument 2 the
output times the solution and ASCII dataset files must hold, in order. The observation-cell and
save-point files are written every hour from 0 h in both; a continued observation-cell file holds its header
again where the restart began."""
import sys

import h5py

mode, times = sys.argv[1], [float(t) for t in sys.argv[2].split()]
faults = []


def expect(what, got, want):
    if got != want:
        faults.append(f"{what}: {got}, expected {want}")


for name, path in (("basin_wse.h5", "Water_Elevation"), ("basin_vel.h5", "Current_Velocity"),
                   ("basin_visc.h5", "Eddy_Viscosity")):
    with h5py.File(name, "r") as f:
        g = f["Simulation/" + path]
        expect(f"{name} times", [float(t) for t in g["Times"][:]], times)
        expect(f"{name} steps of values", g["Values"].shape[0], len(times))

listed = [line.split('"')[1] for line in open("basin_sol.sup") if line.startswith("DATA")]
expect("ASCII dataset files of the super file", sorted(listed), ["basin_eta.dat", "basin_vel.dat", "basin_vis.dat"])
for name in listed:
    lines = open(name).read().split("\n")
    expect(f"{name} headers", sum(1 for s in lines if s == "DATASET"), 1)
    expect(f"{name} times", [float(s.split()[2]) for s in lines if s.startswith("TS ")], times)
    expect(f"{name} closing lines", [s for s in lines if s == "ENDDS"], ["ENDDS"])

hours = [0.0, 1.0, 2.0, 3.0, 4.0]
for var in ("u", "v", "eta"):
    lines = open(f"basin_{var}.txt").read().splitlines()
    layout = ["header" if s.startswith("%") else float(s.split()[0]) for s in lines]
    # A continuation shows where it began: its header again after the records up to the restart (2 h).
    want = ["header"] + (hours[:3] + ["header"] + hours[3:] if mode == "restart" else hours)
    expect(f"basin_{var}.txt", layout, want)

for var in ("eta", "uv"):
    lines = open(f"basin_{var}.sp").read().splitlines()
    begin = [k for k, s in enumerate(lines) if s.endswith("_TS_BEGIN") or "_TS_BEGIN " in s]
    expect(f"basin_{var}.sp headers", len(begin), 1)
    rows = [float(s.split()[0]) for s in lines[begin[0] + 1:] if s and not s.endswith("_TS_END")]
    expect(f"basin_{var}.sp rows", rows, hours)
    expect(f"basin_{var}.sp closing lines", [k for k, s in enumerate(lines) if s.endswith("_TS_END")],
           [len(lines) - 1])

for f in faults:
    print(f"{mode}: {f}")
sys.exit(1 if faults else 0)
