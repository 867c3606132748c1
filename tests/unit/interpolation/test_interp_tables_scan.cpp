// The table builders against literal scans of their rules: identical tables, bit for bit, on grids and
// targets chosen to hit centres, edges, corners, midpoints, ties and every side outside.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <filesystem>
#include <string>
#include <vector>

#include "interpolation/interp_lib_grids.h"
#include "interpolation/test_interp_fixture.h"
#include "interpolation/test_tables_grids.h"
#include "interpolation/test_tables_literal.h"

namespace zefrin {
namespace {

// Compares raw bytes, not values, so 0.0f and -0.0f count as different and two NaNs with the same
// bits count as equal. Only the total sizes are checked, so callers must allocate both arrays with
// the same shape. The reported position is a storage offset: in a table with 5 entries per point,
// element 12 is 2 * 5 + 2, the third entry of the third point.
template <class T, int R>
::testing::AssertionResult test_same(const array_nd<T, R>& a, const array_nd<T, R>& b) {
  if (a.size() != b.size()) return ::testing::AssertionFailure() << "sizes differ";
  for (int k = 0; k < a.size(); ++k)
    if (std::memcmp(a.data() + k, b.data() + k, sizeof(T)) != 0)
      return ::testing::AssertionFailure() << "element " << k << " (0-based, first index fastest): " << a.data()[k]
                                           << " vs " << b.data()[k];
  return ::testing::AssertionSuccess();
}

// Each test loads a source grid into the global geo_def or builds a mesh of its own, runs a
// builder from interp_lib, gives the same inputs to the matching scan in test_literal, and
// compares the two with test_same. The scan's inputs are prepared here in float, so their rounding
// is part of what is compared.
class test_tables_scan : public test_interp {
 protected:
  // The two source grids of cells: a telescoping grid with a refined block (joints on its edges), and a
  // rotated Cartesian grid of stretched columns and rows with an inactive notch.
  void test_tel_source() {
    test_load_tel(dir_, test_tel_grid_text(8, 6, 20.0f, 3, 5, 2, 4), false);
    // With a zero origin and angle, the local coordinates of this source are also its projected
    // coordinates.
    geo_def.xorigin = 0.0f, geo_def.yorigin = 0.0f, geo_def.gridangle = 0.0f;
  }
  void test_cart_source() {
    test_cart_grid(test_stretched(9, 12.0f), test_stretched(7, 9.0f),
                   {".........", ".........", "......##.", ".........", ".........", ".........", "........."});
    geo_def.xorigin = 1000.0f, geo_def.yorigin = 500.0f, geo_def.gridangle = 30.0f;
  }
  // Hands out the addresses of the arrays in geo_def, not copies. Call it after a source has been
  // loaded, and leave that grid in place for as long as the result is used.
  test_literal::test_cells test_source() const {
    const geo_def_t& g = geo_def;
    return {g.ncells, g.ncellsD, g.nmaxfaces, g.xorigin, g.yorigin, g.gridangle, &g.x, &g.y, &g.dx, &g.dy,
            &g.cell2cell, &g.facedir, &g.ncface};
  }
  // Open boundary string over the cells whose centres lie in the first column of the local frame.
  static void test_open_west(array1<bndstr_type>& b, std::vector<int>& cells) {
    const geo_def_t& g = geo_def;
    float xmin = 1e30f;
    for (int m = 1; m <= g.ncells; ++m) xmin = std::min(xmin, g.x(m));
    // The exact float comparison works because xmin was copied from one of these same centres; a
    // centre that differs by rounding alone is left out. Cells are appended in ascending order and
    // the vector is not cleared, so the caller passes an empty one. The same cells then go into
    // the 1-based boundary string for the builder, while the scan takes the vector.
    for (int m = 1; m <= g.ncells; ++m)
      if (g.x(m) == xmin) cells.push_back(m);
    b.allocate(1);
    b(1).ncells = static_cast<int>(cells.size());
    b(1).cells.allocate(b(1).ncells);
    for (int k = 1; k <= b(1).ncells; ++k) b(1).cells(k) = cells[static_cast<std::size_t>(k - 1)];
  }
};

TEST_F(test_tables_scan, tel2cart_tel2pts_and_tel2tel_match_the_scan) {
  for (int source = 0; source < 2; ++source) {
    SCOPED_TRACE(source == 0 ? "telescoping" : "rotated stretched Cartesian");
    // Both sources share the global grid state, so the first one has to be dropped before the
    // second is loaded.
    reset_all_blocks();
    geo_default();
    if (source == 0) test_tel_source(); else test_cart_source();
    const geo_def_t& g = geo_def;
    const test_literal::test_cells src = test_source();
    array1<bndstr_type> bnd("bndstr");
    std::vector<int> open;
    test_open_west(bnd, open);
    // Outer edges of the source, as centre plus half a width. They size the wave grid so that it
    // runs past the far sides: an xmax of 160 gives 2 + int(44.8) = 46 cells of 5 m, reaching from
    // -37.5 to 192.5.
    float xmax = 0.0f, ymax = 0.0f;
    for (int m = 1; m <= g.ncells; ++m) xmax = std::max(xmax, g.x(m) + g.dx(m) / 2), ymax = std::max(ymax, g.y(m) + g.dy(m) / 2);
    // The first wave grid shares the angle of the source, which lets centres coincide. For the
    // Cartesian source its origin is the local point (-20, -15) turned by 30 degrees: x moves by
    // -20 cos 30 + 15 sin 30 and y by -20 sin 30 - 15 cos 30.
    std::vector<test_wave> waves;
    if (source == 0) {
      waves.push_back({-37.5f, -27.5f, 0.0f, test_uniform(2 + static_cast<int>(1.4f * xmax / 5.0f), 5.0f),
                       test_uniform(2 + static_cast<int>(1.4f * ymax / 5.0f), 5.0f)});
    } else {
      // The same frame as the flow grid, then a rotated one.
      waves.push_back({g.xorigin - 20.0f * 0.8660254f + 15.0f * 0.5f, g.yorigin - 20.0f * 0.5f - 15.0f * 0.8660254f,
                       30.0f, test_uniform(60, 2.0f), test_uniform(50, 1.5f)});
    }
    waves.push_back(test_wave_over(75.0f, 7.0f, 6.0f));
    for (const test_wave& w : waves) {
      array1<float> dxw("dxw"), dyw("dyw");
      const array1<float> xw = test_centres(w.dxs, dxw), yw = test_centres(w.dys, dyw);
      const int nx = xw.size(), ny = yw.size();
      const float r = 25.0f;
      array3<int> ix("ix"), ix_ref("ix_ref");
      array3<float> wt("wt"), wt_ref("wt_ref");
      // Each wave point has five integers, the first being its kind, and four weights. The
      // reference tables must be allocated with the same extents because test_same looks only at
      // total size.
      ix.allocate(5, nx, ny), ix_ref.allocate(5, nx, ny), wt.allocate(4, nx, ny), wt_ref.allocate(4, nx, ny);
      interp_lib::interp_coef_tel2cart(g.ncells, g.ncellsD, g.nmaxfaces, g.xorigin, g.yorigin, g.gridangle, g.x, g.y,
                                       g.dx, g.dy, g.cell2cell, g.facedir, g.ncface, nx, ny, w.x0, w.y0, w.az, xw, yw,
                                       r, 1, bnd, ix, wt);
      test_literal::test_tel2cart(src, nx, ny, w.x0, w.y0, w.az, xw, yw, r, open, ix_ref, wt_ref);
      EXPECT_TRUE(test_same(ix, ix_ref));
      EXPECT_TRUE(test_same(wt, wt_ref));
      // Every kind occurs, so each rule was compared (coincident centres where the grids align).
      std::vector<int> count(6, 0);
      // Kinds start at -1, so each is counted one slot higher: kind -1 goes to slot 0 and kind 4
      // to slot 5. The six slots hold no kind outside that range.
      for (int i = 1; i <= nx; ++i)
        for (int j = 1; j <= ny; ++j) ++count[static_cast<std::size_t>(ix(1, i, j) + 1)];
      // Kind 2 is not required to occur. Kind 1 is required only below, where the angles are
      // equal.
      for (int kind : {-1, 0, 3, 4}) EXPECT_GT(count[static_cast<std::size_t>(kind + 1)], 0) << "kind " << kind;
      // An exact comparison is enough, since both angles are set from literals such as 30.0f and
      // not computed.
      if (w.az == g.gridangle) {
        EXPECT_GT(count[2], 0) << "kind 1";
      }

      // The same wave centres as points in the projection, and as the listed cells of a second grid.
      const float a = w.az * 0.017453292f;
      std::vector<float> px, py, xl, yl;
      // The points are stored with j running fastest, so point (i, j) has the 0-based position (i
      // - 1) * ny + j - 1.
      for (int i = 1; i <= nx; ++i)
        for (int j = 1; j <= ny; ++j) {
          px.push_back(w.x0 + xw(i) * std::cos(a) - yw(j) * std::sin(a));
          py.push_back(w.y0 + xw(i) * std::sin(a) + yw(j) * std::cos(a));
        }
      const int n = static_cast<int>(px.size());
      array1<float> pxa("px"), pya("py"), tx("tx"), ty("ty");
      array1<int> list("list");
      pxa.allocate(n), pya.allocate(n), tx.allocate(n), ty.allocate(n), list.allocate(n);
      // The tables are compared bit for bit, so the form of the conversion factor and the order of
      // the float operations below matter. A rewrite that is equal on paper can round the last bit
      // differently and change a weight.
      const float sa = g.gridangle * (3.1415927f / 180.0f);
      for (int k = 1; k <= n; ++k) {
        pxa(k) = px[static_cast<std::size_t>(k - 1)], pya(k) = py[static_cast<std::size_t>(k - 1)];
        const float dX = pxa(k) - g.xorigin, dY = pya(k) - g.yorigin;
        // The inverse rotation into the local frame of the source. With origin (1000, 500) and
        // angle 30, the point (1000, 510) has dX = 0 and dY = 10, which gives xl = 10 sin 30 = 5
        // and yl = 10 cos 30 = 8.66.
        xl.push_back(dX * std::cos(sa) + dY * std::sin(sa));
        yl.push_back(dY * std::cos(sa) - dX * std::sin(sa));
        // Target grid at the origin with no angle holds the points as its local centres; listed backwards.
        tx(k) = pxa(k), ty(k) = pya(k), list(k) = n + 1 - k;
      }
      array2<int> p_ix("p_ix"), p_ref("p_ref");
      array2<float> p_wt("p_wt"), p_wref("p_wref");
      p_ix.allocate(5, n), p_ref.allocate(5, n), p_wt.allocate(4, n), p_wref.allocate(4, n);
      interp_lib::interp_coef_tel2pts(g.ncells, g.ncellsD, g.nmaxfaces, g.xorigin, g.yorigin, g.gridangle, g.x, g.y,
                                      g.dx, g.dy, g.cell2cell, g.facedir, g.ncface, n, pxa, pya, r, p_ix, p_wt);
      test_literal::test_tel_points(src, n, xl, yl, r, false, p_ref, p_wref);
      EXPECT_TRUE(test_same(p_ix, p_ref));
      EXPECT_TRUE(test_same(p_wt, p_wref));

      // Writes over the tables of the points call. As the list runs backwards, a row left
      // unwritten would hold the result for a different point and would normally fail the
      // comparison.
      interp_lib::interp_coef_tel2tel(g.ncells, g.ncellsD, g.nmaxfaces, g.xorigin, g.yorigin, g.gridangle, g.x, g.y,
                                      g.dx, g.dy, g.cell2cell, g.facedir, g.ncface, n, n, 0.0f, 0.0f, 0.0f, tx, ty, r,
                                      n, list, p_ix, p_wt);
      // Row k of the listed table belongs to cell list(k) = n + 1 - k, so the scan needs its
      // points in reverse. This has to wait until the points table has been checked in forward
      // order.
      std::reverse(xl.begin(), xl.end());
      std::reverse(yl.begin(), yl.end());
      test_literal::test_tel_points(src, n, xl, yl, r, true, p_ref, p_wref);
      EXPECT_TRUE(test_same(p_ix, p_ref));
      EXPECT_TRUE(test_same(p_wt, p_wref));
    }
  }
}

TEST_F(test_tables_scan, cart2tel_and_cart2pts_match_the_scan) {
  test_tel_source();
  const geo_def_t& g = geo_def;
  // Wave grids: aligned with the flow grid (centres on flow centres and edges; flow cells outside every
  // side), and rotated and stretched.
  const test_wave waves[] = {{20.0f, 10.0f, 0.0f, test_uniform(12, 10.0f), test_uniform(8, 10.0f)},
                             {-30.0f, 40.0f, -40.0f, test_stretched(14, 9.0f), test_stretched(11, 8.0f)}};
  for (const test_wave& w : waves) {
    SCOPED_TRACE(w.az);
    array1<float> dxw("dxw"), dyw("dyw");
    // test_centres also fills dxw and dyw, which the builders and the scan below take along with
    // the centres.
    const array1<float> xw = test_centres(w.dxs, dxw), yw = test_centres(w.dys, dyw);
    const int nx = xw.size(), ny = yw.size();
    const float r = 30.0f;
    const int nd = g.ncellsD;
    array2<int> ix("ix"), ref("ref");
    array2<float> wt("wt"), wref("wref");
    ix.allocate(2, nd), ref.allocate(2, nd), wt.allocate(4, nd), wref.allocate(4, nd);
    interp_lib::interp_coef_cart2tel(nx, ny, w.x0, w.y0, w.az, xw, yw, dxw, dyw, nd, nd, g.xorigin, g.yorigin,
                                     g.gridangle, g.x, g.y, r, ix, wt);
    const float th = g.gridangle * 0.017453292f, al = w.az * 0.017453292f;
    std::vector<float> xc, yc, px, py;
    // Two steps, from the flow frame to the projection and from there to the wave frame. For the
    // aligned grid both angles are 0, so a flow centre at x = 10 with the wave origin at 20 gets
    // xc = -10, left of the wave grid. The loop runs to ncellsD, the count passed to the builder.
    for (int m = 1; m <= nd; ++m) {
      const float X = g.xorigin + g.x(m) * std::cos(th) - g.y(m) * std::sin(th);
      const float Y = g.yorigin + g.x(m) * std::sin(th) + g.y(m) * std::cos(th);
      const float dX = X - w.x0, dY = Y - w.y0;
      xc.push_back(std::cos(al) * dX + std::sin(al) * dY);
      yc.push_back(std::cos(al) * dY - std::sin(al) * dX);
      px.push_back(X), py.push_back(Y);
    }
    test_literal::test_wave_points(nx, ny, xw, yw, dxw, dyw, xc, yc, r, false, ref, wref);
    EXPECT_TRUE(test_same(ix, ref));
    EXPECT_TRUE(test_same(wt, wref));

    array1<float> pxa("px"), pya("py");
    pxa.allocate(nd), pya.allocate(nd);
    const float ap = w.az * (3.1415927f / 180.0f);
    // The same positions are converted again instead of reusing xc and yc, because the factor and
    // the order of the terms differ from the first conversion and may round differently.
    for (int m = 1; m <= nd; ++m) {
      pxa(m) = px[static_cast<std::size_t>(m - 1)], pya(m) = py[static_cast<std::size_t>(m - 1)];
      const float dX = pxa(m) - w.x0, dY = pya(m) - w.y0;
      xc[static_cast<std::size_t>(m - 1)] = dX * std::cos(ap) + dY * std::sin(ap);
      yc[static_cast<std::size_t>(m - 1)] = dY * std::cos(ap) - dX * std::sin(ap);
    }
    interp_lib::interp_coef_cart2pts(nx, ny, w.x0, w.y0, w.az, xw, yw, dxw, dyw, nd, nd, pxa, pya, r, ix, wt);
    test_literal::test_wave_points(nx, ny, xw, yw, dxw, dyw, xc, yc, r, true, ref, wref);
    EXPECT_TRUE(test_same(ix, ref));
    EXPECT_TRUE(test_same(wt, wref));
    int outside = 0, single = 0;
    // Reads the table left by the cart2pts call. A negative first index counts as outside, and a
    // positive one with an exactly zero second weight counts as single. Requiring both for each
    // wave grid keeps the comparison from covering ordinary points alone.
    for (int m = 1; m <= nd; ++m) outside += ix(1, m) < 0, single += ix(1, m) > 0 && wt(2, m) == 0.0f;
    EXPECT_GT(outside, 0);
    EXPECT_GT(single, 0);
  }
}

TEST_F(test_tables_scan, tri2pts_and_tri2tel_match_the_scan) {
  test_trimesh t;
  test_make_trimesh(t, 6, 5, 10.0f, 300.0f, 200.0f);
  // Points every 2.5 m from 10 m outside to 10 m beyond the mesh: nodes, edges, diagonals, ties outside.
  std::vector<float> px, py;
  // Multiples of 2.5 at this size are exact in float, so points fall exactly on nodes and edges
  // and the ties are real. There are 33 by 29 points, 957 in all.
  for (int i = 0; i <= 32; ++i)
    for (int j = 0; j <= 28; ++j) px.push_back(290.0f + 2.5f * static_cast<float>(i)), py.push_back(190.0f + 2.5f * static_cast<float>(j));
  const int n = static_cast<int>(px.size());
  array1<float> pxa("px"), pya("py"), tx("tx"), ty("ty");
  array1<int> list("list");
  pxa.allocate(n), pya.allocate(n), tx.allocate(n), ty.allocate(n), list.allocate(n);
  // Subtracting the target origin is exact for these values, so adding it back at angle 0 restores
  // the same point. The equality of the two tables below depends on this.
  for (int k = 1; k <= n; ++k) {
    pxa(k) = px[static_cast<std::size_t>(k - 1)], pya(k) = py[static_cast<std::size_t>(k - 1)];
    tx(k) = pxa(k) - 300.0f, ty(k) = pya(k) - 200.0f, list(k) = k;
  }
  array2<int> ix("ix"), ref("ref"), ix5("ix5");
  array2<float> wt("wt"), wref("wref"), wt4("wt4");
  ix.allocate(4, n), ref.allocate(4, n), wt.allocate(3, n), wref.allocate(3, n), ix5.allocate(5, n), wt4.allocate(4, n);
  interp_lib::interp_coef_tri2pts(t.ne, t.np, t.x, t.y, t.conn, n, pxa, pya, 12.0f, ix, wt);
  test_literal::test_tri_points(t.ne, t.np, t.x, t.y, t.conn, px, py, 12.0f, n, ref, wref);
  EXPECT_TRUE(test_same(ix, ref));
  EXPECT_TRUE(test_same(wt, wref));
  // The listed-cell form: a target grid at (300, 200) holding the same points; the same rows, widened.
  interp_lib::interp_coef_tri2tel(t.ne, t.np, t.x, t.y, t.conn, n, 300.0f, 200.0f, 0.0f, tx, ty, 12.0f, n, list, ix5, wt4);
  // The points table already matched the scan, so matching it row by row is enough here. The extra
  // fifth index and fourth weight must be zero.
  for (int k = 1; k <= n; ++k) {
    for (int e = 1; e <= 4; ++e) EXPECT_EQ(ix5(e, k), ix(e, k)) << k;
    for (int e = 1; e <= 3; ++e) EXPECT_EQ(wt4(e, k), wt(e, k)) << k;
    EXPECT_EQ(ix5(5, k), 0);
    EXPECT_EQ(wt4(4, k), 0.0f);
  }
}

TEST_F(test_tables_scan, poly2cart_matches_the_scan_and_writes_every_point) {
  test_mesh_grid(test_mixed_mesh_text(7, 5, 10.0f, 5000.0f, 3000.0f));
  const geo_def_t& g = geo_def;
  // Wave points every 2.5 m (centres, nodes, edges, mid-sides), 10 m beyond every side; then rotated.
  const test_wave waves[] = {{4987.5f, 2987.5f, 0.0f, test_uniform(37, 2.5f), test_uniform(29, 2.5f)},
                             {5040.0f, 2985.0f, 75.0f, test_stretched(17, 3.0f), test_stretched(23, 3.5f)}};
  const auto cwd = std::filesystem::current_path();
  // The point file is opened below by its bare name, so the working directory has to be switched
  // before the builder runs.
  std::filesystem::current_path(dir_);
  for (const test_wave& w : waves) {
    SCOPED_TRACE(w.az);
    array1<float> dxw("dxw"), dyw("dyw");
    const array1<float> xw = test_centres(w.dxs, dxw), yw = test_centres(w.dys, dyw);
    const int nx = xw.size(), ny = yw.size(), nm = g.nmaxnodecells;
    array3<int> ix("ix"), ref("ref");
    array3<float> wt("wt"), wref("wref");
    array2<int> methods("methods");
    // The index table has a slot 0 in front of its nm entries per point, while the weights start
    // at 1.
    ix.allocate(bounds(0, nm), nx, ny), ref.allocate(bounds(0, nm), nx, ny);
    wt.allocate(nm, nx, ny), wref.allocate(nm, nx, ny), methods.allocate(nx, ny);
    interp_lib::interp_coef_poly2cart(g.ncells, g.ncellsD, g.nmaxfaces, g.x, g.y, g.ncface, g.cell2cell, g.nnodes, nm,
                                      g.nncell, g.node2cell, nx, ny, w.x0, w.y0, w.az, xw, yw, 8.0f, ix, wt);
    // The scan is given a tenth of the square root of areamin, so an area of 100 gives 1.0; the
    // builder call has no such argument. The scan also fills methods, which is checked against the
    // file.
    test_literal::test_poly2cart(g.ncells, g.x, g.y, g.ncface, g.cell2cell, g.nnodes, nm, g.nncell, g.node2cell, nx, ny,
                                 w.x0, w.y0, w.az, xw, yw, 8.0f, 0.1f * std::sqrt(g.areamin), ref, wref, methods);
    EXPECT_TRUE(test_same(ix, ref));
    EXPECT_TRUE(test_same(wt, wref));
    // "Poly2cart.xyz": one line per point in search order, the method last.
    std::ifstream in("Poly2cart.xyz");
    std::vector<int> seen;
    // The method is the number after the last blank, so a line ending in " 3" gives 3.
    std::string line;
    while (std::getline(in, line)) seen.push_back(std::stoi(line.substr(line.find_last_of(' ') + 1)));
    // An assertion, because the loop below indexes seen by point. The count also shows that the
    // file is started afresh for each wave grid: had the second run appended to it, the 17 by 23
    // grid would find 1464 lines instead of 391.
    ASSERT_EQ(static_cast<int>(seen.size()), nx * ny);
    std::vector<int> counts(5, 0);
    for (int i = 1; i <= nx; ++i)
      for (int j = 1; j <= ny; ++j) {
        // The file has j running fastest: with ny = 29, point (2, 3) is at position 31.
        EXPECT_EQ(seen[static_cast<std::size_t>((i - 1) * ny + j - 1)], methods(i, j));
        ++counts[static_cast<std::size_t>(methods(i, j))];
      }
    for (int m = 1; m <= 4; ++m) EXPECT_GT(counts[static_cast<std::size_t>(m)], 0) << "method " << m;
  }
  std::filesystem::current_path(cwd);
}

TEST_F(test_tables_scan, curvilinear_window_matches_the_scan_with_its_notes) {
  array2<float> xg("xg"), yg("yg");
  test_make_curv(9, 7, 10.0f, xg, yg, 700.0f, 400.0f);
  // A walk through neighbouring cells, jumps, nodes, shared edges, points just and far outside each side.
  std::vector<float> px, py;
  auto node = [&](float fi, float fj) {  // a position in node units, bilinear between the nodes
    // Clamping picks a border cell for positions outside, and s and t then leave the range 0 to 1,
    // so the point is extrapolated. For fi = -0.3, i = 1 and s = -0.3. For fi = 8, i is held at 8
    // and s = 1, which lands on the last node.
    const int i = std::clamp(static_cast<int>(std::floor(fi)) + 1, 1, 8), j = std::clamp(static_cast<int>(std::floor(fj)) + 1, 1, 6);
    const float s = fi - static_cast<float>(i - 1), t = fj - static_cast<float>(j - 1);
    const int i1 = std::min(i + 1, 9), j1 = std::min(j + 1, 7);
    px.push_back((1 - s) * (1 - t) * xg(i, j) + s * (1 - t) * xg(i1, j) + s * t * xg(i1, j1) + (1 - s) * t * xg(i, j1));
    py.push_back((1 - s) * (1 - t) * yg(i, j) + s * (1 - t) * yg(i1, j) + s * t * yg(i1, j1) + (1 - s) * t * yg(i, j1));
  };
  for (float f : {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f}) node(f, 0.5f * f);
  for (float f : {7.5f, 0.25f, 4.0f, 6.75f, 3.0f, 8.0f}) node(f, 5.9f - 0.6f * f);
  node(0.0f, 0.0f), node(8.0f, 6.0f), node(4.0f, 6.0f), node(8.0f, 3.0f);
  // Every offset is negative, so e lies before the first node and 8 - e or 6 - e beyond the last.
  // Each of the three distances is tried on all four sides.
  for (float e : {-0.0004f, -0.3f, -2.5f}) node(e, 2.5f), node(8.0f - e, 2.5f), node(4.5f, e), node(4.5f, 6.0f - e);
  // Points off the four corners, followed by one back inside, so the last search comes after a far
  // miss.
  node(-3.0f, -3.0f), node(11.0f, 9.0f), node(-1.0f, 8.0f), node(10.0f, -2.0f), node(3.5f, 2.5f);
  const int n = static_cast<int>(px.size());
  array1<float> pxa("px"), pya("py"), zero("zero");
  array1<int> list("list");
  pxa.allocate(n), pya.allocate(n), zero.allocate(n), list.allocate(n);
  // The coordinates serve both forms, because the target grid of the listed cells has a zero
  // origin and angle.
  for (int k = 1; k <= n; ++k) pxa(k) = px[static_cast<std::size_t>(k - 1)], pya(k) = py[static_cast<std::size_t>(k - 1)], list(k) = k;

  for (bool cells : {false, true}) {
    SCOPED_TRACE(cells ? "listed cells" : "points");
    array2<int> ix("ix"), ref("ref");
    array2<float> wt("wt"), wref("wref");
    ix.allocate(2, n), ref.allocate(2, n), wt.allocate(4, n), wref.allocate(4, n);
    // Discards what was logged earlier, so the text taken after the build comes from the builder
    // alone.
    test_take_log();
    if (cells)
      interp_lib::interp_coef_curv2tel(9, 7, xg, yg, n, 0.0f, 0.0f, 0.0f, pxa, pya, n, list, ix, wt);
    else
      interp_lib::interp_coef_curv2pts(9, 7, xg, yg, n, n, pxa, pya, ix, wt);
    const std::string log = test_take_log();
    std::vector<std::string> notes;
    test_literal::test_curv(9, 7, xg, yg, px, py, cells, ref, wref, notes);
    EXPECT_TRUE(test_same(ix, ref));
    EXPECT_TRUE(test_same(wt, wref));
    std::string expected;
    // Trailing blanks are stripped from the notes only. The log lines are compared as they were
    // written.
    for (std::string s : notes) {
      while (!s.empty() && s.back() == ' ') s.pop_back();
      expected += s + "\n";
    }
    // The log holds the notes in order (warnings with their heading line).
    std::string got;
    std::istringstream lines(log);
    std::string l;
    // Empty lines are dropped and the nine characters of "WARNING: " are cut off, so a warning and
    // a plain message compare alike with the scan's notes.
    while (std::getline(lines, l))
      if (!l.empty() && l.rfind("WARNING: ", 0) == 0) got += l.substr(9) + "\n";
      else if (!l.empty()) got += l + "\n";
    EXPECT_EQ(got, expected);
    // Two empty texts would also be equal, so this makes sure that the points did trigger the note
    // expected for each form.
    EXPECT_NE(expected.find(cells ? "Expanding search" : "Using nearest neighbor"), std::string::npos);
  }
}

}  // namespace
}  // namespace zefrin
