#!/usr/bin/python3
"""Writes, into the current folder, a small channel that asks for every dataset of the flow model's output
groups: 12 by 4 cells of 50 m from 2 m deep at its head to 3 m at its mouth, a river and a sea string in an
ORVID boundary-ID file (with their salinity and temperature), two sand classes in two bed layers, a wind
and pressure field, a dredge operation, statistics, a hot start and a save point. The argument names the
run: "flow" (each group in its own file), "common" (one file, with the cell areas), "diag" (debug mode and
a velocity limit no step keeps: every attempt of a step fails and is dumped, until the run stops)."""
import sys

import h5py
import numpy as np

NI, NJ, DX = 12, 4, 50.0
kind = sys.argv[1]


def orvid(name):
    f = h5py.File(name, "w")
    f.create_dataset("File Type", data=np.array([b"Orvid"], dtype="S6"))
    f.create_dataset("File Version", data=np.array([1.0], dtype="f4"))
    return f


def scalar(f, path, values):
    g = f.create_group(path)
    g.attrs["Grouptype"] = np.bytes_("DATASET SCALAR")
    g.attrs["TimeUnits"] = np.bytes_("Hours")
    v = np.asarray(values, dtype="f4").reshape(1, -1)
    g.create_dataset("Times", data=np.array([0.0]))
    g.create_dataset("Values", data=v)
    g.create_dataset("Mins", data=v.min(axis=1))
    g.create_dataset("Maxs", data=v.max(axis=1))


depth = [2.0 + (i + 0.5) / NI for j in range(NJ) for i in range(NI)]
with open("chan.cart", "w") as f:
    f.write(f"GRID_TYPE REGULAR\nGRID_NUMBER_CELLS_X {NI}\nGRID_NUMBER_CELLS_Y {NJ}\n"
            f"GRID_RESOLUTION_X {DX} m\nGRID_RESOLUTION_Y {DX} m\nGRID_DEPTHS_BEGIN\n")
    f.write("\n".join(f"{d:.4f}" for d in depth) + "\nGRID_DEPTHS_END\n")
column = np.tile(np.arange(1, NI + 1), NJ)
with orvid("bnd.h5") as f:
    for name, cells, series, values in (("River", [1 + j * NI for j in range(NJ)], "Flow", [5.0, 5.0]),
                                        ("Sea", [NI + j * NI for j in range(NJ)], "WaterLevel", [0.0, 0.0])):
        g = f.create_group(name)
        g.create_dataset("Cells", data=np.array(cells, dtype="i4"))
        g.create_dataset("Times", data=np.array([0.0, 24.0], dtype="f4"))
        g.create_dataset(series, data=np.array(values, dtype="f4"))
        g.create_dataset("Sal_Times", data=np.array([0.0], dtype="f4"))
        g.create_dataset("Salinity", data=np.array([0.0 if name == "River" else 30.0], dtype="f4"))
        g.create_dataset("Temp_Times", data=np.array([0.0], dtype="f4"))
        g.create_dataset("Temperature", data=np.array([12.0 if name == "River" else 18.0], dtype="f4"))
with open("fort.41", "w") as f:
    f.write("2\n0.0 15.0 9.0 0.2 300.0\n24.0 15.0 9.0 0.2 300.0\n")
# Wind 8 m/s toward the east and a pressure falling eastward, on a field wider than the grid and its ghosts.
nrow, ncol, d = 5, 9, 100.0
with open("field.txt", "w") as f:
    for record in range(3):
        for row in range(nrow):
            for col in range(ncol):
                f.write(f"8.0 0.0 {101325.0 - (col * d - 100.0) / 100.0:.3f}\n")
with orvid("dredge.h5") as f:
    scalar(f, "Dredge/Depth", np.where(column == 6, 3.0, -999.0))
    scalar(f, "Place/Area", np.where(column == 9, 1.0, -999.0))

cards = f"""ZEFRIN_VERSION               5.0
GRID_FILE                    "chan.cart"
AVERAGE_LATITUDE             30.0
STARTING_DATE_TIME           2016-03-01 00:00:00
HYDRO_TIMESTEP               60.0 sec
DURATION_RUN                 1.0 hrs
DURATION_RAMP                0.25 hrs
BOUNDARY_BEGIN
  CELLSTRING                 "bnd.h5" "River"
  FLUX_BEGIN
    FLUX_CURVE               "bnd.h5" "River"
  FLUX_END
BOUNDARY_END
BOUNDARY_BEGIN
  CELLSTRING                 "bnd.h5" "Sea"
  WSE_BEGIN
    WSE_CURVE                "bnd.h5" "Sea"
  WSE_END
BOUNDARY_END
CALC_SALINITY                ON
SALINITY_IC                  30.0
CALC_HEAT                    ON
CALC_SEDIMENT_TRANSPORT      ON
MULTIPLE_GRAIN_SIZES         2 0.15 0.3
BED_LAYER_BEGIN
  LAYER_NUMBER               1
  THICKNESS                  0.5 m
  FRACTIONS                  2 0.5 0.5
BED_LAYER_END
MORPH_START_TIME             0.0 hrs
WIND_PRESSURE_SINGLE_FILE    "field.txt"
WIND_PRESSURE_TIME_INCREMENT 1.0 hrs
WIND_PRESSURE_GRID_PARAM     {nrow} {ncol} 300.0 -100.0 {d} {d}
DREDGE_UPDATE_INTERVAL       10
DREDGE_OPERATION_BEGIN
  NAME                       "Pit"
  DREDGE_BEGIN
    DEPTH_DATASET            "dredge.h5" "Dredge/Depth"
    DREDGE_RATE              100000
    TRIGGER_METHOD           DEPTH
    TRIGGER_DEPTH            2.9 m
  DREDGE_END
  PLACEMENT_BEGIN
    AREA                     "dredge.h5" "Place/Area"
    THICKNESS_LIMIT          0.5 m
  PLACEMENT_END
DREDGE_OPERATION_END
TIME_LIST_1                  1 0 1 0.5 hrs
WSE_OUT_TIMES_LIST           1
VEL_OUT_TIMES_LIST           1
EDDY_OUT_TIMES_LIST          1
SED_OUT_TIMES_LIST           1
MORPH_OUT_TIMES_LIST         1
SALT_OUT_TIMES_LIST          1
HEAT_OUT_TIMES_LIST          1
WIND_OUT_TIMES_LIST          1
BED_OUT_TIMES_LIST           1
STRESS_OUT_TIMES_LIST        1
TOTAL_DEPTH_OUTPUT           ON
PRESSURE_OUTPUT              ON
PRESSURE_RESIDUALS_OUTPUT    ON
WATER_LEVEL_GRADIENT_OUTPUT  ON
PRESSURE_GRADIENT_OUTPUT     ON
PRESSURE_CORRECTION_OUTPUT   ON
PRESSURE_CORRECTION_GRADIENT_OUTPUT ON
VOL_RES_OUTPUT               ON
VELOCITY_GRADIENT_OUTPUT     ON
VELOCITY_CURVATURE_OUTPUT    ON
STREAMWISE_CURVATURE_OUTPUT  ON
VELOCITY_RESIDUALS_OUTPUT    ON
CONC_FRAC_OUTPUT             ON
FRAC_SUSP_OUTPUT             ON
ADAPTATION_COEFFICIENT_TOTAL_OUTPUT ON
THICKNESS_OUTPUT             ON
BED_FRAC_OUTPUT              ON
WIND_MAG_OUTPUT              ON
WIND_STRESS_OUTPUT           ON
WIND_STRESS_MAG_OUTPUT       ON
ATM_PRESS_OUTPUT             ON
ATM_PRESS_GRAD_OUTPUT        ON
MEAN_BED_SHEAR_STRESS_OUTPUT ON
NORMALIZED_BED_ROUGHNESS_OUTPUT ON
NORMALIZED_APPARENT_ROUGHNESS_OUTPUT ON
ROUGHNESS_HEIGHT_OUTPUT      ON
RIPPLE_ROUGHNESS_HEIGHT_OUTPUT ON
MEGARIPPLE_ROUGHNESS_HEIGHT_OUTPUT ON
DUNE_ROUGHNESS_HEIGHT_OUTPUT ON
GRAIN_ROUGHNESS_HEIGHT_OUTPUT ON
TRANSPORT_ROUGHNESS_HEIGHT_OUTPUT ON
GLOBAL_STATISTICS            0 1 0.25 hrs
HOT_START_TIME               1.0 hrs
SAVE_POINT_BEGIN
  NAME                       "Mid"
  COORDINATES                275.0 75.0
  GROUPS                     HYDRO SEDIMENT SALINITY MORPH
SAVE_POINT_END
HYDRO_OUTPUT_INTERVAL        0.5 hrs
SEDIMENT_OUTPUT_INTERVAL     0.5 hrs
SALT_OUTPUT_INTERVAL         0.5 hrs
MORPH_OUTPUT_INTERVAL        0.5 hrs
"""
if kind == "common":
    cards += "USE_COMMON_SOLUTION_FILE     ON\nCELL_AREA_OUTPUT             ON\n"
if kind == "diag":
    cards += "DEBUG_MODE                   ON\nVELOCITY_MAX                 1.0e-6\nADAPTATION_LENGTH_TOTAL      -1\n"
with open("chan.zfcards", "w") as f:
    f.write(cards + "END_PARAMETERS\n")
