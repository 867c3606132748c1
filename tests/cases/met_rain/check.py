#!/usr/bin/python3
"""Checks the level of a closed basin under constant rain: once the ramp is over the level rises by the
rain rate, 0.01 m per hour, everywhere alike. Arguments: the 1-thread and 4-thread run folders. Prints one
line per metric; exits 1 on a failure."""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_inputs import DT, RAIN, RAMP  # noqa: E402

# Measured within 6e-9 m/h (the 4-byte levels of some 0.03 m, differenced over half an hour): 1e-7 m/h.
TOL_RATE = 1e-7
# Measured 4e-9 m, the rounding of the 4-byte level: 5e-8 m.
TOL_LEVEL = 5e-8


def main():
    one, four = sys.argv[1], sys.argv[2]
    times, values = casecheck.water_levels(one, "rain_sol.h5")
    eta = values.astype(np.float64)
    mean = eta.mean(axis=1)
    after = [s for s in range(len(times)) if times[s] >= RAMP]
    rates = [(mean[b] - mean[a]) / (times[b] - times[a]) for a, b in zip(after, after[1:])]
    worst = max(abs(r - RAIN) for r in rates)
    metric(f"rise per hour after the ramp is {RAIN} m", len(rates) == 6 and worst <= TOL_RATE, f"max error {worst:.1e} m/h")
    # What the ramp let through: the ramp 0.5 - 0.5 cos(pi t / T) taken at the end of each of the N steps
    # of the ramp sums to N/2 + 1/2 steps (the cosines of pi n / N, n = 1..N, sum to -1), so after it the
    # level is RAIN (t - T/2 + dt/2), t in hours.
    expected = RAIN * (times[after] - RAMP / 2 + DT / 3600.0 / 2)
    err = float(np.max(np.abs(mean[after] - expected)))
    metric("level after the ramp is the rain of the ramped steps", err <= TOL_LEVEL, f"max error {err:.1e} m")
    flat = float(np.max(np.ptp(eta, axis=1)))
    # Rain on a flat basin drives no current: measured 0 (every cell takes the same sum); 1e-8 m.
    metric("level alike in every cell", flat <= 1e-8, f"{flat:.1e} m")
    t4, v4 = casecheck.water_levels(four, "rain_sol.h5")
    metric("1 and 4 threads write identical levels", np.array_equal(times, t4) and np.array_equal(values, v4))
    casecheck.finish()


if __name__ == "__main__":
    main()
