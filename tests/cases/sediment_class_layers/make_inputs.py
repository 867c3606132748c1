#!/usr/bin/python3
"""Writes the layered settling basin into the current folder: basin.cart, a closed basin of 8 x 8 cells of
50 m with its bed 2 to 3.75 m below the datum, the level at 8 m (ic.h5, with 0.12 to 0.28 kg/m^3 of sand in
the water at rest, shared among the classes as the mixing layer holds them); basin.zfcards: three classes
(0.1, 0.2 and 0.4 mm) in five bed layers, 3 h of 60 s steps, an adaptation time of 1 h, the class
concentrations and the layers written every half hour, with NUM_THREADS from argument 1. The bed and the
concentration differ from cell to cell so that the file's roundings of the cells do not add up alike."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import caseinputs  # noqa: E402

N, DX, LEVEL = 8, 50.0, 8.0
C0, ADAPT_S = 0.2, 3600.0
DT, HOURS, EVERY = 60.0, 3.0, 0.5
NL, NK = 5, 3


def layer(n, thick, fractions):
    return f"""BED_LAYER_BEGIN
  LAYER_NUMBER               {n}
  THICKNESS                  {thick} m
  FRACTIONS                  3 {fractions}
BED_LAYER_END"""


if __name__ == "__main__":
    threads = sys.argv[1] if len(sys.argv) > 1 else "1"
    caseinputs.write_cart("basin.cart", N, N, DX, DX, lambda i, j: 2.0 + 0.25 * ((7 * i + 3 * j) % 8))
    caseinputs.write_start_datasets("ic.h5", N, N, {"Water_Elevation": lambda i, j: LEVEL,
                                                    "Concentration": lambda i, j: C0 * (0.6 + 0.1 * ((5 * i + 3 * j) % 9))})
    cards = [
        'GRID_FILE                    "basin.cart"',
        f"HYDRO_TIMESTEP               {DT} sec",
        f"DURATION_RUN                 {HOURS} hrs",
        "DURATION_RAMP                0.0 hrs",
        'INITIAL_CONDITION_FILE       "ic.h5" Datasets/',
        "CALC_SEDIMENT_TRANSPORT      ON",
        "TRANSPORT_FORMULA            WU",
        "MULTIPLE_GRAIN_SIZES         3 0.1 0.2 0.4",
        # The initial condition file holds no layers: the run starts from a mixing layer of 1 cm on
        # layers of 0.49 and 0.5 m, with the composition of these cards; the settled sand passes
        # through the mixing layer into layer 2.
        "MIXING_LAYER_CONSTANT_THICKNESS 0.01 m",
        "BED_LAYERS_MIN_THICKNESS     0.05 m",
        "BED_LAYERS_MAX_THICKNESS     0.5 m",
        layer(1, 0.21, "0.5 0.3 0.2"), layer(2, 0.2, "0.3 0.4 0.3"), layer(3, 0.2, "0.2 0.4 0.4"),
        layer(4, 0.2, "0.2 0.3 0.5"), layer(5, 0.4, "0.1 0.3 0.6"),
        # Water at rest: the exchange relaxes the column towards its capacity (none) over an hour.
        f"ADAPTATION_TIME_TOTAL        {ADAPT_S} s",
        # The water column then holds h C (the correction factor divides the stored load).
        "TOTAL_LOAD_CORRECTION_FACTOR_CONSTANT 1.0",
        f"NUM_THREADS                  {threads}",
        f"TIME_LIST_1                  1 0 {HOURS} {EVERY} hrs",
        "WSE_OUT_TIMES_LIST           1",
        "SED_OUT_TIMES_LIST           1",
        "CONC_FRAC_OUTPUT             ON",
        "MORPH_OUT_TIMES_LIST         1",
        "BEDCOMP_OUT_TIMES_LIST       1",
        "THICKNESS_OUTPUT             ON",
        "BED_FRAC_OUTPUT              ON",
        "END_PARAMETERS",
    ]
    with open("basin.zfcards", "w") as f:
        f.write("\n".join(cards) + "\n")
