#!/usr/bin/python3
"""Writes the inputs of one row of the restart table into the current folder (arguments: the row, the kind
of run and the thread count). The kinds: "full", the run straight through with its hot start at the restart
time; "first", the same stopped there; "rest", the continuation of "first" from its hot-start file, in the
folder of "first" and into the same solution files.

Rows:
  hard_bottom   examples/sediment mixed.zfcards (three classes in five layers) with the hard bottom of
                hard.h5, 3 h, the restart at 1.25 h, output every quarter hour, statistics over hour-long
                periods
  inlet         the coupled inlet of tests/cases/sediment_budget_inlet (telescoping grid, waves every hour,
                tide gates of methods 1 and 2, a rubble mound, two classes, the budget), 3 h, the restart at 2 h,
                where a wave run is due
  inlet_flow    the same grid with its drying flat, flow alone
  beach         the coupled beach of examples/coupled, the wave model every hour from dated spectra whose
                height changes, 1.5 h of 10 s steps, the restart at 1 h, where a wave run is due and a
                half-hour period of the statistics ends
  beach_roller  the same with the roller and the wave and roller mass fluxes
"""
import math
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.join(HERE, "..", "..", "..", "examples")
ROWS = {"hard_bottom": ("mixed.zfcards", 3.0, 1.25), "inlet": ("inlet.zfcards", 3.0, 2.0),
        "inlet_flow": ("inlet.zfcards", 3.0, 2.0), "beach": ("case.zfcards", 1.5, 1.0),
        "beach_roller": ("case.zfcards", 1.5, 1.0)}


def card(cards, name, line):
    """The card `name` replaced by `line`, or `line` added before END_PARAMETERS."""
    pattern = re.compile(rf"^{name}\b.*$", re.M)
    if pattern.search(cards):
        return pattern.sub(line, cards, count=1)
    return cards.replace("END_PARAMETERS", line + "\nEND_PARAMETERS", 1)


def hard_bottom(threads):
    for name in os.listdir(os.path.join(EXAMPLES, "sediment")):
        shutil.copy(os.path.join(EXAMPLES, "sediment", name), ".")
    cards = open("mixed.zfcards").read()
    cards = card(cards, "TIME_LIST_1", "TIME_LIST_1                  1 0 3 0.25 hrs")
    cards = card(cards, "HARDBOTTOM_DATASET", 'HARDBOTTOM_DATASET           "hard.h5" "Channel/Hard_Bottom"')
    # Periods of an hour: the restart splits one.
    cards = card(cards, "GLOBAL_STATISTICS", "GLOBAL_STATISTICS            0 1 0.25 hrs")
    return card(cards, "NUM_THREADS", f"NUM_THREADS                  {threads}")


def inlet(threads, flow_alone):
    subprocess.run(["/usr/bin/python3", os.path.join(HERE, "..", "sediment_budget_inlet", "make_inputs.py"),
                    str(threads)], check=True)
    cards = open("inlet.zfcards").read()
    cards = card(cards, "VEL_OUT_TIMES_LIST", "VEL_OUT_TIMES_LIST           1")
    cards = card(cards, "TIME_LIST_1", "TIME_LIST_1                  1 0 3 0.25 hrs")
    if flow_alone:
        cards = re.sub(r"^(WAVE_SIM_FILE|STEERING_INTERVAL|TIDE_GATE\w*|WAVE_INDUCED_SED_TRANS|GLOBAL_SEDIMENT_BUDGET)\b.*\n",
                       "", cards, flags=re.M)
        cards = re.sub(r"^RUBBLE_MOUND_BEGIN.*?^RUBBLE_MOUND_END\n", "", cards, flags=re.M | re.S)
        cards = card(cards, "CALC_SEDIMENT_TRANSPORT", "CALC_SEDIMENT_TRANSPORT      OFF")
    return cards


def beach(threads, roller):
    shutil.copy(os.path.join(EXAMPLES, "coupled", "make_beach.py"), ".")
    subprocess.run(["/usr/bin/python3", "make_beach.py", str(threads)], check=True, stdout=subprocess.DEVNULL)
    cards = open("beach_roller.zfcards" if roller else "beach.zfcards").read()
    cards = card(cards, "STEERING_INTERVAL", "STEERING_INTERVAL            1.0 hrs")
    cards = card(cards, "TIME_LIST_1", "TIME_LIST_1                  1 0 2 0.25 hrs")
    cards = card(cards, "WAVE_OUT_TIMES_LIST", "WAVE_OUT_TIMES_LIST          1")
    # Periods of half an hour: one ends at the restart.
    cards = card(cards, "GLOBAL_STATISTICS", "GLOBAL_STATISTICS            0 0.5 0.1 hrs")
    # One record an hour, dated from the start, its height rising and falling.
    lines = open("beach.spc").read().splitlines()
    head, densities = lines[:2], lines[3:]
    nfreq = int(head[0].split()[0])
    out = head[:]
    for hour in range(4):
        scale = (0.6 + 0.4 * math.sin(hour / 3.0)) ** 2
        out.append(f"{201603010000 + hour * 100} 0.0 0.0 0.1 0.0")
        out += [" ".join(f"{float(v) * scale:.6e}" for v in row.split()) for row in densities[:nfreq]]
    open("beach.spc", "w").write("\n".join(out) + "\n")
    return cards


def main():
    row, kind, threads = sys.argv[1], sys.argv[2], int(sys.argv[3])
    control, hours, restart = ROWS[row]
    if kind == "rest":
        cards = open(control).read()
        cards = re.sub(r"^HOT_START_TIME\b.*\n", "", cards, flags=re.M)
        cards = card(cards, "DURATION_RUN", f"DURATION_RUN                 {hours} hrs")
        cards = card(cards, "INITIAL_CONDITION_FILE", 'INITIAL_CONDITION_FILE       "Hot_Start.h5" Datasets/')
        cards = card(cards, "NUM_THREADS", f"NUM_THREADS                  {threads}")
    else:
        if row == "hard_bottom":
            cards = hard_bottom(threads)
        elif row.startswith("inlet"):
            cards = inlet(threads, row == "inlet_flow")
        else:
            cards = beach(threads, row == "beach_roller")
        cards = card(cards, "HOT_START_TIME", f"HOT_START_TIME               {restart} hrs")
        cards = card(cards, "DURATION_RUN", f"DURATION_RUN                 {hours if kind == 'full' else restart} hrs")
    open(control, "w").write(cards)
    print(control)


if __name__ == "__main__":
    main()
