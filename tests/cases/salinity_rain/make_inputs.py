#!/usr/bin/python3
"""Writes the control file of the salinity rain case into the current folder, beside the basin of
examples/wind (wind.cart, written by that example's script): no wind, salinity transport from a uniform
30 ppt, a constant rain of 0.1 m/h, a 1 h ramp, a 600 s step, a 4 h run, water level and salinity listed
every half hour; the argument is the thread count."""
import sys

RAIN = 0.1            # m/h
SAL0 = 30.0           # ppt
DEPTH = 5.0           # m, the basin's depth at level 0
DT, RAMP, HOURS = 600.0, 1.0, 4.0

if __name__ == "__main__":
    with open("rain.zfcards", "w") as f:
        f.write(f"""GRID_FILE                    "wind.cart"
HYDRO_TIMESTEP               {DT} sec
DURATION_RUN                 {HOURS} hrs
DURATION_RAMP                {RAMP} hrs
RAIN_VALUE                   {RAIN}
CALC_SALINITY                ON
SALINITY_IC                  {SAL0}
NUM_THREADS                  {sys.argv[1]}
TIME_LIST_1                  1 0 {HOURS} 0.5
WSE_OUT_TIMES_LIST           1
SALT_OUT_TIMES_LIST          1
END_PARAMETERS
""")
