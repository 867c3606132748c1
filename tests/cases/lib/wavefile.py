"""Reader of the wave model's result files: the header NI NJ dx, then per spectrum a time-stamp record
and blocks of NJ rows (J = NJ down to 1), each row NI fixed-width values, 16 to a line."""


def _rows(lines, pos, ni, nj, width):
    per_row = (ni + 15) // 16
    field = {}
    for j in range(nj, 0, -1):
        text = "".join(lines[pos:pos + per_row])
        pos += per_row
        assert len(text) == ni * width, f"row {j}: {len(text)} characters for {ni} fields of {width}"
        field[j] = [float(text[k * width:(k + 1) * width]) for k in range(ni)]
    return field, pos


def read_field(name, widths=(7, 5, 6)):
    """The first block of a wave field file: heights, periods, directions as dicts row -> list."""
    lines = open(name).read().split("\n")
    ni, nj = (int(v) for v in lines[0].split()[:2])
    pos = 2  # header, time stamp
    out = []
    for w in widths:
        field, pos = _rows(lines, pos, ni, nj, w)
        out.append(field)
    return ni, nj, out


def read_flags(name):
    lines = open(name).read().split("\n")
    ni, nj = (int(v) for v in lines[0].split()[:2])
    field, _ = _rows(lines, 2, ni, nj, 5)
    return field
