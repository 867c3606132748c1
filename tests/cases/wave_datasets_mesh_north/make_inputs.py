#!/usr/bin/python3
"""The inputs of the mesh case of waves from datasets: the channel mesh of examples/mesh (squares in the
west half, triangles in the east half, 35 nodes) closed at both ends, and waves.h5 with the five wave
datasets on its nodes, steps at 0 and 1 h. The direction is 359 degrees at every other node and 1 degree
at the others, so every cell's corners hold both; the waves do not break and carry no forcing. The first
argument is the thread count."""
import os
import pathlib
import runpy
import sys

import h5py
import numpy as np

here = os.path.dirname(os.path.abspath(__file__))
runpy.run_path(os.path.join(here, "..", "..", "..", "examples", "mesh", "make_mesh.py"))
NX, NY = 6, 4
nodes = (NX + 1) * (NY + 1)
# Node (i, j) is number j (NX + 1) + i + 1, as make_mesh.py numbers them.
direction = np.array([359.0 if (n % (NX + 1) + n // (NX + 1)) % 2 == 0 else 1.0 for n in range(nodes)])
times = [0.0, 1.0]


def steps(v):
    return np.array([v] * len(times), dtype="f4")


with h5py.File("waves.h5", "w") as f:
    f.create_dataset("File Type", data=np.array([b"Orvid"], dtype="S6"))
    f.create_dataset("File Version", data=np.array([1.0], dtype="f4"))
    for name, kind, v in [("Height", "DATASET SCALAR", steps(np.full(nodes, 0.3))),
                          ("Period", "DATASET SCALAR", steps(np.full(nodes, 8.0))),
                          ("Direction", "DATASET SCALAR", steps(direction)),
                          ("Dissipation", "DATASET SCALAR", steps(np.zeros(nodes))),
                          ("Forcing", "DATASET VECTOR", steps(np.zeros((nodes, 2))))]:
        grp = f.create_group("Waves/" + name)
        grp.attrs["Grouptype"] = np.bytes_(kind)
        grp.attrs["TimeUnits"] = np.bytes_("Hours")
        grp.create_dataset("Times", data=np.array(times, dtype="f8"))
        grp.create_dataset("Values", data=v)

pathlib.Path("channel.zfcards").write_text(f"""! The channel mesh under waves from datasets whose nodes alternate between 359 and 1 degrees.
GRID_FILE                    "channel.2dm"
WAVE_HEIGHT_DATASET          "waves.h5" "Waves/Height"
WAVE_PERIOD_DATASET          "waves.h5" "Waves/Period"
WAVE_DIRECTION_DATASET       "waves.h5" "Waves/Direction"
WAVE_DISS_DATASET            "waves.h5" "Waves/Dissipation"
WAVE_RSTRESS_DATASET         "waves.h5" "Waves/Forcing"
AVERAGE_LATITUDE             30.0
HYDRO_TIMESTEP               300.0 sec
DURATION_RUN                 0.5 hrs
DURATION_RAMP                0.1 hrs
TIME_LIST_1                  1 0 0.5 0.25 hrs
WAVE_OUT_TIMES_LIST          1
NUM_THREADS                  {int(sys.argv[1])}
END_PARAMETERS
""")
