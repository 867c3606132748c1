#!/usr/bin/python3
"""Checks the culvert drain against the emptying of a reservoir of constant area A through a full barrel
into a sea of fixed level: Q = Kf sqrt(dz), A d(dz)/dt = -Kf sqrt(dz), so sqrt(dz) = sqrt(dz0) - Kf t / (2 A),
with Kf = a sqrt(2 g / (ke + kx + f L / (4 R))) of the barrel; the volume of the culvert lines on the
console against the reservoir's loss; the same bits at 1 and 4 threads. Arguments: the run folders at 1
and 4 threads. Prints one line per metric; exits 1 on a failure."""
import math
import os
import re
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_inputs import DAM_J, DT, DX, HOURS, LEVEL0, NI, NJ, SEA  # noqa: E402

AREA = NI * (NJ - DAM_J) * DX * DX   # 1 ha
KF = 1.0 * math.sqrt(2.0 * 9.81 / (0.5 + 0.5 + 0.04 * 20.0 / (4.0 * 0.25)))
# Level difference at 0.5, 1 and 2 h: measured 2.0 to 2.7 mm below the law (README); 0.01 m.
TOL_DZ = 0.01
# Volume of the culvert lines against the reservoir's fall: measured below 1e-5 (README); 1e-4.
TOL_VOLUME = 1e-4


def dz(t_hours):
    return (math.sqrt(LEVEL0 - SEA) - KF * t_hours * 3600.0 / (2.0 * AREA)) ** 2


def main():
    one, four = sys.argv[1:3]
    metric("full-barrel coefficient is 3.3015 m^2.5/s", abs(KF - 3.3015) < 5e-5, f"{KF:.5f}")
    metric("reference difference at 0.5 h is 2.059 m", abs(dz(0.5) - 2.059) < 5e-4, f"{dz(0.5):.4f}")
    times, values = casecheck.water_levels(one, "drain_sol.h5")
    eta = values.astype(np.float64).reshape(len(times), NJ, NI)
    reservoir = eta[:, DAM_J:, :].mean(axis=(1, 2))
    for t in (0.5, 1.0, 2.0):
        k = int(np.argmin(np.abs(times - t)))
        got = reservoir[k] - SEA
        metric(f"level difference at {t} h", abs(got - dz(t)) <= TOL_DZ,
               f"{got:.4f} m against {dz(t):.4f} m (tolerance {TOL_DZ})")
    with open(os.path.join(one, "console.txt")) as f:
        flow = np.array([float(m.group(1)) for m in re.finditer(r"Culvert\s+1 Flow\s*(\S+) m\^3/s", f.read())])
    metric("one culvert line per step", len(flow) == round(HOURS * 3600.0 / DT), f"{len(flow)} lines")
    passed = flow.sum() * DT
    lost = (reservoir[0] - reservoir[-1]) * AREA
    metric("culvert lines' volume against the reservoir's loss", abs(passed / lost - 1.0) <= TOL_VOLUME,
           f"{passed:.1f} m^3 against {lost:.1f} m^3 (tolerance {TOL_VOLUME})")
    metric("1 and 4 threads give the same bits", casecheck.same_solution_bits(one, four, "drain_sol.h5"))
    casecheck.finish()


if __name__ == "__main__":
    main()
