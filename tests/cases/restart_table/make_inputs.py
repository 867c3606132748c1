#!/usr/bin/python3
"""Writes the inputs of one run of a row of the restart table (rows.py) into the current folder and prints
the file to run. Arguments: the row, the thread count ("cross": the row's own count for each part), and the
run: "full" (0 to the end, with a hot start at each restart time) or the part k = 1, 2, ...: part 1 from
the row's start to its first restart time, part k from the hot-start file of part k - 1 to the next restart
time (or the end); "fresh": from the first restart time to the end, from the hot start of the run straight
through (../full/Hot_Start.h5), in a folder of its own. Part 1 and "full" make every input; a later part only writes its control file, beside
the files of the parts before it. Each part after the first writes its hot start to a file of its own
(Hot_Start_<k>.h5), since the file it starts from must stay."""
import math
import pathlib
import shutil
import subprocess
import sys

import h5py
import numpy as np

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "lib"))
import caseinputs  # noqa: E402
import grid_inputs  # noqa: E402
import rows  # noqa: E402

CASES = HERE.parent
PY = "/usr/bin/python3"


def copy_example(folder):
    for p in (caseinputs.EXAMPLES / folder).iterdir():
        if p.is_file():
            shutil.copy(p, p.name)


def case_script(case, *args):
    """Runs another case's input script in the current folder."""
    subprocess.run([PY, str(CASES / case / "make_inputs.py"), *map(str, args)], check=True, stdout=subprocess.DEVNULL)


def make_example(threads, folder, control):
    copy_example(folder)
    return control


def make_coupled_text(threads):
    """The coupled beach with the wave model's text results instead of its ORVID file: the wave field, the
    total, swell and sea files, breaking dissipation and radiation stress."""
    make_coupled_budget(threads, 8)
    pathlib.Path("beach.opt").write_text("1 !iprp\n1 !ibre\n1 !irs\n-3 !iwet\n0 !iorvid\n")
    return "beach.zfcards"


ROLLER = ["WAVE_FLUX ON", "ROLLER_MASS_FLUX ON", "CALC_ROLLER ON", "ROLLER_DISSIPATION_COEF 0.1"]


def make_coupled_roller(threads):
    """The coupled beach with the surface roller."""
    make_coupled_budget(threads, 8)
    set_cards(pathlib.Path("beach.zfcards"), ROLLER)
    return "beach.zfcards"


# The output cards of the basin's example with every kind of file switched on.
ALL_OUTPUTS = ("SIMULATION_LABEL", "TIME_LIST_2", "EDDY_OUT_TIMES_LIST", "TOTAL_DEPTH_OUTPUT", "PRESSURE_OUTPUT",
               "PRESSURE_GRADIENT_OUTPUT", "WATER_LEVEL_GRADIENT_OUTPUT", "VELOCITY_GRADIENT_OUTPUT",
               "VELOCITY_CURVATURE_OUTPUT", "STREAMWISE_CURVATURE_OUTPUT", "ORVID_COMPRESSION", "CELL_AREA_OUTPUT",
               "GLOBAL_SUPER_FILES", "GLOBAL_TECPLOT_FILES", "WRITE_ASCII_INPUT_FILES")
OBS_AND_STATISTICS = """TIME_SERIES_OBS_CELLS_BEGIN
  2
  95
  330
ELEV_OBS_CELLS_END
TIME_SERIES_INCREMENT 1800.0
FLOW_OBS_CELLS_BEGIN
  150
FLOW_OBS_CELLS_END
FLOW_RATE_INCREMENT 1800.0
SAVE_POINT_LABEL "Estuary"
SAVE_POINT P1 1 6100.0 700.0 HYDRO
HYDRO_OUTPUT_INTERVAL 1800 sec
GLOBAL_STATISTICS 0 7200 600 sec
"""


def make_all_outputs(threads):
    """The estuary with every output file of the basin's example switched on, and observation cells, save
    points and the statistics of 2 h windows besides."""
    copy_example("estuary")
    base = (caseinputs.EXAMPLES / "basin" / "basin_all_outputs.zfcards").read_text().splitlines()
    cards = [line for line in base if card_word(line) in ALL_OUTPUTS]
    assert len(cards) == len(ALL_OUTPUTS)
    p = pathlib.Path("estuary.zfcards")
    p.write_text(p.read_text().replace("END_PARAMETERS", OBS_AND_STATISTICS + "END_PARAMETERS", 1))
    set_cards(p, cards)
    return "estuary.zfcards"


def make_option_inputs(threads, name):
    case_script("option_inputs", name, threads)
    return "case.zfcards"


def make_gates(threads, which, dt):
    case_script("gate_closed_basin", threads, which)
    set_cards(pathlib.Path("basin.zfcards"), [f"HYDRO_TIMESTEP {dt} sec"])
    return "basin.zfcards"


def make_three_level(threads):
    """The estuary with the three-level time scheme and 30 s steps, level and velocity every quarter hour."""
    copy_example("estuary")
    set_cards(pathlib.Path("estuary.zfcards"), ["HYDRO_TIMESTEP 30.0 sec", "TIME_LIST_1 1 0 3 0.25 hrs",
                                                 "TEMPORAL_SCHEME THREE-LEVEL"])
    return "estuary.zfcards"


def make_structures(threads):
    """The reservoir (a weir and a culvert) from its initial-condition file."""
    copy_example("reservoir")
    return "reservoir.zfcards"


# The coupled beach with everything a restart carries: a plane beach of 30 by 6 cells of 20 m (4 m deep
# offshore, west, to 1 m of land), the wave model inline on the same cells every 2 h (one spectrum a run,
# heights 0.5 to 1.1 m), a tide of sea water at the offshore string (0.4 m, 30 ppt) over a beach of brackish
# water (20 ppt), and a bed of two sand classes (0.15 and 0.3 mm) in two layers, with the sediment budget of
# every step; every output group every hour.
NI, NJ, DX = 30, 6, 20.0
STEER_H = 2
HEIGHTS = (0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1)  # one spectrum for each wave run, 0 to 12 h


def beach_depth(i):
    return 4.0 + (-1.0 - 4.0) * (i - 0.5) / NI


def write_beach_bid(hours):
    with h5py.File("beach_bid.h5", "w") as f:
        f.create_dataset("File Type", data=np.array([b"Orvid"], dtype="S6"))
        f.create_dataset("File Version", data=np.array([1.0], dtype="f4"))
        g = f.create_group("Sea")
        g.create_dataset("Cells", data=np.array([1 + j * NI for j in range(NJ)], dtype="i4"))
        times = np.arange(0.0, hours + 0.25, 0.25, dtype="f4")
        g.create_dataset("Times", data=times)
        g.create_dataset("WaterLevel", data=(0.4 * np.sin(2.0 * math.pi * times / 12.42)).astype("f4"))
        g.create_dataset("Sal_Times", data=np.array([0.0, hours], dtype="f4"))
        g.create_dataset("Salinity", data=np.array([30.0, 30.0], dtype="f4"))


def write_beach_waves():
    open("beach.sim", "w").write("ZEFRIN    0.0 0.0 0.0\nOPTS  beach.opt\nDEP   beach.dep\nSPEC  beach.spc\n"
                                 "WAVE  beach_wave.wav\n")
    open("beach.opt", "w").write("1 !iprp\n1 !ibre\n1 !irs\n1 !iwet\n1 !iorvid\n")
    rows = [" ".join(f"{beach_depth(i):.3f}" for i in range(1, NI + 1)) for _ in range(NJ)]
    open("beach.dep", "w").write(f"{NI} {NJ} {DX} {DX}\n" + "\n".join(rows) + "\n")
    caseinputs.write_narrow_spectra("beach.spc", HEIGHTS)


SAND_BED = "\n".join(grid_inputs.SAND_BED)


def write_beach_cards(threads, hours):
    cards = f"""ZEFRIN_VERSION               5.0
GRID_FILE                    "beach.cart"
WAVE_SIM_FILE                "beach.sim"
STEERING_INTERVAL            {STEER_H}.0 hrs
STARTING_DATE_TIME           2016-03-01 00:00:00
HYDRO_TIMESTEP               300.0 sec
DURATION_RUN                 {hours} hrs
DURATION_RAMP                1.0 hrs
HDRIVER_CELLSTRING           "beach_bid.h5" "Sea"
CALC_SALINITY                ON
SALINITY_IC                  20.0
{SAND_BED}
MORPH_START_TIME             1.0 hrs
GLOBAL_SEDIMENT_BUDGET       ON
NUM_THREADS                  {threads}
TIME_LIST_1                  1 0 {hours} 1 hrs
WSE_OUT_TIMES_LIST           1
VEL_OUT_TIMES_LIST           1
SALT_OUT_TIMES_LIST          1
SED_OUT_TIMES_LIST           1
MORPH_OUT_TIMES_LIST         1
WAVE_OUT_TIMES_LIST          1
"""
    open("beach.zfcards", "w").write(cards + "END_PARAMETERS\n")


def make_coupled_budget(threads, hours=12):
    caseinputs.write_cart("beach.cart", NI, NJ, DX, DX, lambda i, j: beach_depth(i))
    write_beach_bid(hours)
    write_beach_waves()
    write_beach_cards(threads, hours)
    return "beach.zfcards"


def make_inlet_budget(threads):
    case_script("sediment_budget_inlet", threads)
    return "inlet.zfcards"


def make_dated_spectra(threads, roller):
    """The coupled beach with its wave model run every hour from spectra stamped with their dates
    (yyyymmddhhmm), 14 h, with or without the roller."""
    make_coupled_budget(threads, 14)
    heights = [0.5 + 0.05 * h for h in range(16)]
    caseinputs.write_narrow_spectra("beach.spc", heights)
    spc = pathlib.Path("beach.spc")
    lines = spc.read_text().splitlines()
    for k, line in enumerate(lines[2:], start=2):
        parts = line.split()
        if len(parts) == 5 and "e" not in line:
            stamp = int(parts[0])
            lines[k] = f"{201603010000 + (stamp - 1) * 100} " + " ".join(parts[1:])
    spc.write_text("\n".join(lines) + "\n")
    cards = ["STEERING_INTERVAL 1.0 hrs"] + (ROLLER if roller else [])
    set_cards(pathlib.Path("beach.zfcards"), cards)
    return "beach.zfcards"


def make_grid(threads, kind, component):
    """A grid kind crossed with a component (grid_inputs.py), for the row's end."""
    return grid_inputs.make(threads, kind, component, ROW.end)


def make_case(threads, case, control, *args):
    """Another case's input script with its arguments ("THREADS" the thread count)."""
    case_script(case, *[threads if a == "THREADS" else a for a in args])
    return control


def make_dated_hard(threads, text=False):
    """The coupled beach with hourly dated spectra (3 h) over a hard bottom 5 cm under the bed of its middle
    third; with `text` the wave model's text results (as make_coupled_text) instead of its ORVID file."""
    control = make_dated_spectra(threads, False)
    if text:
        pathlib.Path("beach.opt").write_text("1 !iprp\n1 !ibre\n1 !irs\n-3 !iwet\n0 !iorvid\n")
    with h5py.File("hard.h5", "w") as f:
        f.create_dataset("File Type", data=np.array([b"Orvid"], dtype="S6"))
        f.create_dataset("File Version", data=np.array([1.0], dtype="f4"))
        hard = [beach_depth(i) + 0.05 if NI // 3 < i <= 2 * NI // 3 else -999.0 for j in range(NJ) for i in range(1, NI + 1)]
        grid_inputs.scalar(f, "Beach/Hard_Bottom", [0.0], [hard])
    return control


MAKERS = {"example": make_example, "grid": make_grid, "case": make_case, "dated_hard": make_dated_hard, "coupled_text": make_coupled_text, "coupled_roller": make_coupled_roller,
          "all_outputs": make_all_outputs,
          "option_inputs": make_option_inputs, "gates": make_gates, "three_level": make_three_level,
          "structures": make_structures, "coupled_budget": make_coupled_budget, "inlet_budget": make_inlet_budget,
          "dated_spectra": make_dated_spectra}


def card_word(line):
    return line.split()[0].upper() if line.split() else ""


def set_cards(path, lines):
    """Each card line replaces the lines of its card in the control file (or goes before END_PARAMETERS)."""
    text = path.read_text().splitlines()
    words = {card_word(line) for line in lines}
    kept = [t for t in text if card_word(t) not in words]
    end = next(k for k, t in enumerate(kept) if card_word(t) == "END_PARAMETERS")
    path.write_text("\n".join(kept[:end] + list(lines) + kept[end:]) + "\n")


def hot_file(k):
    return "Hot_Start.h5" if k == 1 else f"Hot_Start_{k}.h5"


def run_cards(r, threads, run, start_ic):
    """The cards of one run: its threads, end and hot starts, and where it starts from."""
    hours = lambda x: f"{x:g} hrs"  # noqa: E731
    cards = [f"NUM_THREADS {threads}"] + r.cards
    drop = ["HOT_START_INTERVAL", "AUTO_HOT_START_INTERVAL", "HOT_START_OUTPUT_INTERVAL"]
    if run == "full":
        ends, times = r.end, r.restarts
        # A hot start at every restart time: at the first by its time, at the others by their interval.
        cards.append(f"HOT_START_TIME {hours(times[0])}")
        if len(times) > 1:
            cards.append(f"HOT_START_INTERVAL {times[1] - times[0]:g}")
    elif run == "fresh":
        ends = r.end
        drop.append("HOT_START_TIME")
        cards.append('INITIAL_CONDITION_FILE "Hot_Start.h5" Datasets/')
    else:
        k = int(run)
        ends = r.restarts[k - 1] if k <= len(r.restarts) else r.end
        if k <= len(r.restarts):
            cards += [f"HOT_START_TIME {hours(r.restarts[k - 1])}", f'HOT_START_FILE "{hot_file(k)}"']
        else:
            drop.append("HOT_START_TIME")
        if k > 1:
            cards.append(f'INITIAL_CONDITION_FILE "{hot_file(k - 1)}" Datasets/')
    cards.append(f"DURATION_RUN {hours(ends)}")
    return cards, drop


ROW = None


def main():
    global ROW
    r = ROW = rows.by_name(sys.argv[1])
    threads, run = sys.argv[2], sys.argv[3]
    if threads == "cross":
        threads = str(r.threads[int(run) - 1])
    kind, *args = r.make
    state = pathlib.Path("control.txt")
    if run in ("full", "1", "fresh"):
        control = MAKERS[kind](threads, *args)
        state.write_text(control + "\n")
        shutil.copy(control, control + ".base")
    if run == "fresh":
        shutil.copy("../full/Hot_Start.h5", "Hot_Start.h5")
    control = state.read_text().strip()
    shutil.copy(control + ".base", control)
    p = pathlib.Path(control)
    cards, drop = run_cards(r, threads, run, None)
    text = [t for t in p.read_text().splitlines() if card_word(t) not in drop]
    p.write_text("\n".join(text) + "\n")
    set_cards(p, cards)
    print(control)


if __name__ == "__main__":
    main()
