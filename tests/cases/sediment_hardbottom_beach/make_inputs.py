#!/usr/bin/python3
"""Writes one row of the hard-bottom case into the current folder (README.md has the numbers).

    make_inputs.py THREADS [ROW]

beach (the default): the plane beach of examples/coupled cut to 60 by 20 cells of 10 m (5 m deep at the
offshore wall, rising to 1 m of dry land at the shore), 0.2 mm sand, the wave model inline every hour
(JONSWAP Hs 1 m, 0.1 Hz, 20 degrees off the shore normal) with the surface roller, wave-induced transport,
avalanching and the budget on; rock 2 mm under the sand in a patch of the zone the waves erode. 3 h.
two: the same with two sand sizes (0.15 and 0.3 mm, half and half in five layers).
explicit: the same run by the explicit solver, 0.5 h, with rock 0.25 mm under the sand.
channel: a current alone: clear water entering a channel of 100 by 3 cells of 5 m at 1 m/s over 5 m scours
its head, where rock lies 5 mm under the sand (columns 1 to 20). 1 h; the hot start at the end keeps the
budget's sums in 8 bytes.
bank: avalanching: the sand bank of tests/cases/sediment_avalanche_bank, steeper than its repose, with rock
5 cm under the sand of the bank's upper half.
lundkamo, ad, cohesive: the explicit row with the explicit solver's own formulations: Lund-KAMO (its
transport every 10 s, the bed moved every 60 s), the advection-diffusion sand, and cohesive sediment
(eroded above 0.5 Pa at 2e-6 m/s per Pa, settling at 1 mm/s below 0.2 Pa).
watanabe: a current over a shoal: a channel of 80 by 12 cells of 10 m, 6 m deep, a river of 0.2 m/s at its
west end and a level at its east end, the bed rising to 2 m over a shoal from 250 to 550 m; the Watanabe
formula (its transport every 15 s, the bed moved every 60 s ten times accelerated) moves the sand over the
shoal only; rock 3 mm under the sand of the shoal's upstream face (columns 33 to 40, rows 4 to 9). 0.5 h."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from caseinputs import write_bid, write_cart, write_scalar_datasets  # noqa: E402
from sedchannel import DEPTH, SLOPE, flow_cards, write_channel  # noqa: E402

threads = int(sys.argv[1]) if len(sys.argv) > 1 else 1
row = sys.argv[2] if len(sys.argv) > 2 else "beach"
G = 9.806

# The beach.
NI, NJ, DX = 60, 20, 10.0
DEEP, LAND = 5.0, -1.0
PATCH_I = range(26, 34)   # columns of the rock patch (1-based, offshore to the west)
PATCH_J = range(5, 15)    # rows
# The rows the explicit solver runs, with the cards of their sediment formulation (the sediment library's
# wave-induced transport, or one of the solver's own formulations).
EXPLICIT = {"explicit": "WAVE_INDUCED_SED_TRANS       ON\n",
            "lundkamo": "SED_TRAN_FORMULATION         LUND_KAMO\nSED_TRAN_CALC_INTERVAL       10.0\n"
                        "MORPH_UPDATE_INTERVAL        60.0\n",
            "ad": "SED_TRAN_FORMULATION         A-D\n",
            "cohesive": "SED_TRAN_FORMULATION         COHES\nCOHESIVE_E                   2.0e-6\n"
                        "COHESIVE_TCRIT_EROSION       0.5\nCOHESIVE_TCRIT_DEPOSITION    0.2\n"
                        "COHESIVE_WS_MAX              0.001\nCOHESIVE_CONC_MAX            1.0\n"
                        "COHESIVE_CONC_PEAK           0.0\n"}
COVER = 0.00025 if row in EXPLICIT else 0.002   # m of sand over the rock
HOURS = 0.5 if row in EXPLICIT else 3.0
# The channel.
CI, CJ, CDX = 100, 3, 5.0
CHANNEL_ROCK = 20         # columns over rock from the head
CHANNEL_COVER = 0.005
# The bank.
BI, BJ, BDX = 20, 3, 2.0
BANK_COVER = 0.05
# The shoal.
SI, SJ, SDX = 80, 12, 10.0
SHOAL_DEEP, SHOAL_TOP, SHOAL_X = 6.0, 2.0, (250.0, 550.0)
SHOAL_I, SHOAL_J = range(33, 41), range(4, 10)   # columns and rows of its rock
SHOAL_COVER = 0.003
SHOAL_SPEED = 0.2   # m/s of the river over the deep bed


# The sediment library's rows: the total-load correction factor held at 1, so that the water holds depth x
# concentration, and its budget.
LIBRARY = """TOTAL_LOAD_CORRECTION_FACTOR_CONSTANT 1.0
GLOBAL_SEDIMENT_BUDGET       ON
"""
# What every row writes: the bed and the sediment's state, the water depth, in one file.
OUTPUT = """USE_COMMON_SOLUTION_FILE     ON
WSE_OUT_TIMES_LIST           1
SED_OUT_TIMES_LIST           1
MORPH_OUT_TIMES_LIST         1
TOTAL_WATER_DEPTH_OUTPUT     ON
NUM_THREADS                  {threads}
END_PARAMETERS
"""


def beach_depth(i):
    """Depth (m, positive down) of column i (1..NI) at its centre."""
    return DEEP + (LAND - DEEP) * (i - 0.5) / NI


def beach():
    write_cart("beach.cart", NI, NJ, DX, DX, lambda i, j: beach_depth(i))
    # The hard bottom as depths (m, positive down; -999 none) by grid-file cell.
    write_scalar_datasets("rock.h5", {"Beach/Hard_Bottom": [
        beach_depth(i) + COVER if (i in PATCH_I and j in PATCH_J) else -999.0
        for j in range(1, NJ + 1) for i in range(1, NI + 1)]})
    with open("beach.sim", "w") as f:
        f.write("ZEFRIN    0.0 0.0 0.0\nOPTS  beach.opt\nDEP   beach.dep\nSPEC  beach.spc\nWAVE  beach_wave.wav\n")
    with open("beach.opt", "w") as f:
        f.write("1 !iprp\n2 !ibre\n1 !irs\n0 !iwet\n1 !iorvid\n")
    with open("beach.dep", "w") as f:
        f.write(f"{NI} {NJ} {DX} {DX}\n")
        f.write("\n".join(" ".join(f"{beach_depth(i):.4f}" for i in range(1, NI + 1)) for _ in range(NJ)) + "\n")
    # The JONSWAP spectrum of examples/coupled, one record for every wave run.
    fp, hs, mean = 0.1, 1.0, math.radians(20.0)
    freqs = [0.04 + 0.01 * k for k in range(30)]
    ndir, dtheta = 35, math.pi / 36
    alpha = hs * hs / 16 * 5 * (2 * math.pi) ** 4 * fp ** 4 / (1.52 * G * G)

    def jonswap(f):
        sigma = 0.07 if f <= fp else 0.09
        pm = alpha * G * G * (2 * math.pi) ** -4 * f ** -5 * math.exp(-1.25 * (fp / f) ** 4)
        return pm * 3.3 ** math.exp(-((f - fp) ** 2) / (2 * sigma * sigma * fp * fp))

    spread = [max(math.cos(k * dtheta - math.pi / 2 - mean), 0.0) ** 2 for k in range(1, ndir + 1)]
    norm = sum(spread) * dtheta
    lines = [f"{len(freqs)} {ndir}", " ".join(f"{f:.3f}" for f in freqs)]
    for stamp in range(1, math.ceil(HOURS) + 2):
        lines.append(f"{stamp} 0.0 0.0 {fp} 0.0")
        lines += [" ".join(f"{jonswap(f) * s / norm:.6e}" for s in spread) for f in freqs]
    with open("beach.spc", "w") as f:
        f.write("\n".join(lines) + "\n")
    if row == "two":
        sand = "MULTIPLE_GRAIN_SIZES         2 0.15 0.3\n" + "".join(
            f"BED_LAYER_BEGIN\n  LAYER_NUMBER               {j}\n  THICKNESS                  0.2 m\n"
            f"  FRACTIONS                  2 0.5 0.5\nBED_LAYER_END\n" for j in range(1, 6))
    else:
        sand = "SEDIMENT_GRAIN_SIZE          0.2 mm\n"
    # The explicit solver's step: a Courant number of about 0.3 on the 5 m offshore, as examples/coupled.
    scheme = ("SOLUTION_SCHEME              EXPLICIT\nHYDRO_TIMESTEP               0.4 sec\n" if row in EXPLICIT
              else "HYDRO_TIMESTEP               10.0 sec\n")
    formulation = EXPLICIT.get(row, "WAVE_INDUCED_SED_TRANS       ON\n")
    with open("beach.zfcards", "w") as f:
        f.write(f"""GRID_FILE                    "beach.cart"
WAVE_SIM_FILE                "beach.sim"
STEERING_INTERVAL            1.0 hrs
AVERAGE_LATITUDE             30.0
STARTING_DATE_TIME           2016-03-01 00:00:00
{scheme}DURATION_RUN                 {HOURS} hrs
DURATION_RAMP                0.25 hrs
WAVE_FLUX                    ON
ROLLER_MASS_FLUX             ON
CALC_ROLLER                  ON
ROLLER_DISSIPATION_COEF      0.1
ROLLER_SCHEME                UPWIND1
CALC_SEDIMENT_TRANSPORT      ON
{sand}{formulation}HARDBOTTOM_DATASET           "rock.h5" "Beach/Hard_Bottom"
USE_AVALANCHING              ON
TIME_LIST_1                  1 0 {HOURS} 0.25 hrs
""" + (LIBRARY if "WAVE_INDUCED" in formulation else "") + OUTPUT.format(threads=threads))


def channel():
    length = CI * CDX
    write_channel(CI, CJ, CDX, lambda x: SLOPE * (length - x) - DEPTH)
    write_scalar_datasets("rock.h5", {"Channel/Hard_Bottom": [
        DEPTH - SLOPE * (length - (i + 0.5) * CDX) + CHANNEL_COVER if i < CHANNEL_ROCK else -999.0
        for j in range(CJ) for i in range(CI)]})
    with open("channel.zfcards", "w") as f:
        f.write(flow_cards(30.0, 1.0, 0.25) + """CALC_SEDIMENT_TRANSPORT      ON
TRANSPORT_FORMULA            VAN_RIJN
SEDIMENT_GRAIN_SIZE          0.2 mm
SEDIMENT_INFLOW_BC           CLEAR_WATER
HARDBOTTOM_DATASET           "rock.h5" "Channel/Hard_Bottom"
TIME_LIST_1                  1 0 1 0.1 hrs
HOT_START_TIME               1.0 hrs
""" + LIBRARY + OUTPUT.format(threads=threads))


def bank_depth(i, j):
    x = (i - 0.5) * BDX
    return -min(max(-4.0 + (x - 16.0) / 1.2, -4.0), -1.0)


def bank():
    write_cart("bank.cart", BI, BJ, BDX, BDX, bank_depth)
    write_scalar_datasets("rock.h5", {"Bank/Hard_Bottom": [
        bank_depth(i, j) + BANK_COVER if bank_depth(i, j) < 2.5 else -999.0
        for j in range(1, BJ + 1) for i in range(1, BI + 1)]})
    with open("bank.zfcards", "w") as f:
        f.write("""GRID_FILE                    "bank.cart"
HYDRO_TIMESTEP               36.0 sec
DURATION_RUN                 0.1 hrs
CALC_SEDIMENT_TRANSPORT      ON
SEDIMENT_GRAIN_SIZE          0.2 mm
USE_AVALANCHING              ON
HARDBOTTOM_DATASET           "rock.h5" "Bank/Hard_Bottom"
TIME_LIST_1                  1 0 0.1 0.1 hrs
""" + LIBRARY + OUTPUT.format(threads=threads))


def shoal_depth(i, j):
    """Depth (m, positive down) of column i (1..SI) at its centre: the shoal a cosine bump."""
    x, (x0, x1) = (i - 0.5) * SDX, SHOAL_X
    if not x0 < x < x1:
        return SHOAL_DEEP
    return SHOAL_DEEP - (SHOAL_DEEP - SHOAL_TOP) * 0.5 * (1.0 - math.cos(2.0 * math.pi * (x - x0) / (x1 - x0)))


def shoal():
    write_cart("shoal.cart", SI, SJ, SDX, SDX, shoal_depth)
    write_scalar_datasets("rock.h5", {"Shoal/Hard_Bottom": [
        shoal_depth(i, j) + SHOAL_COVER if (i in SHOAL_I and j in SHOAL_J) else -999.0
        for j in range(1, SJ + 1) for i in range(1, SI + 1)]})
    write_bid("shoal.bid", [[1 + (j - 1) * SI for j in range(1, SJ + 1)], [SI + (j - 1) * SI for j in range(1, SJ + 1)]])
    # A step of 0.35 s: a Courant number of 0.28 over the 6 m.
    with open("shoal.zfcards", "w") as f:
        f.write(f"""GRID_FILE                    "shoal.cart"
SOLUTION_SCHEME              EXPLICIT
HYDRO_TIMESTEP               0.35 sec
DURATION_RUN                 0.5 hrs
DURATION_RAMP                0.1 hrs
MANNINGS_N_CONSTANT          0.02
BOUNDARY_BEGIN
  CELLSTRING                 "shoal.bid" 1
  FLUX_BEGIN
    FLUX_VALUE               {SHOAL_SPEED * SHOAL_DEEP * SJ * SDX}
    FLUX_UNITS               m^3/s/boundary
  FLUX_END
BOUNDARY_END
BOUNDARY_BEGIN
  CELLSTRING                 "shoal.bid" 2
  WSE_BEGIN
    WSE_VALUE                0.0
  WSE_END
BOUNDARY_END
CALC_SEDIMENT_TRANSPORT      ON
SEDIMENT_GRAIN_SIZE          0.2 mm
SED_TRAN_FORMULATION         WATANABE
SED_TRAN_CALC_INTERVAL       15.0
MORPH_UPDATE_INTERVAL        60.0
MORPH_ACCEL_FACTOR           10.0
HARDBOTTOM_DATASET           "rock.h5" "Shoal/Hard_Bottom"
TIME_LIST_1                  1 0 0.5 0.1 hrs
""" + OUTPUT.format(threads=threads))


{"channel": channel, "bank": bank, "watanabe": shoal}.get(row, beach)()
