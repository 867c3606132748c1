"""The uniform sediment channels of the sediment cases: a straight Cartesian channel with a river string at
its west end and a mouth string at its east end, steady series, and the control file's flow part."""

# Uniform flow of 1 m/s over 5 m with a drag coefficient of 0.003 needs this bed slope: Cd U^2 / (g h).
SLOPE, DEPTH, SPEED = 6.116e-5, 5.0, 1.0


def e(v):
    return f"{v:16.8E}"


def write_channel(ni, nj, dx, bed):
    """channel.cart (ni x nj cells of dx, bed(x) the bed elevation in m at cell centre x), channel.bid
    (string 1 the west column, 2 the east column), river.xys (the uniform flow's discharge) and mouth.xys
    (level 0)."""
    lines = ["GRID_TYPE                REGULAR", "GRID_VERSION              1.0", "GRID_MODIFICATION_NUMBER       0",
             "GRID_ANGLE           " + e(0.0) + " 'deg'", "GRID_ORIGIN_X        " + e(0.0) + " 'm'",
             "GRID_ORIGIN_Y        " + e(0.0) + " 'm'", f"GRID_NUMBER_CELLS_X  {ni:6d}", f"GRID_NUMBER_CELLS_Y  {nj:6d}",
             "GRID_RESOLUTION_X    " + e(dx) + " m", "GRID_RESOLUTION_Y    " + e(dx) + " m", "GRID_DEPTHS_BEGIN"]
    lines += [e(-bed((i + 0.5) * dx)) for j in range(nj) for i in range(ni)]
    lines += ["GRID_DEPTHS_END", "GRID_ACTIVITY_BEGIN"] + [f"{1:5d}"] * (ni * nj) + ["GRID_ACTIVITY_END"]
    with open("channel.cart", "w") as f:
        f.write("\n".join(lines) + "\n")
    with open("channel.bid", "w") as f:
        f.write("2\n")
        for cells in ([1 + j * ni for j in range(nj)], [ni + j * ni for j in range(nj)]):
            f.write(f"{len(cells)} !# of cells\n" + " ".join(str(c) for c in cells) + "\n")
    q = SPEED * DEPTH * nj * dx
    with open("river.xys", "w") as f:
        f.write(f"XY 1 2 river\n0.00 {q:.4f}\n100.00 {q:.4f}\n")
    with open("mouth.xys", "w") as f:
        f.write("XY 2 2 mouth\n0.00 0.0\n100.00 0.0\n")


def flow_cards(timestep, duration, ramp):
    """The control file's grid, time, friction and boundary cards of the channel."""
    return f"""GRID_FILE                    "channel.cart"
HYDRO_TIMESTEP               {timestep} sec
DURATION_RUN                 {duration} hrs
DURATION_RAMP                {ramp} hrs
BOTTOM_FRICTION_COEF_CONSTANT 0.003
USE_WALL_FRICTION_TERMS      OFF
BOUNDARY_BEGIN
  CELLSTRING                 "channel.bid" 1
  FLUX_BEGIN
    FLUX_CURVE               "river.xys"
    FLUX_UNITS               m^3/s/boundary
  FLUX_END
BOUNDARY_END
BOUNDARY_BEGIN
  CELLSTRING                 "channel.bid" 2
  WSE_BEGIN
    WSE_CURVE                "mouth.xys"
  WSE_END
BOUNDARY_END
"""
