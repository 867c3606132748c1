"""The option table: one row a run. make_inputs.py writes a row's inputs, run.sh runs every row side by side
and check.py checks each against its basin's reference and the basin's default row (README.md).

A row is Row(name, basin, cards, ...):
  name     the row's folder and label; the first row of a basin, named as the basin, is its default;
  basin    the basin and grid it runs on (make_inputs.py: seiche, stretched, tel, tri, viscous, tide);
  cards    card lines added before END_PARAMETERS, or for a tide row the boundary it takes (make_inputs.py);
  summary  lines the run's console must hold whole (the summary's line of the option in force, a warning);
  default  the largest difference from the default row's water levels, as a share of the start amplitude
           (of the tide's amplitude on the tide basin); None for the default row itself;
  acts     True: the levels must differ from the default row's somewhere (the option changed the solution);
           False: they must be the default's bit for bit (the option only checks or reports);
  fails    for a row whose run must stop: lines its console must hold whole (the reference is then not
           checked, the files it writes are);
  threads  the tolerance between 1 and 4 threads as a share of the amplitude: 0 means identical bits,
           None that the row runs at 1 thread only (a row of each group runs at 4);
  decay    on a seiche basin, the row's own tolerance of the decay a period off the time scheme's (points
           of the amplitude) where the option damps by design; None takes the basin's.

To add a row: append a Row here (on an existing basin, or add the basin to make_inputs.py and its reference to
check.py); inputs a row needs are written by make_inputs.py from the row's cards."""
import sys
from collections import namedtuple

Row = namedtuple("Row", "name basin cards summary default acts fails threads decay")


def row(name, basin, cards=(), summary=(), default=None, acts=True, fails=(), threads=None, decay=None):
    return Row(name, basin, list(cards), list(summary), default, acts, list(fails), threads, decay)


def solver(word):
    return "    Matrix Solver:              " + word


def limiter(word):
    return "    Slope Limiter:              " + word


def derivative(word):
    return "    Spatial Derivative Scheme:  " + word


def advection(word):
    return "    Advection Scheme:           " + word


ROWS = [
    # The matrix solvers on the seiche of a uniform Cartesian grid (GMRES is the default). The Gauss-Seidel
    # sweeps split the cells among the threads, so their results may differ with the thread count.
    row("seiche", "seiche", summary=[solver("GMRES"), derivative("CBGG"), limiter("NONE")], threads=0.0),
    row("gauss_seidel", "seiche", ["MATRIX_SOLVER GAUSS-SEIDEL"], [solver("GAUSS-SEIDEL")], 2e-5, threads=5e-6),
    row("gauss_seidel_sor", "seiche", ["MATRIX_SOLVER GAUSS-SEIDEL-SOR"], [solver("GAUSS-SEIDEL-SOR")], 2e-5,
        threads=5e-6),
    row("bicgstab", "seiche", ["MATRIX_SOLVER BICGSTAB"], [solver("BICGSTAB")], 2e-5, threads=0.0),
    row("hybrid_solver", "seiche", ["MATRIX_SOLVER HYBRID"], [solver("HYBRID")], 2e-5, threads=5e-6),
    row("sip", "seiche", ["MATRIX_SOLVER SIP"], [solver("SIP")], 2e-5, threads=0.0),
    row("iccg", "seiche", ["MATRIX_SOLVER ICCG"], [solver("ICCG")], 2e-5, threads=0.0),
    row("iccgstab", "seiche", ["MATRIX_SOLVER ICCGSTAB"], [solver("ICCGSTAB")], 2e-5),
    # The slope limiters, on the same seiche: its smooth mode leaves them little to cut.
    row("minmod", "seiche", ["SLOPE_LIMITER MINMOD"], [limiter("MINMOD")], 5e-6, threads=0.0),
    row("van_leer", "seiche", ["SLOPE_LIMITER VAN_LEER"], [limiter("VAN_LEER")], 5e-6),
    row("van_albada", "seiche", ["SLOPE_LIMITER VAN_ALBADA"], [limiter("VAN_ALBADA")], 5e-6),
    row("muscl", "seiche", ["SLOPE_LIMITER MUSCL"], [limiter("MUSCL")], 5e-6),
    row("bj", "seiche", ["SLOPE_LIMITER BJ"], [limiter("BJ")], 5e-6, threads=0.0),
    row("bjv", "seiche", ["SLOPE_LIMITER BJV"], [limiter("BJV")], 5e-6),
    row("lcd", "seiche", ["SLOPE_LIMITER LCD"], [limiter("LCD")], 5e-6, threads=0.0),
    row("lcdv", "seiche", ["SLOPE_LIMITER LCDV"], [limiter("LCDV")], 5e-6),
    # Words a card does not take: an unknown solver or limiter warns and keeps the default; an unknown
    # gradient scheme stops the run, naming the card, the word and the line.
    row("solver_word", "seiche", ["MATRIX_SOLVER CG"],
        ["WARNING: MATRIX_SOLVER CG is not a solver, kept GMRES, line 14 of case.zfcards; the solvers: "
         "GAUSS-SEIDEL GAUSS-SEIDEL-SOR BICGSTAB GMRES HYBRID SIP ICCG ICCGSTAB", solver("GMRES")], 0.0, acts=False),
    row("limiter_word", "seiche", ["SLOPE_LIMITER SUPERBEE"], [limiter("NONE")], 0.0, acts=False),
    row("derivative_word", "seiche", ["SPATIAL_DERIVATIVE_METHOD cbgg"],
        fails=["ERROR: Invalid spatial derivative method or scheme",
               "  SPATIAL_DERIVATIVE_METHOD cbgg, line 14 of case.zfcards"]),
    # Debug mode checks and reports: the solution is the default's.
    row("debug_mode", "seiche", ["DEBUG_MODE ON"],
        ["WARNING: DEBUG_MODE ON: every iteration is checked and each fault found dumps its cell"], 0.0, acts=False,
        threads=0.0),
    # The debug dump: in debug mode a velocity above VELOCITY_MAX fails every step, halving cannot mend it,
    # and the run stops divergent with the dump of each failure in <case>_diag.h5.
    row("debug_dump", "seiche", ["DEBUG_MODE ON", "VELOCITY_MAX 0.005 m/s"], fails=["ERROR: Model is divergent"]),
    # The same failure with the adaptive step off ("VARIABLE_TIMESTEP OFF"): the first failed step stops the
    # run; the step is never reduced.
    row("fixed_step_stop", "seiche", ["DEBUG_MODE ON", "VELOCITY_MAX 0.005 m/s", "VARIABLE_TIMESTEP OFF"],
        fails=["ERROR: Model is divergent"]),
    # A solve that fails: a level of 1e15 m in one cell drives the Gauss-Seidel-SOR solution to infinity, debug
    # mode finds it not a number, dumps the cell and halves the step until the run stops divergent (an
    # over-relaxation factor of 2 or more, which would do the same, stops at its card).
    row("solve_dump", "spike", ["DEBUG_MODE ON", "MATRIX_SOLVER GAUSS-SEIDEL-SOR"],
        fails=["ERROR: Model is divergent", " isnan(phi(i))"]),
    # The gradient schemes on a grid whose widths grow from 150 m to 350 m along the basin: the
    # finite-difference and least-squares gradients differ from Green-Gauss's there.
    row("stretched", "stretched", summary=[derivative("CBGG")], threads=0.0),
    row("cbfd", "stretched", ["SPATIAL_DERIVATIVE_METHOD CBFD"], [derivative("CBFD")], 5e-6, threads=0.0),
    row("cbwlsfs", "stretched", ["SPATIAL_DERIVATIVE_METHOD CBWLSFS"], [derivative("CBWLSFS")], 5e-6, threads=0.0),
    row("cbwlsfs_p0", "stretched", ["SPATIAL_DERIVATIVE_METHOD CBWLSFS", "INVERSE_DISTANCE_POWER 0"],
        [derivative("CBWLSFS")], 5e-6),
    row("cbwlsfs_p2", "stretched", ["SPATIAL_DERIVATIVE_METHOD CBWLSFS", "INVERSE_DISTANCE_POWER 2"],
        [derivative("CBWLSFS")], 5e-6),
    # The gradient schemes and limiters at the joints of a telescoping grid (a refined middle), and the
    # five-point solvers, which do not take such a grid.
    row("tel", "tel", summary=[derivative("CBGGCR")], threads=0.0),
    row("tel_cbgg", "tel", ["SPATIAL_DERIVATIVE_METHOD CBGG"], [derivative("CBGG")], 5e-6),
    row("tel_cbwlsfs", "tel", ["SPATIAL_DERIVATIVE_METHOD CBWLSFS"], [derivative("CBWLSFS")], 5e-5, threads=0.0),
    row("tel_minmod", "tel", ["SLOPE_LIMITER MINMOD"], [limiter("MINMOD")], 5e-6),
    row("tel_bj", "tel", ["SLOPE_LIMITER BJ"], [limiter("BJ")], 5e-6, threads=0.0),
    row("tel_lcdv", "tel", ["SLOPE_LIMITER LCDV"], [limiter("LCDV")], 5e-6),
    # The momentum's HLPA and NVD corrections in their gradient forms, at the joint cells (and below at the
    # polygon cells of the triangles): the seiche's advection is slight, so they keep the mode.
    row("tel_hlpa", "tel", ["ADVECTION_SCHEME HLPA"], [advection("HLPA")], 1.5e-4),
    row("tel_gamma", "tel", ["ADVECTION_SCHEME GAMMA"], [advection("GAMMA")], 1.5e-4, threads=0.0),
    row("tel_sip", "tel", ["MATRIX_SOLVER SIP"], ["WARNING: Matrix solver SIP needs a Cartesian grid", solver("GMRES")],
        0.0, acts=False),
    row("tel_cbfd", "tel", ["SPATIAL_DERIVATIVE_METHOD CBFD"],
        fails=["ERROR: Cannot use CBFD scheme for Telescoping or Unstructured Grids",
               "  SPATIAL_DERIVATIVE_METHOD CBFD needs a Cartesian grid: choose CBGG, CBGGCR or CBWLSFS"]),
    # The gradient schemes and neighbour-bound limiters on the polygon cells of a skewed mesh of triangles.
    row("tri", "tri", summary=[derivative("CBGGCR")], threads=0.0),
    row("tri_cbgg", "tri", ["SPATIAL_DERIVATIVE_METHOD CBGG"], [derivative("CBGG")], 1e-3),
    row("tri_cbwlsfs", "tri", ["SPATIAL_DERIVATIVE_METHOD CBWLSFS"], [derivative("CBWLSFS")], 2e-3, threads=0.0),
    row("tri_bj", "tri", ["SLOPE_LIMITER BJ"], [limiter("BJ")], 1e-2, threads=0.0),
    row("tri_hlpa", "tri", ["ADVECTION_SCHEME HLPA"], [advection("HLPA")], 6e-5, threads=0.0),
    row("tri_gamma", "tri", ["ADVECTION_SCHEME GAMMA"], [advection("GAMMA")], 6e-5),
    # The face-by-face bounds leave no room for the mode's gradient in most triangles (README.md).
    row("tri_lcd", "tri", ["SLOPE_LIMITER LCD"], [limiter("LCD")], 6e-2, decay=2.0e-2),
    # The dump on a mesh with the ASCII super files: the ASCII debug files beside the ORVID dump.
    row("tri_debug_dump", "tri", ["DEBUG_MODE ON", "VELOCITY_MAX 0.005 m/s", "GLOBAL_SUPER_FILES ON"],
        fails=["ERROR: Model is divergent"]),
    # The ordered incomplete factors of the Krylov solvers, on the fewest cells that order them (16384, two
    # parts): GMRES and BiCGSTAB against SIP, whose incomplete factors keep the cells' order; the parts
    # follow from the grid alone, so 1 and 4 threads give the same bits.
    row("large", "large", summary=[solver("GMRES"), "  Active cells:                16384"], threads=0.0),
    row("large_bicgstab", "large", ["MATRIX_SOLVER BICGSTAB"], [solver("BICGSTAB")], 5e-7),
    row("large_sip", "large", ["MATRIX_SOLVER SIP"], [solver("SIP")], 5e-7),
    # The advection coefficient functions and the NVD correction act through the eddy viscosity: the
    # seiche with a constant 1 m^2/s (EXPONENTIAL is the default).
    row("viscous", "viscous", summary=[advection("EXPONENTIAL")], threads=0.0),
    row("upwind", "viscous", ["ADVECTION_SCHEME UPWIND"], [advection("UPWIND")], 1.5e-4),
    row("hybrid", "viscous", ["ADVECTION_SCHEME HYBRID"], [advection("HYBRID")], 1.5e-4, threads=0.0),
    row("powerlaw", "viscous", ["ADVECTION_SCHEME POWERLAW"], [advection("POWERLAW")], 1.5e-4),
    row("gamma", "viscous", ["ADVECTION_SCHEME GAMMA"], [advection("GAMMA")], 1.5e-4, threads=0.0),
    # The multiple water-level strings: the standing tide of a channel driven at its open end by one level
    # series per cell, alone or with one velocity series per cell, from an ORVID boundary-ID file (the
    # old-style cards) or from a time-series file (the boundary block); the default is a harmonic string.
    row("tide", "tide", ["harmonic"], threads=0.0),
    row("multi_h5", "tide", ["MULTI_HDRIVER_CELLSTRING"], default=5e-5),
    row("multi_vel_h5", "tide", ["MULTI_VDRIVER_CELLSTRING"], default=4e-3, threads=0.0),
    row("multi_tsd", "tide", ["WSE_DATA"], default=5e-5, threads=0.0),
    row("multi_vel_tsd", "tide", ["WSE_DATA", "VEL_DATA"], default=4e-3),
]

BASINS = sorted({r.basin for r in ROWS})


def by_name(name):
    return next(r for r in ROWS if r.name == name)


def default_of(r):
    return next(d for d in ROWS if d.basin == r.basin)


if __name__ == "__main__":
    # The row names, one a line, for run.sh: every row, or with "4" the rows that also run at 4 threads.
    four = sys.argv[1:] == ["4"]
    print("\n".join(r.name for r in ROWS if not four or r.threads is not None))
