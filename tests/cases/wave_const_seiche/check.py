#!/usr/bin/python3
"""Checks the constant-wave seiche (run in the folder run.sh made): the decay of the first mode under the
waves' bed friction against the frictionless run, the threads, and the basin at rest. One line per
metric; exits 1 when any fails."""
import math
import os
import sys

import h5py
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import casecheck  # noqa: E402
from casecheck import metric  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_inputs import AMP, CD, DEPTH, DX, H_WAVE, LENGTH, NI, NJ, T_WAVE, WAVFRIC, level  # noqa: E402

G = 9.81
# Measured 0.9235 against 0.9237 (1 and 4 threads alike): the quadratic law's own current term and the
# interplay with the scheme's damping account for the rest. A tenth of a per cent of the damping rate r
# moves the ratio by 8e-5; a Worb off by 3 % moves it by 0.0024.
TOL_RATIO = 0.002
TOL_REST = 1e-6  # m/s


def wavenumber(omega, h):
    """Linear dispersion omega^2 = g k tanh(k h), by Newton's method."""
    k = omega * omega / G
    for _ in range(50):
        f = G * k * math.tanh(k * h) - omega * omega
        df = G * math.tanh(k * h) + G * k * h / math.cosh(k * h) ** 2
        k -= f / df
    return k


def mode_peaks(folder):
    """Heights of the successive maxima of the first mode's amplitude (the level projected on cos(pi x/L)),
    each the vertex of the parabola through the sample at the maximum and its two neighbours."""
    with h5py.File(os.path.join(folder, "seiche_wse.h5"), "r") as f:
        v = f["Simulation/Water_Elevation/Values"][:].astype(np.float64)
    x = np.tile((np.arange(NI) + 0.5) * DX, NJ)
    c = np.cos(np.pi * x / LENGTH)
    a = v @ c / (c @ c)
    peaks = []
    for n in range(1, len(a) - 1):
        if a[n] > a[n - 1] and a[n] >= a[n + 1] and a[n] > 0.0:
            s = 0.5 * (a[n - 1] - a[n + 1]) / (a[n - 1] - 2.0 * a[n] + a[n + 1])
            peaks.append(a[n] - 0.25 * (a[n - 1] - a[n + 1]) * s)
    return peaks


k = wavenumber(2.0 * math.pi / T_WAVE, DEPTH)
worb = math.pi * H_WAVE / (T_WAVE * math.sinh(k * DEPTH))
r = CD * math.sqrt(WAVFRIC) * worb / DEPTH
period = 2.0 * LENGTH / math.sqrt(G * DEPTH)
expect = math.exp(-r * period / 2.0)
metric("wavelength 70.90 m, bottom orbital velocity 0.390 m/s", abs(2 * math.pi / k - 70.90) < 0.01 and
       abs(worb - 0.390) < 0.0005, f"({2 * math.pi / k:.2f} m, {worb:.4f} m/s, r {r:.3e} 1/s)")

# The output sees the constant waves: height, wavelength and orbital velocity at every cell and time, those
# of linear theory in each cell's depth at the start (the tilted level, 10 m +- 5 cm), kept for the run.
with h5py.File(os.path.join("waves_t1", "seiche_wave.h5"), "r") as f:
    out = {k: f["Simulation/" + k + "/Values"][:] for k in ("Wave_Height", "Wave_Length", "Wave_Bot_Orb_Vel")}
h0 = np.tile([DEPTH + level(i, AMP) for i in range(1, NI + 1)], NJ)
k0 = np.array([wavenumber(2.0 * math.pi / T_WAVE, h) for h in h0])
worb0 = math.pi * H_WAVE / (T_WAVE * np.sinh(k0 * h0))
metric("wave output: height 1 m, wavelength and orbital velocity of linear theory in the start depth at every "
       "cell and time",
       np.all(out["Wave_Height"] == np.float32(H_WAVE)) and np.allclose(out["Wave_Length"], 2 * math.pi / k0, rtol=2e-4)
       and np.allclose(out["Wave_Bot_Orb_Vel"], worb0, rtol=1e-3),
       f"({out['Wave_Length'].min():.3f} m, {out['Wave_Bot_Orb_Vel'].min():.4f} m/s)")

waves, still = mode_peaks("waves_t1"), mode_peaks("still")
ok = len(waves) >= 2 and len(still) >= 2
metric("two maxima in each run", ok, f"({len(waves)}, {len(still)})")
if ok:
    ratio = (waves[1] / waves[0]) / (still[1] / still[0])
    metric(f"decay per period against the frictionless run: exp(-r T/2) = {expect:.4f} within {TOL_RATIO}",
           abs(ratio - expect) <= TOL_RATIO, f"({ratio:.4f}; frictionless {still[1] / still[0]:.4f})")

metric("waves: 1 and 4 threads identical", casecheck.same_solution_bits("waves_t1", "waves_t4", "seiche_wse.h5") and
       casecheck.same_solution_bits("waves_t1", "waves_t4", "seiche_vel.h5"))

with h5py.File(os.path.join("rest", "seiche_vel.h5"), "r") as f:
    u = np.abs(f["Simulation/Current_Velocity/Values"][:])
with h5py.File(os.path.join("rest", "seiche_wse.h5"), "r") as f:
    eta = np.abs(f["Simulation/Water_Elevation/Values"][:])
metric(f"a basin at rest under constant waves stays at rest: |u| < {TOL_REST} m/s", u.max() < TOL_REST,
       f"(|u| {u.max():.1e} m/s, |eta| {eta.max():.1e} m)")

casecheck.finish()
