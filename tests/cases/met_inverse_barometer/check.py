#!/usr/bin/python3
"""Checks the level of a closed basin under an atmospheric pressure that rises eastward against the
inverse barometer: at rest the water surface tilts against the pressure gradient, dη/dx = -(dp/dx)/(ρ g).
Arguments: the 1-thread and 4-thread run folders. Prints one line per metric; exits 1 on a failure."""
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_inputs import DPDX, P0, RAMP, RHOW, pressure  # noqa: E402

NI, NJ, DX = 100, 5, 100.0  # examples/wind
G = 9.81
SLOPE = -DPDX / (RHOW * G)  # -9.945e-6
# Measured: the end-cell slope is 1.0011 of the reference from 2.5 h on. The step from each wall cell to
# its neighbour is 6 % steeper than the rest (the cell gradient at a wall), which adds 0.1 % over the 99
# steps; 0.5 % holds that and little more.
TOL_SLOPE = 0.005
# Away from the walls (least squares over the columns two or more cells off them) the slope is the
# reference to 1.2e-5 at 4 h and 1.9e-4 at 3 h, the last of the seiche; 5e-4.
TOL_INTERIOR = 5e-4
TOL_STEADY = 5e-4  # the slopes at 3, 3.5 and 4 h (measured spread below 2e-4)


def main():
    one, four = sys.argv[1], sys.argv[2]
    print(f"reference slope -(dp/dx)/(rho g) = {SLOPE:.4e}")
    metric("reference slope is -9.945e-6", abs(SLOPE + 9.945e-6) < 5e-10)
    times, values = casecheck.water_levels(one, "barometer_sol.h5")
    steady = [casecheck.end_slope(values[s], NI, NJ, DX) for s in range(len(times)) if times[s] >= 3.0]
    ratio = steady[-1] / SLOPE
    metric(f"end-cell slope at {times[-1]:g} h / reference", abs(ratio - 1.0) <= TOL_SLOPE,
           f"{ratio:.5f} (tolerance {TOL_SLOPE})")
    inner = casecheck.interior_slope(values[-1], NI, NJ, DX) / SLOPE
    metric(f"interior slope at {times[-1]:g} h / reference", abs(inner - 1.0) <= TOL_INTERIOR,
           f"{inner:.6f} (tolerance {TOL_INTERIOR})")
    spread = (max(steady) - min(steady)) / abs(SLOPE)
    metric("slope steady from 3 h on", len(steady) == 3 and spread <= TOL_STEADY, f"spread {spread:.1e}")
    # The surface only tilts: the basin holds its water, so the mean level stays 0. A linear tilt about the
    # middle has a zero mean; measured 5e-9 m, the rounding of 4-byte levels near 0.05 m.
    mean = float(np.abs(values.astype(np.float64).mean(axis=1)).max())
    metric("mean level stays 0", mean <= 5e-8, f"{mean:.1e} m")
    across = float(np.max(np.ptp(values[-1].astype(np.float64).reshape(NJ, NI), axis=0)))
    # Measured 4.1e-7 m across levels of 0.05 m (1e-5 of them): the gradient of a pressure that is uniform
    # in y, interpolated from the field grid and smoothed; 1e-6 m.
    metric("level uniform across the basin", across <= 1e-6, f"{across:.1e} m")
    # "ATM_PRES_OUTPUT ON": the cells' pressure is the ramped blend of the ambient and the field, and the
    # field, linear in x, is interpolated exactly from its grid. Measured 0.023 Pa, 3 units in the last
    # place of 4-byte pressures near 1e5 Pa; 0.05 Pa.
    met = h5py.File(os.path.join(one, "barometer_sol.h5"), "r")["Simulation"]
    pres = met["Atm_Pressure/Values"][:].astype(np.float64)
    x = (np.arange(NI * NJ) % NI + 0.5) * DX
    ramp = 0.5 - 0.5 * np.cos(np.pi * np.minimum(times, RAMP) / RAMP)
    want = P0 + ramp[:, None] * (pressure(x)[None, :] - P0)
    perr = float(np.max(np.abs(pres - want)))
    metric("pressure output is the ramped field at the cell centres", pres.shape == values.shape and perr <= 0.05,
           f"max error {perr:.3f} Pa")
    calm = float(np.max(np.abs(met["Wind_Velocity/Values"][:])))
    metric("wind output is calm", calm == 0.0, f"{calm:.1e} m/s")
    metric("1 and 4 threads write identical datasets", casecheck.same_solution_bits(one, four, "barometer_sol.h5"))
    casecheck.finish()


if __name__ == "__main__":
    main()
