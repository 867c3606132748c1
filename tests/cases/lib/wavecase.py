"""Writer of the wave model's input files for the verification cases: the simulation file, the options
file (one "value !tag" a line), a depth file and a spectrum file of one record. Every case keeps its own
numbers and formats; this only holds the layouts. Also the linear wavenumber the checks compare with."""
import math

NDIR = 35
DTHETA = math.pi / 36  # bin k points at k DTHETA - 90 degrees
G = 9.806


def write_sim(stem, cards=(), origin="0.0 0.0 0.0", spec=None):
    """<stem>.sim: origin and azimuth, the options, depth and spectrum files of <stem>, the wave field
    file "field.wav", then further card lines as they stand (e.g. "RADS  rads.dat")."""
    lines = [f"ZEFRIN    {origin}", f"OPTS  {stem}.opt", f"DEP   {stem}.dep",
             f"SPEC  {spec or stem + '.spc'}", "WAVE  field.wav", *cards]
    with open(f"{stem}.sim", "w") as f:
        f.write("\n".join(lines) + "\n")


def write_options(name, **options):
    """One "value !tag" line per keyword, in the order given. A (value, lines) pair writes the lines
    after its own one, such as the cells after a count ("1 !kout" then "1 4")."""
    with open(name, "w") as f:
        for tag, value in options.items():
            value, after = value if isinstance(value, tuple) else (value, [])
            f.write(f"{value} !{tag}\n" + "".join(f"{line}\n" for line in after))


def write_depth(name, ni, nj, dx, depth, fmt):
    """Header "NI NJ dx dx", then rows J = NJ down to 1 of depth(i, j) in the format fmt."""
    with open(name, "w") as f:
        f.write(f"{ni} {nj} {dx} {dx}\n")
        for j in range(nj, 0, -1):
            f.write(" ".join(f"{depth(i, j):{fmt}}" for i in range(1, ni + 1)) + "\n")


def write_spectrum(name, freqs, rows, peak, level=0.0, ffmt=".3f"):
    """One record (index 1, no wind) of densities rows[frequency][bin]; zeros are written "0"."""
    with open(name, "w") as f:
        f.write(f"{len(freqs)} {len(rows[0])}\n" + " ".join(f"{v:{ffmt}}" for v in freqs) + "\n")
        f.write(f"1 0.0 0.0 {peak} {level}\n")
        for row in rows:
            f.write(" ".join(f"{v:.6e}" if v != 0 else "0" for v in row) + "\n")


def one_bin(freqs, peak, hs, direction=0.0, dfreq=0.01):
    """All the energy (Hs/4)^2 at the frequency peak (one of freqs) in the bin of direction (degrees)."""
    bin_k = round((math.radians(direction) + math.pi / 2) / DTHETA)
    density = (hs / 4) ** 2 / (dfreq * DTHETA)
    return [[density if (v == peak and k == bin_k) else 0.0 for k in range(1, NDIR + 1)] for v in freqs]


def jonswap(freqs, hs, fp, gamma, s, direction=0.0):
    """A JONSWAP spectrum spread as cos^2s about direction (degrees), scaled so that its m0 on the
    model's bins (frequency widths from the neighbours' midpoints) is (Hs/4)^2."""
    def shape(f):
        sigma = 0.07 if f <= fp else 0.09
        r = math.exp(-((f - fp) ** 2) / (2 * sigma * sigma * fp * fp))
        return G * G * (2 * math.pi) ** -4 * f ** -5 * math.exp(-1.25 * (fp / f) ** 4) * gamma ** r

    def spread(k):
        a = k * DTHETA - math.pi / 2 - math.radians(direction)
        return math.cos(a / 2) ** (2 * s) if abs(a) < math.pi else 0.0

    d = [0.5 * (freqs[k + 1] - freqs[k - 1]) for k in range(1, len(freqs) - 1)]
    widths = [d[0]] + d + [d[-1]]
    raw = [[shape(f) * spread(k) for k in range(1, NDIR + 1)] for f in freqs]
    c = (hs / 4) ** 2 / (sum(sum(row) * w for row, w in zip(raw, widths)) * DTHETA)
    return [[c * v for v in row] for row in raw]


def wavenumber(f, h):
    """The linear dispersion relation (2 pi f)^2 = g k tanh(k h) solved for k by bisection: the reference
    the checks compare with."""
    w, lo, hi = 2 * math.pi * f, 1e-8, 50.0
    for _ in range(200):
        m = 0.5 * (lo + hi)
        lo, hi = (m, hi) if w * w > G * m * math.tanh(m * h) else (lo, m)
    return 0.5 * (lo + hi)
