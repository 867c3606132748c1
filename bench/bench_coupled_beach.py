#!/usr/bin/env python3
"""The coupled plane beach of examples/coupled made large, run through the program as a user runs it: 300 by
200 cells of 2 m (60,000 cells), 2 s steps, the wave model inline, on 1 thread and on all (or the counts of
--threads=a,b). A run's step cost is the difference between two runs of different lengths over the steps
between them, so set-up and the wave run at the start drop out.

    bench/bench_coupled_beach.py [--zefrin=PATH] [--threads=1,8] [--load=N] [--steps=20,60]

--load=N runs N busy single-thread processes beside it (the rows of a shared machine). The program chooses
its own threading (no OpenMP variable is set here); the environment's, if any, is printed and kept."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(here)


def arg(name, default):
    for a in sys.argv[1:]:
        if a.startswith(f"--{name}="):
            return a.split("=", 1)[1]
    return default


def busy_load(n):
    return [subprocess.Popen([sys.executable, "-c", "while True: pass"]) for _ in range(n)]


def make_case(folder, threads, steps):
    """The example's generator with the beach enlarged and the run cut to `steps` steps of 2 s."""
    src = open(os.path.join(root, "examples", "coupled", "make_beach.py")).read()
    src = src.replace("ni, nj, dx = 60, 40, 10.0", "ni, nj, dx = 300, 200, 2.0")
    if "ni, nj, dx = 300, 200, 2.0" not in src:
        sys.exit("bench_coupled_beach: the example's grid line has changed; update this script")
    with open(os.path.join(folder, "make_beach.py"), "w") as out:
        out.write(src)
    subprocess.run([sys.executable, "make_beach.py", str(threads)], cwd=folder, check=True)
    path = os.path.join(folder, "beach.zfcards")
    cards = open(path).read()
    cards = re.sub(r"HYDRO_TIMESTEP\s+\S+ sec", "HYDRO_TIMESTEP               2.0 sec", cards)
    cards = re.sub(r"DURATION_RUN\s+\S+ hrs", f"DURATION_RUN                 {steps * 2.0 / 3600.0:.9f} hrs", cards)
    cards = re.sub(r"(?m)^(TIME_LIST_1|WSE_OUT_TIMES_LIST|VEL_OUT_TIMES_LIST).*\n", "", cards)
    open(path, "w").write(cards)


def run_seconds(zefrin, threads, steps):
    folder = tempfile.mkdtemp(prefix="zefrin_bench_beach_")
    try:
        make_case(folder, threads, steps)
        t0 = time.monotonic()
        done = subprocess.run([zefrin, "beach.zfcards"], cwd=folder, stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
        seconds = time.monotonic() - t0
        if done.returncode != 0:
            sys.exit(f"bench_coupled_beach: the run failed (exit {done.returncode}) in {folder}")
        return seconds
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    zefrin = arg("zefrin", os.path.join(root, "build", "zefrin"))
    threads_list = [int(t) for t in arg("threads", f"1,{os.cpu_count()}").split(",")]
    load = int(arg("load", "0"))
    short, long = (int(s) for s in arg("steps", "20,60").split(","))
    env = {k: v for k, v in os.environ.items() if k.startswith(("OMP_", "GOMP_"))}
    load_avg = os.getloadavg()[0]
    procs = busy_load(load)
    try:
        print(f"# coupled beach 300 x 200 cells of 2 m, 2 s steps; {load} busy processes beside; "
              f"load average at start {load_avg:.2f}; environment {env or 'none'}")
        print(f"{'threads':>7} {'s/step':>8} {'runs (s)':>18}")
        for threads in threads_list:
            a = run_seconds(zefrin, threads, short)
            b = run_seconds(zefrin, threads, long)
            print(f"{threads:7d} {(b - a) / (long - short):8.3f} {a:8.1f} {b:9.1f}", flush=True)
    finally:
        for p in procs:
            p.kill()


if __name__ == "__main__":
    main()
