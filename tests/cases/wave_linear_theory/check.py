#!/usr/bin/python3
"""Checks a plane-beach wave run against linear theory. Usage: check.py KIND FOLDER

shoaling:   no refraction, friction or breaking: the energy flux E cg is conserved, H/H0 = sqrt(cg0/cg)
            (tending to Green's law h^-1/4 in shallow water); no breaking flag seaward of 1 m.
refraction: Snell's law sin(theta)/c = const for the direction, and H/H0 = sqrt(cg0 cos(theta0) /
            (cg cos(theta))) for the height (flux conservation between rays).
breaking:   the one-dimensional energy balance d(E cg)/dx = D/g with the Battjes-Janssen (1978) bore
            dissipation D = -(g/4) f Qb Hmax^2 (Qb from H_rms/Hmax, Hmax the model's depth-limited
            height), integrated here with small steps; the breaking index Hs/h never exceeds
            sqrt(2) Hmax/h.
The dispersion relation is solved here in double precision (g = 9.806 m/s^2, f = 0.1 Hz).
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import wavefile  # noqa: E402
from wavecase import wavenumber  # noqa: E402

G, F = 9.806, 0.1


def group_speed(h):
    k = wavenumber(F, h)
    return 2 * math.pi * F / k * 0.5 * (1 + 2 * k * h / math.sinh(2 * k * h))


def hmax(h):
    k = wavenumber(F, h)
    gamma = max(0.64, 0.76 * k * h + 0.29)
    return 0.88 / k * math.tanh(gamma * k * h / 0.88)


def bj78_heights(h0, hs0, slope, targets):
    """Hs at the target depths from the energy balance, Heun steps of 1 cm."""
    def rhs(flux, h):
        hs = 4 * math.sqrt(max(flux, 0.0) / group_speed(h))
        hm, hrms = hmax(h), hs / math.sqrt(2)
        qb = 1.0 if hrms >= hm else 15.7053 * math.exp(-2.754 / (hrms / hm) ** 1.342)
        return 0.0 if qb <= 0.02 else -2.4525 * F * qb * hm * hm / G
    dx, h, flux, out = 0.01, h0, hs0 * hs0 / 16 * group_speed(h0), {}
    while h > min(targets) - 0.5 * dx * slope:
        for t in targets:
            if abs(h - t) < 0.5 * dx * slope:
                out[t] = 4 * math.sqrt(flux / group_speed(h))
        k1 = rhs(flux, h)
        k2 = rhs(flux + dx * k1, h - dx * slope)
        flux += 0.5 * dx * (k1 + k2)
        h -= dx * slope
    return out


def compare(label, value, ref, tol, relative=True, unit="deg"):
    err = value / ref - 1 if relative else value - ref
    unit = "%" if relative else unit
    shown = 100 * err if relative else err
    limit = 100 * tol if relative else tol
    print(f"{label}: {value:.4f}, reference {ref:.4f}, error {shown:+.2f} {unit} (limit {limit:g})")
    return abs(err) <= tol


kind = sys.argv[1]
os.chdir(sys.argv[2])
ni, nj, (hgt, per, dirs) = wavefile.read_field("field.wav")
j = nj // 2
ok = all(abs(hgt[row][i] - hgt[j][i]) <= 0.001 for row in hgt for i in range(ni))  # uniform alongshore
if not ok:
    print("rows differ along the beach")

if kind in ("shoaling", "refraction"):
    h0 = hgt[j][0]
    ok = ok and abs(h0 - 0.2) < 0.0015
    depth_of = lambda i: 20.0 - 0.1 * (i - 1)  # noqa: E731
    column = {10.0: 101, 5.0: 151, 3.0: 171, 2.0: 181, 1.0: 191}
    if kind == "shoaling":
        # Measured: at most 0.75 % (1 m), with the 7.3 field's 0.15 % resolution.
        for depth, i in column.items():
            ref = math.sqrt(group_speed(20.0) / group_speed(depth))
            ok = compare(f"h = {depth:4.1f} m, H/H0", hgt[j][i - 1] / h0, ref, 0.012) and ok
        flags = wavefile.read_flags("break.wav")
        broken = sum(1 for row in flags for i in range(ni - 1) if flags[row][i] != 0)
        print(f"breaking flags seaward of 1 m: {broken}")
        ok = ok and broken == 0
    else:
        # Measured: directions 0.7 to 1.4 degrees above Snell's law (5-degree bins), heights up to 0.7 %.
        th0, k0 = math.radians(30.0), wavenumber(F, 20.0)
        ok = compare("h = 20.0 m, direction", dirs[j][0], 30.0, 0.05, False) and ok
        for depth, i in list(column.items())[:4]:
            th = math.asin(math.sin(th0) * wavenumber(F, depth) ** -1 * k0)
            ok = compare(f"h = {depth:4.1f} m, direction", dirs[j][i - 1], math.degrees(th), 1.5, False) and ok
            ref = math.sqrt(group_speed(20.0) * math.cos(th0) / (group_speed(depth) * math.cos(th)))
            ok = compare(f"h = {depth:4.1f} m, H/H0", hgt[j][i - 1] / h0, ref, 0.015) and ok
else:
    # 1:50 beach from 10 m, 10 m cells: depth 10 - 0.2 (i - 1).
    ok = ok and abs(hgt[j][0] - 2.0) < 0.0015
    ref = bj78_heights(10.0, 2.0, 0.2 / 10.0, [5.0, 3.0, 2.0, 1.0])
    # Measured: 0.0, -3.1, -5.4, -9.6 % (the column's breaking rate takes the height of the column before).
    for depth in (5.0, 3.0, 2.0, 1.0):
        i = round((10.0 - depth) / 0.2) + 1
        ok = compare(f"h = {depth:4.1f} m, Hs", hgt[j][i - 1], ref[depth], 0.10) and ok
    for depth in (2.0, 1.0):
        i = round((10.0 - depth) / 0.2) + 1
        print(f"h = {depth:4.1f} m, breaking index Hs/h: {hgt[j][i - 1] / depth:.3f}, "
              f"reference {ref[depth] / depth:.3f}")
    # The model caps a height once it passes 1.01 sqrt(2) Hmax; measured at most 1.006 (at 0.4 m depth).
    ratios = {10.0 - 0.2 * (i - 1): hgt[j][i - 1] / (math.sqrt(2) * hmax(10.0 - 0.2 * (i - 1)))
              for i in range(1, ni + 1) if 10.0 - 0.2 * (i - 1) >= 0.01}
    depth, worst = max(ratios.items(), key=lambda item: item[1])
    print(f"largest Hs / (sqrt(2) Hmax): {worst:.3f} at {depth:.1f} m")
    ok = ok and worst <= 1.01
sys.exit(0 if ok else 1)
