// The appliers' rules (wet cells renormalised, the default value, the extrapolation modes at and beyond
// the extrapolation distance, land cells, validity bounds), the shared kernels, and appliers that give
// the same bits on 1 and 4 threads.
#include <array>
#include <cstring>
#include <vector>

#include "interpolation/interp_lib_grids.h"
#include "interpolation/test_interp_fixture.h"
#include "interpolation/test_tables_grids.h"
#include "test_close.h"
#include "utilities/run_stopped.h"
#include "utilities/zefrin_omp.h"
#include "test_threads.h"

namespace zefrin {
namespace {

namespace il = interp_lib;

// Flow cells 1..4 hold 10, 20, 30, 40; the wave field starts at 5 everywhere.
struct flow_rule {
  const char* what;
  // Kind of point: 4 or 3 cells around it, 1 for a coincident cell, 0 for open water outside the
  // flow cells, -1 for land.
  int kind;
  // One weight per cell used. For kind 0 the first entry is the extrapolation weight of the
  // nearest cell, and 0 means beyond the extrapolation distance.
  std::array<float, 4> w;
  std::array<int, 4> wet;  // of cells 1..4
  int mode;
  // Result for the first component; the second is its negative unless the default applies.
  float expected;
};

TEST(test_appliers, flow_to_wave_rules) {
  // With cell 2 dry the rest is divided by the remaining weight: 0.25 * (10 + 30 + 40) / 0.75 =
  // 26.67. For open points with weight 0.3, mode 1 gives 0.3 * 10 = 3 and mode 2 gives 0.7 * 5 +
  // 0.3 * 10 = 6.5. A dry nearest cell yields the default before the mode counts, and land keeps
  // its value in the modes tried.
  const flow_rule rules[] = {
      {"four wet cells", 4, {0.25f, 0.25f, 0.25f, 0.25f}, {1, 1, 1, 1}, 1, 25.0f},
      {"one dry cell renormalised", 4, {0.25f, 0.25f, 0.25f, 0.25f}, {1, 0, 1, 1}, 1, (10.0f + 30 + 40) / 3},
      {"all dry: default", 4, {0.25f, 0.25f, 0.25f, 0.25f}, {0, 0, 0, 0}, 1, -999.0f},
      {"triangle", 3, {0.5f, 0.25f, 0.25f, 0}, {1, 1, 1, 1}, 0, 17.5f},
      {"coincident", 1, {1, 0, 0, 0}, {1, 1, 1, 1}, 0, 10.0f},
      {"open, mode 0 keeps", 0, {0.3f, 0, 0, 0}, {1, 1, 1, 1}, 0, 5.0f},
      {"open, mode 1 tapers", 0, {0.3f, 0, 0, 0}, {1, 1, 1, 1}, 1, 3.0f},
      {"open, mode 2 blends", 0, {0.3f, 0, 0, 0}, {1, 1, 1, 1}, 2, 0.7f * 5.0f + 0.3f * 10.0f},
      {"open, mode 3 copies", 0, {0.3f, 0, 0, 0}, {1, 1, 1, 1}, 3, 10.0f},
      {"open, another mode keeps", 0, {0.3f, 0, 0, 0}, {1, 1, 1, 1}, 7, 5.0f},
      {"open beyond R, mode 1", 0, {0, 0, 0, 0}, {1, 1, 1, 1}, 1, 0.0f},
      {"open beyond R, mode 2", 0, {0, 0, 0, 0}, {1, 1, 1, 1}, 2, 5.0f},
      {"open beyond R, mode 3", 0, {0, 0, 0, 0}, {1, 1, 1, 1}, 3, 10.0f},
      {"open and dry: default", 0, {0.3f, 0, 0, 0}, {0, 1, 1, 1}, 2, -999.0f},
      {"land keeps, mode 1", -1, {0.3f, 0, 0, 0}, {1, 1, 1, 1}, 1, 5.0f},
      {"land keeps, mode 3", -1, {0.3f, 0, 0, 0}, {1, 1, 1, 1}, 3, 5.0f},
  };
  array1<float> phi("phi"), phy("phy");
  array1<int> wet("wet");
  phi.allocate(4), phy.allocate(4), wet.allocate(4);
  // The second component mirrors the first, so mixed-up components show as a wrong sign.
  for (int m = 1; m <= 4; ++m) phi(m) = 10.0f * static_cast<float>(m), phy(m) = -phi(m);
  for (const flow_rule& r : rules) {
    SCOPED_TRACE(r.what);
    for (int m = 1; m <= 4; ++m) wet(m) = r.wet[static_cast<std::size_t>(m - 1)];
    // Grid table: (5, 1, 1) and (4, 1, 1); polygon table: (0:8, 1, 1) and (8, 1, 1) with the same cells.
    array3<int> ix("ix"), pix("pix");
    array3<float> wt("wt"), pwt("pwt");
    // The polygon table's first dimension starts at 0 because entry 0 holds the number of cells,
    // with the cells themselves from 1 to 8.
    ix.allocate(5, 1, 1), wt.allocate(4, 1, 1), pix.allocate(bounds(0, 8), 1, 1), pwt.allocate(8, 1, 1);
    ix(1, 1, 1) = r.kind;
    // Open and land points still name one cell, the nearest, so at least one entry is filled
    // although their kind is 0 or -1.
    const int used = std::max(r.kind, 1);
    pix(0, 1, 1) = used;
    for (int k = 1; k <= used; ++k) {
      // The grid table keeps the kind in entry 1, which shifts its cell numbers by one against the
      // weights.
      ix(k + 1, 1, 1) = k, wt(k, 1, 1) = r.w[static_cast<std::size_t>(k - 1)];
      pix(k, 1, 1) = k, pwt(k, 1, 1) = r.w[static_cast<std::size_t>(k - 1)];
    }
    array2<float> f("f"), fy("fy");
    f.allocate(1, 1), fy.allocate(1, 1);
    // These start values are what a "keeps" case must leave behind and what mode 2 blends with.
    f.fill(5.0f), fy.fill(-5.0f);
    il::interp_vec_tel2cart(4, phi, phy, wet, 1, 1, ix, wt, f, fy, -999.0f, r.mode);
    EXPECT_FLOAT_EQ(f(1, 1), r.expected);
    // The default is written to both components as it stands, without the mirrored sign.
    EXPECT_FLOAT_EQ(fy(1, 1), r.expected == -999.0f ? -999.0f : -r.expected);
    // A polygon table takes every point as a weighted mean of its cells, whatever the mode.
    if (r.kind > 0) {
      // Reset because the grid applier has just written f. Open and land cases are left out, as a
      // polygon table has no such kinds here.
      f.fill(5.0f);
      il::interp_scal_poly2cart(4, phi, wet, 1, 1, pix, pwt, f, -999.0f);
      EXPECT_FLOAT_EQ(f(1, 1), r.expected);
    }
  }
  // A polygon table of nine entries (a mesh node with eight cells) is read whole.
  array1<float> big("big");
  array1<int> allwet("allwet");
  big.allocate(8), allwet.allocate(8);
  allwet.fill(1);
  array3<int> pix("pix");
  array3<float> pwt("pwt");
  pix.allocate(bounds(0, 8), 1, 1), pwt.allocate(8, 1, 1);
  pix(0, 1, 1) = 8;
  for (int k = 1; k <= 8; ++k) big(k) = static_cast<float>(k), pix(k, 1, 1) = k, pwt(k, 1, 1) = 0.125f;
  array2<float> f("f");
  f.allocate(1, 1);
  il::interp_scal_poly2cart(8, big, allwet, 1, 1, pix, pwt, f, -999.0f);
  // The mean of 1 to 8 is 36 / 8 = 4.5. Reading just the first four cells would give 2.5 after
  // renormalising.
  EXPECT_FLOAT_EQ(f(1, 1), 4.5f);
}

// Wave cells (1,1)=10, (2,1)=20, (2,2)=30, (1,2)=40 on a 2 by 2 wave grid; the flow value starts at 5.
struct wave_rule {
  const char* what;
  // Indices of the first corner cell. A negative pair marks a flow point outside the wave grid and
  // names the nearest wave cell, so (-2, -1) refers to cell (2,1) with value 20.
  int i, j;
  // Corner weights; for an outside point just the first counts, as the extrapolation weight.
  std::array<float, 4> w;
  std::array<int, 4> wet;  // (1,1), (2,1), (2,2), (1,2)
  int mode;
  float expected;
};

TEST(test_appliers, wave_to_flow_rules) {
  // Outside with weight 0.4, mode 1 gives 0.4 * 20 = 8 and mode 2 gives 0.6 * 5 + 0.4 * 20 = 11.
  // From (2,2) the other corners would lie at index 3, off the grid, so they are clamped. The last
  // case shows that a dry nearest cell overrides even mode 3.
  const wave_rule rules[] = {
      {"midway", 1, 1, {0.25f, 0.25f, 0.25f, 0.25f}, {1, 1, 1, 1}, 1, 25.0f},
      {"two dry: mean of the others", 1, 1, {0.25f, 0.25f, 0.25f, 0.25f}, {1, 0, 1, 0}, 1, 20.0f},
      {"all dry: default", 1, 1, {0.25f, 0.25f, 0.25f, 0.25f}, {0, 0, 0, 0}, 1, -999.0f},
      {"outer cell, clamped corners", 2, 2, {1, 0, 0, 0}, {1, 1, 1, 1}, 0, 30.0f},
      {"outside, mode 0 keeps", -2, -1, {0.4f, 0, 0, 0}, {1, 1, 1, 1}, 0, 5.0f},
      {"outside, mode 1", -2, -1, {0.4f, 0, 0, 0}, {1, 1, 1, 1}, 1, 8.0f},
      {"outside, mode 2", -2, -1, {0.4f, 0, 0, 0}, {1, 1, 1, 1}, 2, 0.6f * 5.0f + 0.4f * 20.0f},
      {"outside, mode 3", -2, -1, {0.4f, 0, 0, 0}, {1, 1, 1, 1}, 3, 20.0f},
      {"beyond R, mode 1", -2, -1, {0, 0, 0, 0}, {1, 1, 1, 1}, 1, 0.0f},
      {"beyond R, mode 2", -2, -1, {0, 0, 0, 0}, {1, 1, 1, 1}, 2, 5.0f},
      {"beyond R, mode 3", -2, -1, {0, 0, 0, 0}, {1, 1, 1, 1}, 3, 20.0f},
      {"outside a dry cell: default", -2, -1, {0.4f, 0, 0, 0}, {1, 0, 1, 1}, 3, -999.0f},
  };
  array2<float> fx("fx"), fy("fy");
  array2<int> wet("wet");
  fx.allocate(2, 2), fy.allocate(2, 2), wet.allocate(2, 2);
  fx(1, 1) = 10, fx(2, 1) = 20, fx(2, 2) = 30, fx(1, 2) = 40;
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j) fy(i, j) = -fx(i, j);
  for (const wave_rule& r : rules) {
    SCOPED_TRACE(r.what);
    // The flags run counter-clockwise round the four cells, so the third belongs to (2,2) and the
    // fourth to (1,2).
    wet(1, 1) = r.wet[0], wet(2, 1) = r.wet[1], wet(2, 2) = r.wet[2], wet(1, 2) = r.wet[3];
    array2<int> ix("ix");
    array2<float> wt("wt");
    ix.allocate(2, 1), wt.allocate(4, 1);
    ix(1, 1) = r.i, ix(2, 1) = r.j;
    for (int k = 1; k <= 4; ++k) wt(k, 1) = r.w[static_cast<std::size_t>(k - 1)];
    array1<float> px("px"), py("py");
    px.allocate(1), py.allocate(1);
    // Start values for the modes that keep or blend the old flow value.
    px(1) = 5.0f, py(1) = -5.0f;
    il::interp_vec_cart2tel(2, 2, fx, fy, wet, ix, wt, 1, 1, px, py, -999.0f, r.mode);
    EXPECT_FLOAT_EQ(px(1), r.expected);
    EXPECT_FLOAT_EQ(py(1), r.expected == -999.0f ? -999.0f : -r.expected);
  }
}

TEST(test_appliers, curvilinear_corner_validity) {
  // Corners q1 (1,1), q2 (2,1), q3 (1,2), q4 (2,2), equal weights; missing value 50, bounds (0, 100) strict.
  struct corner_case {
    const char* what;
    std::array<float, 4> v, vy;  // q1..q4, x and y components
    bool vector;
    // First corner of the grid cell that holds the point; a zero means no cell was found.
    std::array<int, 2> pair;
    float expected;
  };
  // A corner counts when it is more than 0.001 from the missing value and strictly inside the
  // bounds; the rest are renormalised. 50.0005 drops out, leaving (20 + 30 + 40) / 3 = 30, and 0
  // and 100 both drop out, leaving 25. For a vector, a bad y component removes the corner from x
  // too: (10 + 20 + 30) / 3 = 20.
  const corner_case cases[] = {
      {"all valid", {10, 20, 30, 40}, {}, false, {1, 1}, 25.0f},
      {"within 0.001 of the missing value", {50.0005f, 20, 30, 40}, {}, false, {1, 1}, 30.0f},
      {"just off the missing value", {50.01f, 20, 30, 40}, {}, false, {1, 1}, (50.01f + 20 + 30 + 40) / 4},
      {"on a bound", {0, 20, 30, 100}, {}, false, {1, 1}, 25.0f},
      {"all invalid: default", {50, 0, 100, 50}, {}, false, {1, 1}, -7.0f},
      {"pair with a zero: default", {10, 20, 30, 40}, {}, false, {0, 0}, -7.0f},
      {"vector corner half invalid", {10, 20, 30, 40}, {1, 1, 1, 50}, true, {1, 1}, 20.0f},
  };
  for (const corner_case& c : cases) {
    SCOPED_TRACE(c.what);
    array2<float> fx("fx"), fy("fy");
    fx.allocate(2, 2), fy.allocate(2, 2);
    // Corners go row by row here, so the third is (1,2), unlike the counter-clockwise order of the
    // wave cells above.
    fx(1, 1) = c.v[0], fx(2, 1) = c.v[1], fx(1, 2) = c.v[2], fx(2, 2) = c.v[3];
    fy(1, 1) = c.vy[0], fy(2, 1) = c.vy[1], fy(1, 2) = c.vy[2], fy(2, 2) = c.vy[3];
    array2<int> ix("ix");
    array2<float> wt("wt");
    ix.allocate(2, 1), wt.allocate(4, 1);
    ix(1, 1) = c.pair[0], ix(2, 1) = c.pair[1];
    wt.fill(0.25f);
    array1<float> rx("rx"), ry("ry");
    rx.allocate(1), ry.allocate(1);
    if (c.vector) {
      il::interp_vec_curv2tel(2, 2, 1, 1, ix, wt, 50.0f, 0.0f, 100.0f, -7.0f, fx, rx, fy, ry);
      EXPECT_FLOAT_EQ(rx(1), c.expected);
      EXPECT_FLOAT_EQ(ry(1), 1.0f);
      // The same routine serves scalars and vectors: passing the second field and result as
      // pointers turns on the vector rule.
      il::interp_curv2pts(2, 2, 1, ix, wt, 50.0f, 0.0f, 100.0f, -7.0f, fx, rx, &fy, &ry);
      EXPECT_FLOAT_EQ(rx(1), c.expected);
    } else {
      il::interp_scal_curv2tel(2, 2, 1, 1, ix, wt, 50.0f, 0.0f, 100.0f, -7.0f, fx, rx);
      EXPECT_FLOAT_EQ(rx(1), c.expected);
      // ry serves as a second scalar result here, so the two routines can be compared exactly.
      il::interp_curv2pts(2, 2, 1, ix, wt, 50.0f, 0.0f, 100.0f, -7.0f, fx, ry);
      EXPECT_EQ(ry(1), rx(1));
    }
  }
}

TEST(test_appliers, taper_quadrilateral_and_triangle_kernels) {
  struct taper_case {
    float d, r, expected;
  };
  // The weight falls from 1 at distance 0 to 0 at the extrapolation distance and stays 0 beyond. A
  // zero or negative extrapolation distance must give 0, not a NaN from the division.
  for (const taper_case& c : {taper_case{0, 10, 1}, taper_case{5, 10, 0.5f}, taper_case{10, 10, 0},
                              taper_case{20, 10, 0}, taper_case{1, 0, 0}, taper_case{1, -3, 0}}) {
    EXPECT_NEAR(il::xtrapfunc(c.d, c.r), c.expected, 1.0e-6f) << c.d << " " << c.r;
    EXPECT_FALSE(std::isnan(il::xtrapfunc(c.d, c.r)));
  }

  // Quadrilaterals: a convex one (its centre, a point outside), and parallelograms, where the quadratic
  // has no square term, at known (l, m).
  struct quad_case {
    const char* what;
    // Corners in counter-clockwise order.
    std::array<float, 4> x, y;
    float px, py;
    std::array<float, 4> w;  // expected; all 0 outside
  };
  // For the unit square l = 0.25 and m = 0.5, so the weights are 0.75 * 0.5, 0.25 * 0.5, 0.25 *
  // 0.5 and 0.75 * 0.5. The rotated rectangle has l = 0.625 and m = 0.375, which makes the second
  // weight 0.625 * 0.625 = 0.390625.
  const quad_case quads[] = {
      {"unit square", {0, 1, 1, 0}, {0, 0, 1, 1}, 0.25f, 0.5f, {0.375f, 0.125f, 0.125f, 0.375f}},
      {"sheared parallelogram", {0, 4, 6, 2}, {0, 0, 3, 3}, 3.0f, 1.5f, {0.25f, 0.25f, 0.25f, 0.25f}},
      {"rotated rectangle", {0, 3, 2, -1}, {0, 1, 4, 3}, 1.5f, 1.75f, {0.234375f, 0.390625f, 0.234375f, 0.140625f}},
      {"outside", {0, 1, 1, 0}, {0, 0, 1, 1}, 1.5f, 0.5f, {0, 0, 0, 0}},
  };
  for (const quad_case& q : quads) {
    SCOPED_TRACE(q.what);
    std::array<float, 4> a{}, b{}, w{};
    // The mapping fills a and b from the corners, and the weights are then solved from them, so
    // this call has to come first.
    il::interp_quad_mapping(q.x, q.y, a, b);
    il::interp_quad_bilinear_coef(a, b, q.px, q.py, w);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(w[static_cast<std::size_t>(k)], q.w[static_cast<std::size_t>(k)], 1.0e-6f) << k;
  }
  // A convex quadrilateral that is no parallelogram: four weights summing to 1 that give back the point.
  {
    // The alternating sum of y, 0 - 1 + 5 - 3, is 1 and not 0, so the square term stays in the
    // quadratic.
    const std::array<float, 4> x{0, 5, 4, -1}, y{0, 1, 5, 3};
    std::array<float, 4> a{}, b{}, w{};
    il::interp_quad_mapping(x, y, a, b);
    il::interp_quad_bilinear_coef(a, b, 2.0f, 2.25f, w);
    EXPECT_NEAR(w[0] + w[1] + w[2] + w[3], 1.0f, 1.0e-6f);
    float xs = 0, ys = 0;
    // Weighting the corners must return the point itself, which also catches weights given to the
    // wrong corners.
    for (int k = 0; k < 4; ++k) xs += w[static_cast<std::size_t>(k)] * x[static_cast<std::size_t>(k)], ys += w[static_cast<std::size_t>(k)] * y[static_cast<std::size_t>(k)];
    EXPECT_NEAR(xs, 2.0f, 1.0e-5f);
    EXPECT_NEAR(ys, 2.25f, 1.0e-5f);
  }
}

// A separate suite name is needed because GoogleTest does not allow TEST and TEST_F in one suite.
class test_appliers_stop : public test_interp {};

TEST_F(test_appliers_stop, degenerate_triangle_stops_the_run) {
  // The three corners lie on one line, so the area is zero and no weights exist.
  const std::array<float, 3> xt{0, 1, 2}, yt{0, 1, 2};
  std::array<float, 3> w{};
  EXPECT_THROW(il::interp_coef_tri(0.5f, 0.5f, xt, yt, w), run_stopped);
}

// Appliers on real tables give the same bits on one thread and on four.
TEST_F(test_appliers_stop, appliers_give_the_same_bits_on_1_and_4_threads) {
  test_load_tel(dir_, test_tel_grid_text(8, 6, 20.0f, 3, 5, 2, 4), false);
  const geo_def_t& g = geo_def;
  test_flow_flags();
  array1<float> phi("phi");
  phi.allocate(g.ncellsD);
  // Smooth values with long fractions make rounding visible: a sum taken in another order could
  // differ in its last bits.
  for (int m = 1; m <= g.ncellsD; ++m) phi(m) = std::sin(0.1f * g.x(m)) + std::cos(0.07f * g.y(m));
  // Every seventh cell is made dry, so the renormalising branch runs as well.
  for (int m = 1; m <= g.ncellsD; m += 7) flow_def.iwet(m) = 0;
  const test_wave w = test_wave_over(75.0f, 4.0f, 3.0f);
  array1<float> dxw("dxw"), dyw("dyw");
  const array1<float> xw = test_centres(w.dxs, dxw), yw = test_centres(w.dys, dyw);
  const int nx = xw.size(), ny = yw.size(), nd = g.ncellsD;
  array3<int> ix("ix");
  array3<float> wt("wt");
  ix.allocate(5, nx, ny), wt.allocate(4, nx, ny);
  array1<bndstr_type> nobnd("bndstr");
  // This table and the reverse one below are built once and shared by both runs, so differences in
  // their results can come from the appliers alone.
  il::interp_coef_tel2cart(g.ncells, g.ncellsD, g.nmaxfaces, g.xorigin, g.yorigin, g.gridangle, g.x, g.y, g.dx, g.dy,
                           g.cell2cell, g.facedir, g.ncface, nx, ny, w.x0, w.y0, w.az, xw, yw, 30.0f, 0, nobnd, ix, wt);
  array2<int> cix("cix"), wwet("wwet");
  array2<float> cwt("cwt");
  cix.allocate(2, nd), cwt.allocate(4, nd), wwet.allocate(nx, ny);
  il::interp_coef_cart2tel(nx, ny, w.x0, w.y0, w.az, xw, yw, dxw, dyw, nd, nd, g.xorigin, g.yorigin, g.gridangle, g.x,
                           g.y, 30.0f, cix, cwt);
  // Wave cells whose index product is a multiple of 5 are dry.
  for (int i = 1; i <= nx; ++i)
    for (int j = 1; j <= ny; ++j) wwet(i, j) = (i * j) % 5 != 0;
  // One chain of appliers: flow to wave gives f, and f then feeds both the way back to the flow
  // cells and the curvilinear applier. A difference in f would therefore spread to the other two
  // results.
  auto run = [&](int threads, array2<float>& f, array1<float>& back, array1<float>& curv) {
    test_force_threads(threads);
    f.allocate(nx, ny);
    // Mode 2 blends with what the array already holds, so both runs must start from the same fill.
    f.fill(1.5f);
    il::interp_scal_tel2cart(nd, phi, flow_def.iwet, nx, ny, ix, wt, f, -999.0f, 2);
    back.allocate(nd);
    back.fill(0.5f);
    il::interp_scal_cart2tel(nx, ny, f, wwet, cix, cwt, nd, nd, back, -999.0f, 2);
    // The wave grid's nodes as a curvilinear grid, applied back at the flow centres.
    array2<float> xg("xg"), yg("yg");
    test_make_curv(nx, ny, 3.0f, xg, yg);
    array2<int> kix("kix");
    array2<float> kwt("kwt");
    kix.allocate(2, nd), kwt.allocate(4, nd);
    array1<float> qx("qx"), qy("qy");
    qx.allocate(nd), qy.allocate(nd);
    for (int m = 1; m <= nd; ++m) qx(m) = 0.5f * g.x(m), qy(m) = 0.4f * g.y(m);
    // This table is built inside the run, so its construction is also covered by the comparison
    // between thread counts.
    il::interp_coef_curv2pts(nx, ny, xg, yg, nd, nd, qx, qy, kix, kwt);
    curv.allocate(nd);
    // The missing value is the default that the first applier writes, so wave points without a wet
    // flow cell are skipped. The bounds are wide enough to reject nothing else here.
    il::interp_curv2pts(nx, ny, nd, kix, kwt, -999.0f, -1e30f, 1e30f, -5.0f, f, curv);
  };
  array2<float> f1("f1"), f4("f4");
  array1<float> b1("b1"), b4("b4"), c1("c1"), c4("c4");
  run(1, f1, b1, c1);
  run(4, f4, b4, c4);
  // Goes back to one thread, so the forced count does not carry over into later tests.
  set_thread_count(1);
  // Comparing bytes is stricter than comparing floats: even 0 and -0 would count as different.
  EXPECT_EQ(std::memcmp(f1.data(), f4.data(), sizeof(float) * static_cast<std::size_t>(f1.size())), 0);
  EXPECT_EQ(std::memcmp(b1.data(), b4.data(), sizeof(float) * static_cast<std::size_t>(b1.size())), 0);
  EXPECT_EQ(std::memcmp(c1.data(), c4.data(), sizeof(float) * static_cast<std::size_t>(c1.size())), 0);
}

}  // namespace
}  // namespace zefrin
