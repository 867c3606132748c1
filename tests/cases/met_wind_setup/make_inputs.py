#!/usr/bin/python3
"""Writes the control file of the wind set-up case into the current folder from the bundled example's
(examples/wind/wind.zfcards, argument 1): its grid and wind curves, with a step of 600 s that the implicit
scheme carries and damps the basin's seiche with, a 4 h run, the water level listed every half hour, the
reference frame (argument 2: EULERIAN or LAGRANGIAN) and the thread count (argument 3)."""
import sys

DT, HOURS = 600.0, 4.0

if __name__ == "__main__":
    example, frame, threads = sys.argv[1], sys.argv[2], sys.argv[3]
    dropped = ("END_PARAMETERS", "HYDRO_TIMESTEP", "DURATION_RUN")
    lines = [s.rstrip("\n") for s in open(example) if not s.startswith(dropped)]
    lines += [
        f"HYDRO_TIMESTEP               {DT} sec",
        f"DURATION_RUN                 {HOURS} hrs",
        f"WIND_REFERENCE_FRAME         {frame}",
        f"NUM_THREADS                  {threads}",
        f"TIME_LIST_1                  1 0 {HOURS} 0.5",
        "WSE_OUT_TIMES_LIST           1",
        "WIND_OUT_TIMES_LIST          1",
        "END_PARAMETERS",
    ]
    with open("wind.zfcards", "w") as f:
        f.write("\n".join(lines) + "\n")
