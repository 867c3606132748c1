// Interpolation tables reproduce the fields they must (a linear field everywhere a rule interpolates, a
// bilinear one on rectangles, a constant through polygon weights), and the appliers follow their wet,
// default and extrapolation rules.
#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "interpolation/interp_lib_grids.h"
#include "interpolation/test_interp_fixture.h"
#include "interpolation/test_tables_grids.h"
#include "test_close.h"
#include "utilities/run_stopped.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {
namespace {

using interp_lib::interp_coef_tel2cart;

// The linear field of the checks, in the projection.
double test_phi(double X, double Y) { return 1.0 + 0.01 * X - 0.02 * Y; }

// Two placements used by the checks: a flow grid turned by geo_def.gridangle and wave grids turned
// by their az. Both helpers carry local coordinates into the shared projection, so a field defined
// there can be sampled on one grid and checked on the other.
class test_tables : public test_interp {
 protected:
  // Telescoping grid with joints, placed by the card angle 30 degrees at (300, 50).
  void test_flow_grid() {
    test_load_tel(dir_, test_tel_grid_text(8, 6, 20.0f, 3, 5, 2, 4), false);
    // Set after the load and before a call to test_global, which reads the three values from
    // geo_def. The card angle 30 is stored as 360 - 30 = 330.
    geo_def.xorigin = 300.0f, geo_def.yorigin = 50.0f, geo_def.gridangle = 330.0f;
  }
  // Projection coordinates of cell m of the flow grid, in 8 bytes.
  static void test_global(int m, double& X, double& Y) {
    const geo_def_t& g = geo_def;
    // Rotation by gridangle, then a shift by the origin. With origin (300, 50) and 330 degrees,
    // local (10, 0) becomes X = 300 + 10 * 0.866 = 308.66 and Y = 50 - 10 * 0.5 = 45.
    const double th = g.gridangle * 0.017453292519943295;
    X = g.xorigin + g.x(m) * std::cos(th) - g.y(m) * std::sin(th);
    Y = g.yorigin + g.x(m) * std::sin(th) + g.y(m) * std::cos(th);
  }
  // The same rotation and shift for a wave grid: xw and yw are measured along its own axes from
  // (x0, y0), and az is in degrees.
  static void test_wave_global(const test_wave& w, float xw, float yw, double& X, double& Y) {
    const double a = w.az * 0.017453292519943295;
    X = w.x0 + xw * std::cos(a) - yw * std::sin(a);
    Y = w.y0 + xw * std::sin(a) + yw * std::cos(a);
  }
};

constexpr double test_tol = 1.0e-5;  // relative, on values of order 1 to 10

TEST_F(test_tables, flow_to_wave_and_point_rules_reproduce_a_linear_field) {
  test_flow_grid();
  const geo_def_t& g = geo_def;
  array1<float> phi("phi");
  phi.allocate(g.ncellsD);
  // Ghost cells are filled too, so a rule that draws on one still sees the same linear field.
  for (int m = 1; m <= g.ncellsD; ++m) {
    double X, Y;
    test_global(m, X, Y);
    phi(m) = static_cast<float>(test_phi(X, Y));
  }
  test_flow_flags();
  array1<bndstr_type> nobnd("bndstr");
  // Wave azimuth 75 degrees; and a wave grid in the flow grid's own frame whose centres meet flow centres.
  test_wave aligned{0, 0, 330.0f, test_uniform(40, 5.0f), test_uniform(30, 5.0f)};
  {
    // The wave origin is the flow grid's local point (-37.5, -27.5) carried into the projection.
    // Its first 5 m cell is then centred at local (-35, -25), and the following centres step
    // through multiples of 5 m.
    const double th = 330.0 * 0.017453292519943295;
    aligned.x0 = static_cast<float>(300.0 - 37.5 * std::cos(th) + 27.5 * std::sin(th));
    aligned.y0 = static_cast<float>(50.0 - 37.5 * std::sin(th) - 27.5 * std::cos(th));
  }
  for (const test_wave& w : {test_wave_over(75.0f, 7.0f, 6.0f), aligned}) {
    SCOPED_TRACE(w.az);
    array1<float> dxw("dxw"), dyw("dyw");
    const array1<float> xw = test_centres(w.dxs, dxw), yw = test_centres(w.dys, dyw);
    const int nx = xw.size(), ny = yw.size();
    array3<int> ix("ix");
    array3<float> wt("wt");
    ix.allocate(5, nx, ny), wt.allocate(4, nx, ny);
    interp_coef_tel2cart(g.ncells, g.ncellsD, g.nmaxfaces, g.xorigin, g.yorigin, g.gridangle, g.x, g.y, g.dx, g.dy,
                         g.cell2cell, g.facedir, g.ncface, nx, ny, w.x0, w.y0, w.az, xw, yw, 50.0f, 0, nobnd, ix, wt);
    array2<float> f("f");
    f.allocate(nx, ny);
    interp_lib::interp_scal_tel2cart(g.ncellsD, phi, flow_def.iwet, nx, ny, ix, wt, f, -999.0f, 1);
    // Indexed by kind, so slots 1 to 4 count the checked points of each rule. Slot 0 stays at zero
    // because kinds below 1 are skipped before the count.
    int checked[5] = {};
    for (int i = 1; i <= nx; ++i)
      for (int j = 1; j <= ny; ++j) {
        const int kind = ix(1, i, j);
        if (kind < 1) continue;
        double X, Y;
        test_wave_global(w, xw(i), yw(j), X, Y);
        EXPECT_TRUE(test_close(f(i, j), test_phi(X, Y), test_tol, test_tol)) << "kind " << kind << " at " << i << "," << j;
        ++checked[kind];
      }
    // Without these counts a table that gave every point a kind below 1 would pass with nothing
    // compared. Kind 1 is demanded only of the aligned grid, where wave centres coincide with flow
    // centres.
    EXPECT_GT(checked[3], 0);
    EXPECT_GT(checked[4], 0);
    if (w.az == 330.0f) {
      EXPECT_GT(checked[1], 0);
    }

    // The same centres as points (codes 1, 3, 4), weights applied here.
    const int n = nx * ny;
    array1<float> px("px"), py("py");
    px.allocate(n), py.allocate(n);
    std::vector<double> want;
    for (int i = 1; i <= nx; ++i)
      for (int j = 1; j <= ny; ++j) {
        double X, Y;
        test_wave_global(w, xw(i), yw(j), X, Y);
        // Taken before the push_back below, so k is the 1-based number of this point and its
        // expected value ends up at want[k - 1].
        const int k = static_cast<int>(want.size()) + 1;
        px(k) = static_cast<float>(X), py(k) = static_cast<float>(Y);
        // Evaluated at the stored 4-byte px and py, not at X and Y, so that rounding the position
        // does not count as interpolation error.
        want.push_back(test_phi(px(k), py(k)));
      }
    array2<int> pix("pix");
    array2<float> pwt("pwt");
    pix.allocate(5, n), pwt.allocate(4, n);
    interp_lib::interp_coef_tel2pts(g.ncells, g.ncellsD, g.nmaxfaces, g.xorigin, g.yorigin, g.gridangle, g.x, g.y,
                                    g.dx, g.dy, g.cell2cell, g.facedir, g.ncface, n, px, py, 50.0f, pix, pwt);
    int codes[5] = {};
    for (int k = 1; k <= n; ++k) {
      const int code = pix(1, k);
      if (code < 1) continue;
      double v = 0.0;
      // Row 1 of pix is the number of cells in the rule, the rows after it their indices. Code 3
      // thus pairs pwt rows 1 to 3 with pix rows 2 to 4.
      for (int e = 1; e <= code; ++e) v += pwt(e, k) * phi(pix(e + 1, k));
      EXPECT_TRUE(test_close(v, want[static_cast<std::size_t>(k - 1)], test_tol, test_tol)) << "code " << code;
      ++codes[code];
    }
    EXPECT_GT(codes[3], 0);
    EXPECT_GT(codes[4], 0);
  }
}

// The interpolation runs on rectangles of the wave grid, so a product term is reproduced only if
// it is a product of the wave frame's own coordinates u and v. The bilinear case therefore defines
// its field in that frame.
TEST_F(test_tables, wave_to_flow_rules_reproduce_linear_and_bilinear_fields) {
  test_flow_grid();
  const geo_def_t& g = geo_def;
  const int nd = g.ncellsD;
  struct field_case {
    const char* name;
    float az;
    std::function<double(double, double)> fn;  // of the projection (az 75) or of the wave frame (az 0)
  };
  const field_case cases[] = {
      {"linear", 75.0f, [](double X, double Y) { return test_phi(X, Y); }},
      {"bilinear", 0.0f, [](double u, double v) { return 2.0 + 0.01 * u - 0.03 * v + 1.0e-4 * u * v; }},
  };
  for (const field_case& c : cases) {
    SCOPED_TRACE(c.name);
    const test_wave w = test_wave_over(c.az, 9.0f, 8.0f);
    array1<float> dxw("dxw"), dyw("dyw");
    const array1<float> xw = test_centres(w.dxs, dxw), yw = test_centres(w.dys, dyw);
    const int nx = xw.size(), ny = yw.size();
    array2<float> f("f");
    array2<int> wet("wet");
    f.allocate(nx, ny), wet.allocate(nx, ny);
    wet.fill(1);
    const double a = c.az * 0.017453292519943295;
    for (int i = 1; i <= nx; ++i)
      for (int j = 1; j <= ny; ++j) {
        double X, Y;
        test_wave_global(w, xw(i), yw(j), X, Y);
        // At azimuth 0 the wave frame differs from the projection only by a shift, so subtracting
        // the origin already gives u and v.
        f(i, j) = static_cast<float>(c.az == 0.0f ? c.fn(X - w.x0, Y - w.y0) : c.fn(X, Y));
      }
    array2<int> ix("ix");
    array2<float> wt("wt");
    ix.allocate(2, nd), wt.allocate(4, nd);
    array1<float> phi("phi"), px("px"), py("py");
    phi.allocate(nd), px.allocate(nd), py.allocate(nd);
    // The first pass hands over local cell coordinates with the grid's origin and angle, the
    // second the same positions already in the projection. Both tables go through one applier and
    // must meet the same expected values.
    for (int pass = 0; pass < 2; ++pass) {
      SCOPED_TRACE(pass == 0 ? "cells" : "points");
      if (pass == 0) {
        interp_lib::interp_coef_cart2tel(nx, ny, w.x0, w.y0, w.az, xw, yw, dxw, dyw, nd, nd, g.xorigin, g.yorigin,
                                         g.gridangle, g.x, g.y, 40.0f, ix, wt);
      } else {
        for (int m = 1; m <= nd; ++m) {
          double X, Y;
          test_global(m, X, Y);
          px(m) = static_cast<float>(X), py(m) = static_cast<float>(Y);
        }
        interp_lib::interp_coef_cart2pts(nx, ny, w.x0, w.y0, w.az, xw, yw, dxw, dyw, nd, nd, px, py, 40.0f, ix, wt);
      }
      // phi is shared by both passes. Without the reset, a second pass that wrote nothing would be
      // compared with the first pass's correct values.
      phi.fill(-7.0f);
      interp_lib::interp_scal_cart2tel(nx, ny, f, wet, ix, wt, nd, nd, phi, -999.0f, 1);
      int inside = 0;
      for (int m = 1; m <= nd; ++m) {
        double X, Y;
        test_global(m, X, Y);
        // The inverse of test_wave_global. At azimuth 75 an offset of (0, 10) from the wave origin
        // gives u = 10 * sin 75 = 9.66 and v = 10 * cos 75 = 2.59.
        const double u = (X - w.x0) * std::cos(a) + (Y - w.y0) * std::sin(a);
        const double v = (Y - w.y0) * std::cos(a) - (X - w.x0) * std::sin(a);
        // The limits are the outermost wave centres, not the grid's edges: beyond them no four
        // centres surround the point, so the field is not asked for there.
        if (u < xw(1) || u > xw(nx) || v < yw(1) || v > yw(ny)) continue;
        ++inside;
        EXPECT_TRUE(test_close(phi(m), c.az == 0.0f ? c.fn(u, v) : c.fn(X, Y), test_tol, test_tol)) << "cell " << m;
      }
      EXPECT_GT(inside, g.ncells / 2);
    }
  }
}

TEST_F(test_tables, flow_rectangles_reproduce_a_bilinear_field) {
  test_cart_grid(test_stretched(9, 12.0f), test_stretched(7, 9.0f));
  const geo_def_t& g = geo_def;
  auto psi = [](double x, double y) { return 2.0 + 0.01 * x - 0.03 * y + 1.0e-4 * x * y; };
  array1<float> phi("phi");
  phi.allocate(g.ncellsD);
  for (int m = 1; m <= g.ncellsD; ++m) phi(m) = static_cast<float>(psi(g.x(m), g.y(m)));
  test_flow_flags();
  const test_wave w = test_wave_over(0.0f, 3.0f, 2.5f);
  array1<float> dxw("dxw"), dyw("dyw");
  const array1<float> xw = test_centres(w.dxs, dxw), yw = test_centres(w.dys, dyw);
  const int nx = xw.size(), ny = yw.size();
  array3<int> ix("ix");
  array3<float> wt("wt");
  ix.allocate(5, nx, ny), wt.allocate(4, nx, ny);
  array1<bndstr_type> nobnd("bndstr");
  interp_coef_tel2cart(g.ncells, g.ncellsD, g.nmaxfaces, 0.0f, 0.0f, 0.0f, g.x, g.y, g.dx, g.dy, g.cell2cell,
                       g.facedir, g.ncface, nx, ny, w.x0, w.y0, 0.0f, xw, yw, 30.0f, 0, nobnd, ix, wt);
  array2<float> f("f");
  f.allocate(nx, ny);
  interp_lib::interp_scal_tel2cart(g.ncellsD, phi, flow_def.iwet, nx, ny, ix, wt, f, -999.0f, 1);
  // Only kind 4 is compared, since three cells reproduce just a linear field. On the triangle
  // (0,0), (10,0), (0,10) the product x * y is interpolated as 0 at (5, 5) instead of 25, an error
  // of 0.0025 in psi and far above the tolerance.
  int rectangles = 0;
  for (int i = 1; i <= nx; ++i)
    for (int j = 1; j <= ny; ++j)
      if (ix(1, i, j) == 4) {
        ++rectangles;
        EXPECT_TRUE(test_close(f(i, j), psi(w.x0 + xw(i), w.y0 + yw(j)), test_tol, test_tol));
      }
  EXPECT_GT(rectangles, 100);
}

TEST_F(test_tables, triangle_meshes_and_curvilinear_grids_reproduce_their_fields) {
  // Triangle mesh: every point inside an element gets the linear field exactly.
  test_trimesh t;
  test_make_trimesh(t, 6, 5, 10.0f, 300.0f, 200.0f);
  std::vector<float> nodal;
  for (int k = 1; k <= t.np; ++k) nodal.push_back(static_cast<float>(test_phi(t.x(k), t.y(k))));
  const int n = 200;
  array1<float> px("px"), py("py"), tx("tx"), ty("ty");
  array1<int> list("list");
  px.allocate(n), py.allocate(n), tx.allocate(n), ty.allocate(n), list.allocate(n);
  for (int k = 1; k <= n; ++k) {
    // Scattered but repeatable points, x from 295 to 364.93 and y from 195 to 253.59. Both
    // sequences have period 190, so points 191 to 200 repeat points 1 to 10.
    px(k) = 295.0f + 0.37f * static_cast<float>((k * 37) % 190), py(k) = 195.0f + 0.31f * static_cast<float>((k * 53) % 190);
    // The listed-cell form: a grid at (300, 200), angle 30, whose local centres map onto the same points.
    const float a = 30.0f * (3.1415927f / 180.0f), dX = px(k) - 300.0f, dY = py(k) - 200.0f;
    // Inverse rotation by 30 degrees: an offset of (10, 0) becomes local (8.66, -5), which the
    // grid angle turns back to (10, 0). The list names each cell once, so entry k of both tables
    // belongs to the same point.
    tx(k) = dX * std::cos(a) + dY * std::sin(a), ty(k) = dY * std::cos(a) - dX * std::sin(a), list(k) = k;
  }
  array2<int> ix("ix"), ix5("ix5");
  array2<float> wt("wt"), wt4("wt4");
  ix.allocate(4, n), wt.allocate(3, n), ix5.allocate(5, n), wt4.allocate(4, n);
  interp_lib::interp_coef_tri2pts(t.ne, t.np, t.x, t.y, t.conn, n, px, py, 10.0f, ix, wt);
  interp_lib::interp_coef_tri2tel(t.ne, t.np, t.x, t.y, t.conn, n, 300.0f, 200.0f, 30.0f, tx, ty, 10.0f, n, list, ix5, wt4);
  int inside = 0;
  for (int k = 1; k <= n; ++k) {
    if (ix(1, k) == 3) {
      ++inside;
      double v = 0.0;
      // Node numbers in the table start at 1, the vector at 0, hence the subtraction.
      for (int e = 1; e <= 3; ++e) v += wt(e, k) * nodal[static_cast<std::size_t>(ix(e + 1, k) - 1)];
      EXPECT_TRUE(test_close(v, test_phi(px(k), py(k)), test_tol, test_tol)) << k;
    }
    if (ix5(1, k) == 3) {
      double v = 0.0;
      for (int e = 1; e <= 3; ++e) v += wt4(e, k) * nodal[static_cast<std::size_t>(ix5(e + 1, k) - 1)];
      EXPECT_TRUE(test_close(v, test_phi(px(k), py(k)), test_tol, test_tol)) << k;
    }
  }
  EXPECT_GT(inside, n / 2);

  // Curvilinear grids: parallelograms reproduce the linear field, rectangles a bilinear one.
  struct curv_case {
    const char* name;
    float shear, tilt;
    std::function<double(double, double)> fn;
  };
  // The product term would not survive the sheared grid: with shear 0.3 and tilt 0.1, (s + 0.3
  // t)(t + 0.1 s) contains s * s and t * t, which bilinear weights on a parallelogram cannot
  // reproduce.
  const curv_case cases[] = {
      {"parallelograms", 0.3f, 0.1f, [](double X, double Y) { return test_phi(X, Y); }},
      {"rectangles", 0.0f, 0.0f, [](double X, double Y) { return 2.0 + 0.01 * X - 0.03 * Y + 1.0e-4 * (X - 700) * (Y - 400); }},
  };
  for (const curv_case& c : cases) {
    SCOPED_TRACE(c.name);
    array2<float> xg("xg"), yg("yg"), fg("fg");
    test_make_curv(9, 7, 10.0f, xg, yg, 700.0f, 400.0f, c.shear, c.tilt, 0.0f);
    fg.allocate(9, 7);
    for (int i = 1; i <= 9; ++i)
      for (int j = 1; j <= 7; ++j) fg(i, j) = static_cast<float>(c.fn(xg(i, j), yg(i, j)));
    const int m = 150;
    array1<float> qx("qx"), qy("qy"), res("res");
    qx.allocate(m), qy.allocate(m), res.allocate(m);
    for (int k = 1; k <= m; ++k) {
      // Positions counted in grid intervals: s reaches 7.95 and t2 5.96, within the 8 by 6
      // intervals spanned by 9 by 7 points. Every point is therefore inside, and all are compared
      // without looking at a code.
      const float s = 0.05f * static_cast<float>((k * 31) % 160), t2 = 0.04f * static_cast<float>((k * 17) % 150);
      qx(k) = 700.0f + 10.0f * (s + c.shear * t2), qy(k) = 400.0f + 10.0f * (t2 + c.tilt * s);
    }
    array2<int> cix("cix");
    array2<float> cwt("cwt");
    cix.allocate(2, m), cwt.allocate(4, m);
    interp_lib::interp_coef_curv2pts(9, 7, xg, yg, m, m, qx, qy, cix, cwt);
    interp_lib::interp_curv2pts(9, 7, m, cix, cwt, -999.0f, -1e30f, 1e30f, -5.0f, fg, res);
    for (int k = 1; k <= m; ++k) EXPECT_TRUE(test_close(res(k), c.fn(qx(k), qy(k)), test_tol, test_tol)) << k;
  }
}

TEST_F(test_tables, polygon_tables_reproduce_a_constant) {
  test_mesh_grid(test_mixed_mesh_text(7, 5, 10.0f, 5000.0f, 3000.0f));
  const geo_def_t& g = geo_def;
  // The table is built with the test's directory as the current one, so a relative path used
  // during the call resolves there. The former directory is restored right after it.
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  const test_wave w{4987.5f, 2987.5f, 0.0f, test_uniform(37, 2.5f), test_uniform(29, 2.5f)};
  array1<float> dxw("dxw"), dyw("dyw");
  const array1<float> xw = test_centres(w.dxs, dxw), yw = test_centres(w.dys, dyw);
  const int nx = xw.size(), ny = yw.size(), nm = g.nmaxnodecells;
  array3<int> ix("ix");
  array3<float> wt("wt");
  // Here the count sits in slot 0 of the first dimension, so ix(k, i, j) and wt(k, i, j) share the
  // same k, unlike the tables with the count in row 1.
  ix.allocate(bounds(0, nm), nx, ny), wt.allocate(nm, nx, ny);
  interp_lib::interp_coef_poly2cart(g.ncells, g.ncellsD, g.nmaxfaces, g.x, g.y, g.ncface, g.cell2cell, g.nnodes, nm,
                                    g.nncell, g.node2cell, nx, ny, w.x0, w.y0, w.az, xw, yw, 1.0e-3f, ix, wt);
  std::filesystem::current_path(cwd);
  array1<float> c("c");
  c.allocate(g.ncellsD);
  // With a constant field the result is 3.25 times the sum of the weights, so the comparison below
  // tests that the weights of each covered point sum to 1.
  c.fill(3.25f);
  array2<float> f("f");
  f.allocate(nx, ny);
  interp_lib::interp_scal_poly2cart(g.ncellsD, c, flow_def.iwet, nx, ny, ix, wt, f, -999.0f);
  int polygons = 0;
  for (int i = 1; i <= nx; ++i)
    for (int j = 1; j <= ny; ++j) {
      // The sum decides which result is expected: a zero count or all-zero weights leave it at 0,
      // and the point must then hold the default.
      float s = 0.0f;
      for (int k = 1; k <= ix(0, i, j); ++k) s += wt(k, i, j);
      if (ix(0, i, j) > 3) ++polygons;
      // Points beyond the mesh by more than the (tiny) extrapolation distance get the default value.
      if (s > 1.0e-6f)
        EXPECT_TRUE(test_close(f(i, j), 3.25, 0.0, 1.0e-6)) << i << "," << j;
      else
        EXPECT_EQ(f(i, j), -999.0f);
    }
  EXPECT_GT(polygons, 0);
  // The weights themselves: they sum to 1, and a vertex on the point takes nearly all.
  const float sx[5] = {0, 10, 12, 4, -2}, sy[5] = {0, -1, 8, 12, 6};
  // Eight places for five vertices: the three spare entries must be zero, and the sum may then run
  // over the whole array.
  std::array<float, 8> pw{};
  for (const auto& p : {std::array<float, 2>{4, 5}, std::array<float, 2>{10, -1}, std::array<float, 2>{0.5f, 0.2f}}) {
    interp_lib::interp_coef_poly(p[0], p[1], 8, 5, sx, sy, pw);
    float s = 0.0f;
    for (float v : pw) s += v;
    EXPECT_NEAR(s, 1.0f, 1.0e-6f);
    EXPECT_EQ(pw[5] + pw[6] + pw[7], 0.0f);
  }
  // pw still holds the weights of the last point in the loop's list, so (0.5, 0.2) has to stay
  // last.
  EXPECT_GT(pw[0], 0.6f);  // (0.5, 0.2) lies next to vertex 1
  // The point is exactly vertex 2, whose weight is pw[1] in zero-based counting.
  interp_lib::interp_coef_poly(10.0f, -1.0f, 8, 5, sx, sy, pw);
  EXPECT_GT(pw[1], 0.9999f);
}

}  // namespace
}  // namespace zefrin
