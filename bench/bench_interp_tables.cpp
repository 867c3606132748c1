// Set-up cost of the interpolation-table builders against source size: each builder at about 10^4, 10^5
// and 10^6 source cells with as many targets, a fifth of them outside the source, on one thread; the
// literal scan of the rules (tests/unit) timed beside it on a sample of the targets while that sample
// ends within a minute. Optional first argument: the largest size (default 1000000).
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "boundaries/bnd_def.h"
#include "flow/flow_def.h"
#include "flow/flow_state.h"
#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "interpolation/interp_lib_grids.h"
#include "interpolation/test_tables_grids.h"
#include "interpolation/test_tables_literal.h"
#include "test_grid.h"
#include "stacking/reset_all_blocks.h"
#include "utilities/thread_wait.h"
#include "utilities/zefrin_omp.h"

using namespace zefrin;
namespace il = zefrin::interp_lib;

namespace {

// Starts as stdout; main points it at a duplicate of that descriptor before stdout goes to
// /dev/null, so the table still reaches the caller's console or pipe.
FILE* report = stdout;

// Wall time of a single call on a monotonic clock. The work hands results back through what its
// lambda captures by reference.
double seconds_of(const std::function<void()>& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A lattice of about n points over the box [x0, x1] x [y0, y1] widened so that a fifth lie outside it
// (each side by (sqrt(1.25) - 1) / 2 of its length), in column-by-column order; spacing nudged off the
// source's so that few points coincide with it.
struct lattice {
  // Counts of target cells, not of edges: callers place target (i, j), counted from 0, at x0 + (i
  // + 0.5) dx, y0 + (j + 0.5) dy.
  int nx = 0, ny = 0;
  float x0 = 0, y0 = 0, dx = 0, dy = 0;
};
// grow is about 0.059, so each side becomes 1.118 times as long and the area 1.25 times as large;
// the original box then holds 1 / 1.25 = 80 % of the targets.
lattice lattice_over(double xa, double xb, double ya, double yb, long n) {
  const double grow = (std::sqrt(1.25) - 1.0) / 2.0;
  const double w = xb - xa, h = yb - ya;
  lattice l;
  const double xs = xa - grow * w, ys = ya - grow * h, ws = w * (1 + 2 * grow), hs = h * (1 + 2 * grow);
  // Taking the box's aspect ratio into nx keeps the spacing nearly equal both ways. ny follows
  // from the rounded nx, so the product stays near n: a square box with n = 100000 gives 316 x 316
  // = 99856. The minimum of 2 also keeps the divisions by nx and ny defined.
  l.nx = std::max(2, static_cast<int>(std::lround(std::sqrt(static_cast<double>(n) * ws / hs))));
  l.ny = std::max(2, static_cast<int>(std::lround(static_cast<double>(n) / l.nx)));
  // For a source 1000 m wide with 100 columns of targets the spacing is 11.18 m, against source
  // cells of 10 m.
  l.dx = static_cast<float>(ws / l.nx), l.dy = static_cast<float>(hs / l.ny);
  l.x0 = static_cast<float>(xs), l.y0 = static_cast<float>(ys);
  return l;
}

// One line of the table. cells and targets hold the counts actually built, which rounding moves
// off the requested size; the times are microseconds per target.
struct row {
  std::string builder;
  long cells = 0, targets = 0;
  // A negative us_scan means that no scan was timed, and print_row then writes dashes.
  double us_index = 0, us_scan = -1;
  long sample = 0;
};
// Kept beyond printing because main compares the sizes of each builder after the last one has run.
std::vector<row> rows;

void print_row(const row& r) {
  if (r.us_scan >= 0)
    std::fprintf(report, "  %-22s %9ld %9ld %12.3f %12.1f %8ld\n", r.builder.c_str(), r.cells, r.targets, r.us_index,
                 r.us_scan, r.sample);
  else
    std::fprintf(report, "  %-22s %9ld %9ld %12.3f %12s %8s\n", r.builder.c_str(), r.cells, r.targets, r.us_index,
                 "-", "-");
  // Shows each row as soon as it is measured; a stream that is not a terminal would otherwise hold
  // the rows back in its buffer during a long run.
  std::fflush(report);
}

// Times the scan on a sample of the first targets (scan_k(k) scans at least k and returns how many),
// unless the projected time exceeds a minute (judged from a first sample of 100).
template <class F>
void scan_sample(row& r, long targets, F&& scan_k) {
  // Needs at least one target: with none, done would be 0 and the time per target undefined.
  long k = std::min(targets, 100L);
  long done = 0;
  double t = seconds_of([&] { done = scan_k(k); });
  // Divides by done, not k, because the scans over a Cartesian target grid round k up to whole
  // columns.
  const double per = t / static_cast<double>(done);
  long want = std::min(targets, 2000L);
  // Cuts the sample to what fits in 60 s: at 0.1 s per target 2000 targets would take 200 s, so
  // 600 are taken. At 1 s per target the 60 that fit are fewer than the 100 already scanned, and
  // the first sample stands.
  if (per * static_cast<double>(want) > 60.0) want = static_cast<long>(60.0 / per);
  if (want > done) {
    // The larger sample starts again from the first target and its time replaces the first one, so
    // t and done always belong to the same call.
    k = want;
    t = seconds_of([&] { done = scan_k(k); });
  }
  r.us_scan = 1e6 * t / static_cast<double>(done);
  r.sample = done;
}

// ---- Sources ----------------------------------------------------------------------------------------

// The source grids come through the grid readers, by the test-grid builder.
void cart_source(int ni, int nj, float d) {
  // The grid lands in the global geo_def, which the benches read directly. A bench on this grid
  // therefore has to run before another source is loaded.
  reset_all_blocks();
  geo_default();
  test_grid_options o;
  // Each edge is a product and not a running sum, so rounding errors do not pile up over a
  // thousand columns.
  for (int i = 1; i <= ni; ++i) o.xedges.push_back(d * static_cast<float>(i));
  for (int j = 1; j <= nj; ++j) o.yedges.push_back(d * static_cast<float>(j));
  o.depth = [](int, int) { return 2.0; };
  test_load_cart(o, false);
}

void tel_source(long n, float d, const std::filesystem::path& dir) {
  reset_all_blocks();
  geo_default();
  // A coarse grid with its middle quarter (by area) refined: about 1.75 cells per coarse cell.
  const int side = std::max(4, static_cast<int>(std::lround(std::sqrt(static_cast<double>(n) / 1.75))));
  // Half the columns and half the rows are refined. For n = 10000 side is 76, a = 20 and b = 57:
  // 38 x 38 = 1444 coarse cells become four each, which gives 5776 + 3 x 1444 = 10108 cells.
  const int a = side / 4 + 1, b = side - side / 4;
  test_load_tel(dir, test_tel_grid_text(side, side, d, a, b, a, b), false);
}

void mesh_source(long n, float d, const std::filesystem::path& dir) {
  reset_all_blocks();
  geo_default();
  // The factor 0.75 counts on about 4/3 cells per square of the lattice: n = 10000 gives side 87,
  // 7569 squares and about 10092 cells.
  const int side = std::max(3, static_cast<int>(std::lround(std::sqrt(0.75 * static_cast<double>(n)))));
  test_load_2dm(dir, test_mixed_mesh_text(side, side, d, 400000.0f, 300000.0f));
}

// Outer box of the cells 1 to ncells; the entries from there to ncellsD are left out. It starts
// inverted, so the first cell sets all four sides.
void box_of_cells(double& xa, double& xb, double& ya, double& yb) {
  const geo_def_t& g = geo_def;
  xa = ya = 1e300, xb = yb = -1e300;
  for (int m = 1; m <= g.ncells; ++m) {
    // Where the grid carries no cell sizes, or a size is not positive, the half width is 0 and the
    // box passes through the centre.
    const double hx = g.dx.allocated() && g.dx(m) > 0 ? 0.5 * g.dx(m) : 0.0, hy = g.dy.allocated() && g.dy(m) > 0 ? 0.5 * g.dy(m) : 0.0;
    xa = std::min(xa, g.x(m) - hx), xb = std::max(xb, g.x(m) + hx);
    ya = std::min(ya, g.y(m) - hy), yb = std::max(yb, g.y(m) + hy);
  }
}

// ---- One builder at one size ---------------------------------------------------------------------------

void bench_tel2cart(const char* name, long cells) {
  // Serves the Cartesian and the telescoping source alike: it takes whichever grid geo_def holds,
  // and name only labels the row.
  const geo_def_t& g = geo_def;
  double xa, xb, ya, yb;
  box_of_cells(xa, xb, ya, yb);
  const lattice l = lattice_over(xa, xb, ya, yb, cells);
  array1<float> dxw("dxw"), dyw("dyw");
  // The centres are measured from the target grid's own corner; the corner l.x0, l.y0 is passed to
  // the builder separately.
  const array1<float> xw = test_centres(test_uniform(l.nx, l.dx), dxw), yw = test_centres(test_uniform(l.ny, l.dy), dyw);
  array3<int> ix("ix");
  array3<float> wt("wt");
  // Allocated ahead of the timed call, so the index time covers the builder alone.
  ix.allocate(5, l.nx, l.ny), wt.allocate(4, l.nx, l.ny);
  // Left unallocated, to go with the count of 0 boundary strings passed just before it.
  array1<bndstr_type> nobnd("bndstr");
  row r{name, g.ncells, static_cast<long>(l.nx) * l.ny};
  const double t = seconds_of([&] {
    il::interp_coef_tel2cart(g.ncells, g.ncellsD, g.nmaxfaces, 0.0f, 0.0f, 0.0f, g.x, g.y, g.dx, g.dy, g.cell2cell,
                             g.facedir, g.ncface, l.nx, l.ny, l.x0, l.y0, 0.0f, xw, yw, 50.0f, 0, nobnd, ix, wt);
  });
  r.us_index = 1e6 * t / static_cast<double>(r.targets);
  // Points at the same global arrays the builder has just used, so both methods work on identical
  // input; valid only while geo_def keeps this grid.
  const test_literal::test_cells src{g.ncells, g.ncellsD, g.nmaxfaces, 0, 0, 0, &g.x, &g.y, &g.dx, &g.dy,
                                     &g.cell2cell, &g.facedir, &g.ncface};
  scan_sample(r, r.targets, [&](long k) {
    // Rounds up to whole columns: k = 2000 with ny = 316 gives 7 columns and 2212 targets. As k
    // never exceeds the number of targets, cols stays within l.nx.
    const int cols = static_cast<int>((k + l.ny - 1) / l.ny);
    array3<int> si("si");
    array3<float> sw("sw");
    // Tables of the sample's own size, leaving the builder's ix and wt untouched. Their allocation
    // counts in the scan's time.
    si.allocate(5, cols, l.ny), sw.allocate(4, cols, l.ny);
    test_literal::test_tel2cart(src, cols, l.ny, l.x0, l.y0, 0.0f, xw, yw, 50.0f, {}, si, sw);
    return static_cast<long>(cols) * l.ny;
  });
  print_row(r);
  rows.push_back(r);
}

// Uses the grid in geo_def, like bench_tel2cart, but hands the targets over as a plain list of
// points.
void bench_tel2pts(long cells) {
  const geo_def_t& g = geo_def;
  double xa, xb, ya, yb;
  box_of_cells(xa, xb, ya, yb);
  const lattice l = lattice_over(xa, xb, ya, yb, cells);
  const int n = l.nx * l.ny;
  array1<float> px("px"), py("py");
  px.allocate(n), py.allocate(n);
  std::vector<float> xl, yl;
  // k counts from 0 while the arrays count from 1, hence k + 1. The vectors repeat the same
  // coordinates in the form the literal scan takes.
  for (int i = 0, k = 0; i < l.nx; ++i)
    for (int j = 0; j < l.ny; ++j, ++k) {
      px(k + 1) = l.x0 + (static_cast<float>(i) + 0.5f) * l.dx, py(k + 1) = l.y0 + (static_cast<float>(j) + 0.5f) * l.dy;
      xl.push_back(px(k + 1)), yl.push_back(py(k + 1));
    }
  array2<int> ix("ix");
  array2<float> wt("wt");
  ix.allocate(5, n), wt.allocate(4, n);
  row r{"TEL2PTS (telescoping)", g.ncells, n};
  r.us_index = 1e6 * seconds_of([&] {
    il::interp_coef_tel2pts(g.ncells, g.ncellsD, g.nmaxfaces, 0.0f, 0.0f, 0.0f, g.x, g.y, g.dx, g.dy, g.cell2cell,
                            g.facedir, g.ncface, n, px, py, 50.0f, ix, wt);
  }) / n;
  const test_literal::test_cells src{g.ncells, g.ncellsD, g.nmaxfaces, 0, 0, 0, &g.x, &g.y, &g.dx, &g.dy,
                                     &g.cell2cell, &g.facedir, &g.ncface};
  scan_sample(r, n, [&](long k) {
    array2<int> si("si");
    array2<float> sw("sw");
    si.allocate(5, k), sw.allocate(4, k);
    // Gets the full lists along with the count k, where the other point scans get lists cut to k.
    test_literal::test_tel_points(src, static_cast<int>(k), xl, yl, 50.0f, false, si, sw);
    return k;
  });
  print_row(r);
  rows.push_back(r);
}

// Builds its own source and leaves geo_def alone, so it can run after any other bench. points
// selects which of two builders is timed on the same source and targets.
void bench_cart2tel(long cells, bool points) {
  // The wave grid is the source: about `cells` cells of 10 m; the flow grid of targets covers it and more.
  const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(cells))));
  array1<float> dxw("dxw"), dyw("dyw");
  const array1<float> xw = test_centres(test_uniform(side, 10.0f), dxw), yw = test_centres(test_uniform(side, 10.0f), dyw);
  // The box has to match the source laid out above: side cells of 10 m from the origin.
  const lattice l = lattice_over(0.0, 10.0 * side, 0.0, 10.0 * side, cells);
  const int n = l.nx * l.ny;
  array1<float> x("x"), y("y");
  x.allocate(n), y.allocate(n);
  std::vector<float> xc, yc;
  for (int i = 0, k = 1; i < l.nx; ++i)
    for (int j = 0; j < l.ny; ++j, ++k) {
      x(k) = l.x0 + (static_cast<float>(i) + 0.5f) * l.dx, y(k) = l.y0 + (static_cast<float>(j) + 0.5f) * l.dy;
      xc.push_back(x(k)), yc.push_back(y(k));
    }
  array2<int> ix("ix");
  array2<float> wt("wt");
  ix.allocate(2, n), wt.allocate(4, n);
  row r{points ? "CART2PTS" : "CART2TEL", static_cast<long>(side) * side, n};
  r.us_index = 1e6 * seconds_of([&] {
    if (points)
      il::interp_coef_cart2pts(side, side, 0.0f, 0.0f, 0.0f, xw, yw, dxw, dyw, n, n, x, y, 50.0f, ix, wt);
    else
      il::interp_coef_cart2tel(side, side, 0.0f, 0.0f, 0.0f, xw, yw, dxw, dyw, n, n, 0.0f, 0.0f, 0.0f, x, y, 50.0f, ix, wt);
  }) / n;
  scan_sample(r, n, [&](long k) {
    array2<int> si("si");
    array2<float> sw("sw");
    si.allocate(2, k), sw.allocate(4, k);
    // The scan is given no count, so the lists themselves are cut to the first k targets.
    const std::vector<float> xs(xc.begin(), xc.begin() + k), ys(yc.begin(), yc.begin() + k);
    test_literal::test_wave_points(side, side, xw, yw, dxw, dyw, xs, ys, 50.0f, points, si, sw);
    return k;
  });
  print_row(r);
  rows.push_back(r);
}

void bench_tri2pts(long cells) {
  test_trimesh t;
  // Two triangles per square: 10000 cells give side 71 and 2 x 71 x 71 = 10082 triangles.
  const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(cells) / 2.0)));
  test_make_trimesh(t, side, side, 10.0f, 1000.0f, 2000.0f);
  // Repeats the mesh's offset (1000, 2000) and 10 m spacing; changing one without the other would
  // shift the share of targets that lie outside.
  const lattice l = lattice_over(1000.0, 1000.0 + 10.0 * side, 2000.0, 2000.0 + 10.0 * side, t.ne);
  const int n = l.nx * l.ny;
  array1<float> px("px"), py("py");
  px.allocate(n), py.allocate(n);
  std::vector<float> xs, ys;
  for (int i = 0, k = 1; i < l.nx; ++i)
    for (int j = 0; j < l.ny; ++j, ++k) {
      px(k) = l.x0 + (static_cast<float>(i) + 0.5f) * l.dx, py(k) = l.y0 + (static_cast<float>(j) + 0.5f) * l.dy;
      xs.push_back(px(k)), ys.push_back(py(k));
    }
  array2<int> ix("ix");
  array2<float> wt("wt");
  ix.allocate(4, n), wt.allocate(3, n);
  row r{"TRI2PTS", t.ne, n};
  r.us_index = 1e6 * seconds_of([&] { il::interp_coef_tri2pts(t.ne, t.np, t.x, t.y, t.conn, n, px, py, 50.0f, ix, wt); }) / n;
  scan_sample(r, n, [&](long k) {
    array2<int> si("si");
    array2<float> sw("sw");
    si.allocate(4, k), sw.allocate(3, k);
    const std::vector<float> a(xs.begin(), xs.begin() + k), b(ys.begin(), ys.begin() + k);
    test_literal::test_tri_points(t.ne, t.np, t.x, t.y, t.conn, a, b, 50.0f, static_cast<int>(k), si, sw);
    return k;
  });
  print_row(r);
  rows.push_back(r);
}

void bench_poly2cart(long cells) {
  const geo_def_t& g = geo_def;
  double xa = 1e300, xb = -1e300, ya = 1e300, yb = -1e300;
  // Taken from the nodes, which reach the mesh's outline; a box through the cell centres would
  // stop short of it.
  for (int k = 1; k <= g.nnodes; ++k)
    xa = std::min<double>(xa, g.xnode(k)), xb = std::max<double>(xb, g.xnode(k)), ya = std::min<double>(ya, g.ynode(k)),
    yb = std::max<double>(yb, g.ynode(k));
  const lattice l = lattice_over(xa, xb, ya, yb, cells);
  array1<float> dxw("dxw"), dyw("dyw");
  const array1<float> xw = test_centres(test_uniform(l.nx, l.dx), dxw), yw = test_centres(test_uniform(l.ny, l.dy), dyw);
  // The largest number of cells meeting at a node sizes both tables; ix has one more entry per
  // target than wt, at index 0.
  const int nm = g.nmaxnodecells;
  array3<int> ix("ix");
  array3<float> wt("wt");
  ix.allocate(bounds(0, nm), l.nx, l.ny), wt.allocate(nm, l.nx, l.ny);
  row r{"POLY2CART (mixed mesh)", g.ncells, static_cast<long>(l.nx) * l.ny};
  r.us_index = 1e6 * seconds_of([&] {
    il::interp_coef_poly2cart(g.ncells, g.ncellsD, g.nmaxfaces, g.x, g.y, g.ncface, g.cell2cell, g.nnodes, nm, g.nncell,
                              g.node2cell, l.nx, l.ny, l.x0, l.y0, 0.0f, xw, yw, 50.0f, ix, wt);
  }) / static_cast<double>(r.targets);
  scan_sample(r, r.targets, [&](long k) {
    const int cols = static_cast<int>((k + l.ny - 1) / l.ny);
    array3<int> si("si");
    array3<float> sw("sw");
    array2<int> methods("methods");
    si.allocate(bounds(0, nm), cols, l.ny), sw.allocate(nm, cols, l.ny), methods.allocate(cols, l.ny);
    // The scan takes a length as well, a tenth of the side of a square with the smallest cell's
    // area: 1 m if that area is 100 m^2. methods is filled but not reported.
    test_literal::test_poly2cart(g.ncells, g.x, g.y, g.ncface, g.cell2cell, g.nnodes, nm, g.nncell, g.node2cell, cols,
                                 l.ny, l.x0, l.y0, 0.0f, xw, yw, 50.0f, 0.1f * std::sqrt(g.areamin), si, sw, methods);
    return static_cast<long>(cols) * l.ny;
  });
  print_row(r);
  rows.push_back(r);
}

void bench_curv2pts(long cells) {
  // side counts grid points, one more than cells: 10000 cells give 101 points and 100 x 100 cells,
  // hence the (side - 1) squared below.
  const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(cells)))) + 1;
  array2<float> xg("xg"), yg("yg");
  test_make_curv(side, side, 10.0f, xg, yg, 5000.0f, 7000.0f);
  double xa = 1e300, xb = -1e300, ya = 1e300, yb = -1e300;
  for (int i = 1; i <= side; ++i)
    for (int j = 1; j <= side; ++j)
      xa = std::min<double>(xa, xg(i, j)), xb = std::max<double>(xb, xg(i, j)), ya = std::min<double>(ya, yg(i, j)),
      yb = std::max<double>(yb, yg(i, j));
  // Targets row by row, as a model grid's cells come: the window follows them.
  const lattice l = lattice_over(xa, xb, ya, yb, static_cast<long>(side - 1) * (side - 1));
  const int n = l.nx * l.ny;
  array1<float> px("px"), py("py");
  px.allocate(n), py.allocate(n);
  std::vector<float> xs, ys;
  // j is the outer loop here, so the sample of the scan consists of the first rows, not the first
  // columns.
  for (int j = 0, k = 1; j < l.ny; ++j)
    for (int i = 0; i < l.nx; ++i, ++k) {
      px(k) = l.x0 + (static_cast<float>(i) + 0.5f) * l.dx, py(k) = l.y0 + (static_cast<float>(j) + 0.5f) * l.dy;
      xs.push_back(px(k)), ys.push_back(py(k));
    }
  array2<int> ix("ix");
  array2<float> wt("wt");
  ix.allocate(2, n), wt.allocate(4, n);
  row r{"CURV2PTS", static_cast<long>(side - 1) * (side - 1), n};
  r.us_index = 1e6 * seconds_of([&] { il::interp_coef_curv2pts(side, side, xg, yg, n, n, px, py, ix, wt); }) / n;
  scan_sample(r, n, [&](long k) {
    array2<int> si("si");
    array2<float> sw("sw");
    si.allocate(2, k), sw.allocate(4, k);
    // Takes the scan's messages, which the benchmark does not print.
    std::vector<std::string> notes;
    const std::vector<float> a(xs.begin(), xs.begin() + k), b(ys.begin(), ys.begin() + k);
    test_literal::test_curv(side, side, xg, yg, a, b, false, si, sw, notes);
    return k;
  });
  print_row(r);
  rows.push_back(r);
}

// Distance to the nearest dry cell on a Cartesian grid with a dry band along the west fifth and scattered
// dry cells: the call of every wet/dry change under the mixing-length model.
void bench_distance2wall(long cells) {
  // Targets are the source cells themselves, so this bench needs no lattice and loads its own
  // grid.
  const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(cells))));
  cart_source(side, side, 10.0f);
  geo_init_cart();
  const geo_def_t& g = geo_def;
  flow_def.iwet.allocate(g.ncellsD);
  flow_def.diswall.allocate(g.ncellsD);
  // The grid is 10 x side metres wide, so x below 2 x side is its western fifth (200 of 1000 m for
  // side 100). The condition groups as (band or every 97th cell) ? 0 : 1, with 0 for dry.
  for (int m = 1; m <= g.ncellsD; ++m) flow_def.iwet(m) = (g.x(m) < 2.0f * static_cast<float>(side)) || m % 97 == 0 ? 0 : 1;
  row r{"DISTANCE2WALL", g.ncells, g.ncells};
  r.us_index = 1e6 * seconds_of([&] { distance2wall(flow_def.diswall); }) / static_cast<double>(g.ncells);
  scan_sample(r, g.ncells, [&](long k) {
    // Writing to a volatile keeps the compiler from dropping the loops, whose distances nobody
    // reads.
    volatile float sink = 0.0f;
    for (int i = 1; i <= k; ++i) {
      float d = 1e30f;
      for (int j = 1; j <= g.ncellsD; ++j) {
        // Only dry cells count, and a dry cell skips itself, so its own distance is to the next
        // dry one.
        if (flow_def.iwet(j) != 0 || j == i) continue;
        const float dx = g.x(i) - g.x(j), dy = g.y(i) - g.y(j);
        // Takes off half the side of a square with the dry cell's area: a 10 m cell whose centre
        // is 30 m away lies at 25 m.
        d = std::min(d, std::sqrt(dx * dx + dy * dy) - 0.5f * std::sqrt(g.areap(j)));
      }
      sink = sink + d;
    }
    return k;
  });
  print_row(r);
  rows.push_back(r);
}

}  // namespace

int main(int argc, char** argv) {
  take_thread_wait_setting(argv);
  // Text that is not a number reads as 0; any value below 10000 runs no size and prints the
  // headings only.
  const long largest = argc > 1 ? std::atol(argv[1]) : 1000000L;
  // An optional second argument keeps only the builders whose name contains it.
  const std::string only = argc > 2 ? argv[2] : "";
  // Case counts, and the match is against the names passed below, not the printed labels:
  // "TEL2CART" keeps both of its variants, while "telescoping" keeps only TEL2CART, since the
  // other builder is asked for as plain "TEL2PTS".
  auto wanted = [&](const char* name) { return only.empty() || std::string(name).find(only) != std::string::npos; };
  // Progress lines and warnings of the builders go to the console: keep the report apart from them.
  report = fdopen(dup(STDOUT_FILENO), "w");
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
  // The process id keeps runs side by side from overwriting each other's grid files.
  const auto dir = std::filesystem::temp_directory_path() / ("zefrin_bench_tables_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  // The literal scans are plain serial loops or calls timed beside the builders, and one thread
  // keeps the times per target comparable.
  set_thread_count(1);

  std::fprintf(report, "Interpolation-table builders, one thread: microseconds per target through the bucket index\n");
  std::fprintf(report, "and for the literal scan of every source item (timed on the first `sample` targets).\n\n");
  std::fprintf(report, "  %-22s %9s %9s %12s %12s %8s\n", "builder", "cells", "targets", "index us/t", "scan us/t", "sample");
  // Sizes grow tenfold, so a limit of 50000 runs only 10000.
  for (long n = 10000; n <= largest; n *= 10) {
    const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(n))));
    if (wanted("TEL2CART (Cartesian)")) {
      cart_source(side, side, 10.0f);
      bench_tel2cart("TEL2CART (Cartesian)", n);
    }
    // Both benches read the same grid, so it is built once if either is wanted.
    if (wanted("TEL2CART (telescoping)") || wanted("TEL2PTS")) {
      tel_source(n, 20.0f, dir);
      if (wanted("TEL2CART (telescoping)")) bench_tel2cart("TEL2CART (telescoping)", n);
      if (wanted("TEL2PTS")) bench_tel2pts(n);
    }
    if (wanted("CART2TEL")) bench_cart2tel(n, false);
    if (wanted("CART2PTS")) bench_cart2tel(n, true);
    if (wanted("TRI2PTS")) bench_tri2pts(n);
    if (wanted("CURV2PTS")) bench_curv2pts(n);
    if (wanted("POLY2CART")) {
      // Has to come right before its bench, which reads the mesh from geo_def.
      mesh_source(n, 10.0f, dir);
      bench_poly2cart(n);
    }
    if (wanted("DISTANCE2WALL")) bench_distance2wall(n);
  }
  // Growth of the cost per target from the smallest to the largest size, per builder.
  std::fprintf(report, "\n  %-22s %24s\n", "builder", "us/target largest/smallest");
  // The smallest size is recognised by a threshold, since its real count is only near 10000 (10108
  // for the telescoping grid).
  for (const row& small : rows) {
    if (small.cells > 20000) continue;
    const row* big = nullptr;
    for (const row& r : rows)
      if (r.builder == small.builder && (big == nullptr || r.cells > big->cells)) big = &r;
    // Skips a builder that ran at one size only, where big is the same row. A ratio near 1 means
    // the cost per target does not grow with the source; a full scan's would grow about 100 times
    // from 10^4 to 10^6 cells.
    if (big != nullptr && big != &small) std::fprintf(report, "  %-22s %24.2f\n", small.builder.c_str(), big->us_index / small.us_index);
  }
  // Steps out of the run's folder before deleting it, so the process is not left in a directory
  // that no longer exists.
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(dir);
  return 0;
}
