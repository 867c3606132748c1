#!/usr/bin/python3
"""Writes the inputs of the inverse-barometer case into the current folder, beside the basin of
examples/wind (wind.cart, written by that example's script): a wind-and-pressure file (format 6) on a
field grid of 6 rows by 13 columns of 500 m by 1000 m covering the basin with a margin, calm everywhere,
with the pressure p = 101325 + 0.1 (x - 5000) Pa, two records a day apart; and the control file (argument:
the thread count) with no wind curve and a water density of 1025 kg/m^3."""
import sys

NROW, NCOL = 6, 13
YTOP, XLEFT, DY, DXM = 1500.0, -1000.0, 500.0, 1000.0
P0, DPDX, XMID = 101325.0, 0.1, 5000.0  # Pa, Pa/m, m
RHOW = 1025.0
DT, RAMP, HOURS = 600.0, 1.0, 4.0


def pressure(x):
    return P0 + DPDX * (x - XMID)


if __name__ == "__main__":
    record = []
    for i in range(NROW):  # row order, row 1 at the top
        for j in range(NCOL):
            record.append(f"0.0 0.0 {pressure(XLEFT + j * DXM):.2f}")
    with open("pressure.txt", "w") as f:
        f.write("\n".join(record + record) + "\n")
    with open("barometer.zfcards", "w") as f:
        f.write(f"""GRID_FILE                    "wind.cart"
HYDRO_TIMESTEP               {DT} sec
DURATION_RUN                 {HOURS} hrs
DURATION_RAMP                {RAMP} hrs
WATER_DENSITY                {RHOW}
WIND_PRESSURE_SINGLE_FILE    pressure.txt
WIND_TIME_INCREMENT          24 hrs
WIND_GRID_PARAMETERS         {NROW} {NCOL} {YTOP} {XLEFT} {DY} {DXM}
NUM_THREADS                  {sys.argv[1]}
TIME_LIST_1                  1 0 {HOURS} 0.5
WSE_OUT_TIMES_LIST           1
WIND_OUT_TIMES_LIST          1
ATM_PRES_OUTPUT              ON
END_PARAMETERS
""")
