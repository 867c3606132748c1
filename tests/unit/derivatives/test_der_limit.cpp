// Slope limiters: the limiter functions, linear fields left alone, and local extrema flattened as each
// limiter's rules say (slope ratios on simple and joint cells, neighbour bounds over owned faces on simple
// cells and over all faces on joint and polygon cells).
#include <string>
#include <vector>

#include "test_der_fixture.h"

namespace zefrin {
namespace {

using test_der_limit = test_der;

TEST_F(test_der_limit, limiter_functions) {
  struct row {
    der_lib::slope_fn fn;
    const char* name;
    float r, want;
  };
  const row rows[] = {
      {der_lib::minmodslopelim, "minmod", 0.5f, 2.0f / 3.0f},  {der_lib::minmodslopelim, "minmod", 3.0f, 0.5f},
      {der_lib::vanleerslopelim, "van Leer", 0.5f, 8.0f / 9.0f}, {der_lib::vanleerslopelim, "van Leer", 3.0f, 0.75f},
      {der_lib::vanalbadaslopelim, "van Albada", 0.5f, 0.8f}, {der_lib::vanalbadaslopelim, "van Albada", 3.0f, 0.6f},
      {der_lib::musclslopelim, "MUSCL", 0.5f, 1.0f},         {der_lib::musclslopelim, "MUSCL", 3.0f, 1.0f},
      {der_lib::minmodfun, "minmodfun", -2.0f, 0.0f},        {der_lib::minmodfun, "minmodfun", 0.4f, 0.4f},
      {der_lib::minmodfun, "minmodfun", 7.0f, 1.0f},         {der_lib::venkatakrishnan, "venkat", 0.0f, 0.00049975f},
      {der_lib::venkatakrishnan, "venkat", 1.0f, 0.750062f}, {der_lib::venkatakrishnan, "venkat", 2.0f, 1.0f},
      {der_lib::venkatakrishnan, "venkat", 3.0f, 1.0714f},
  };
  for (const row& r : rows) EXPECT_TRUE(test_close(r.fn(r.r), r.want, 1e-4, 1e-5)) << r.name << " at " << r.r;
  // The slope-ratio limiters: 1 at r = 1, 0 for r <= 0.
  for (der_lib::slope_fn fn : {der_lib::minmodslopelim, der_lib::vanleerslopelim, der_lib::vanalbadaslopelim,
                               der_lib::musclslopelim}) {
    EXPECT_FLOAT_EQ(fn(1.0f), 1.0f);
    EXPECT_EQ(fn(0.0f), 0.0f);
    EXPECT_EQ(fn(-3.0f), 0.0f);
  }
}

// A linear field, ghost cells included, keeps its gradient under every limiter on uniform and stretched
// Cartesian grids.
TEST_F(test_der_limit, linear_field_is_left_alone) {
  const std::vector<std::vector<float>> widths[] = {{{10, 10, 10, 10, 10}, {10, 10, 10, 10}},
                                                   {{3, 5, 8, 13, 21}, {2, 4, 7, 11}}};
  for (const auto& w : widths) {
    reset_all_blocks();
    geo_default();
    der_default();
    test_cart(w[0], w[1]);
    der_def.islopelim = 1;
    der_init();
    array1<float> phi, u;
    test_fill(phi, [](double x, double y) { return 1.0 + 0.3 * x - 0.7 * y; });
    test_fill(u, [](double x, double y) { return -0.2 * x + 0.4 * y; });
    for (int code = 0; code <= 9; ++code) {
      SCOPED_TRACE(std::to_string(code) + (w[0][0] == 10 ? " uniform" : " stretched"));
      array1<float> gx, gy, ux, uy, vx, vy;
      for (array1<float>* a : {&gx, &gy, &ux, &uy, &vx, &vy}) test_zero(*a);
      der_lib::der_grad_eval(der_def.gopall, code, phi, gx, gy);
      der_lib::der_gradvec_eval(der_def.gopall, code, u, phi, ux, uy, vx, vy);
      for (int i = 1; i <= geo_def.ncells; ++i) {
        EXPECT_TRUE(test_close(gx(i), 0.3, 1e-5, 1e-5)) << i;
        EXPECT_TRUE(test_close(gy(i), -0.7, 1e-5, 1e-5)) << i;
        EXPECT_TRUE(test_close(ux(i), -0.2, 1e-5, 1e-5)) << i;
        EXPECT_TRUE(test_close(uy(i), 0.4, 1e-5, 1e-5)) << i;
        EXPECT_EQ(vx(i), gx(i));
        EXPECT_EQ(vy(i), gy(i));
      }
    }
  }
}

class test_der_extremum : public test_der {
 protected:
  // phi 0 everywhere but 1 at cell c; gradient (gx0, gy0) everywhere; the field is limited with code.
  static void test_peak(int c, int code, float gx0, float gy0, array1<float>& gx, array1<float>& gy) {
    array1<float> phi;
    test_zero(phi);
    phi(c) = 1.0f;
    test_zero(gx);
    test_zero(gy);
    gx.fill(gx0);
    gy.fill(gy0);
    der_lib::slopelim(phi, code, gx, gy);
  }
};

TEST_F(test_der_extremum, slope_ratio_limiters_flatten_each_axis) {
  test_cart({10, 10, 10, 10, 10}, {10, 10, 10, 10, 10});
  der_def.islopelim = 1;
  der_init();
  const int c = test_cell(3, 3);
  for (int code = 1; code <= 4; ++code) {
    SCOPED_TRACE(code);
    array1<float> gx, gy;
    test_peak(c, code, 0.3f, -0.2f, gx, gy);
    EXPECT_EQ(gx(c), 0.0f);
    EXPECT_EQ(gy(c), 0.0f);
    // West of the peak the difference toward its own west neighbour is 0: unchanged. East of it
    // phi(E) = phi(i) != phi(W), so r = 0 and the x-gradient is 0.
    const int w = geo_def.cell2cell(4, c);
    EXPECT_EQ(gx(w), 0.3f);
    const int e = geo_def.cell2cell(2, c);
    EXPECT_EQ(gx(e), 0.0f);
    // A cell far from the peak: both differences zero, gradient unchanged.
    EXPECT_EQ(gx(test_cell(5, 5)), 0.3f);
  }
  // A maximum in x only (a ridge along y): dphiy is treated on its own.
  array1<float> phi, gx, gy;
  test_fill(phi, [](double x, double y) { return -std::fabs(x - 25.0) + 0.1 * y; });
  test_zero(gx);
  test_zero(gy);
  gx.fill(0.3f);
  gy.fill(0.1f);
  der_lib::slopelim(phi, 1, gx, gy);
  EXPECT_EQ(gx(c), 0.0f);
  EXPECT_TRUE(test_close(gy(c), 0.1, 1e-6));
}

TEST_F(test_der_extremum, neighbour_bound_limiters_on_cartesian_cells) {
  test_cart({10, 10, 10, 10, 10}, {10, 10, 10, 10, 10});
  der_init();
  const int c = test_cell(3, 3);  // its west and south neighbours have lower ids
  const float v0 = der_lib::venkatakrishnan(0.0f);
  struct row {
    int code;
    float gx0, gy0, gx, gy;
  };
  // The gradient (0.3, 0.2) extrapolates the peak upward at the east and north faces, the cell's owned
  // faces: flattened. The gradient (-0.1, -0.1) extrapolates it down toward the lower east and north
  // neighbours without passing them, and the overshoot at the west and south faces is not seen there:
  // unchanged. The steeper (-0.3, -0.2) passes the east neighbour: cut back to reach it (factor 1/1.5).
  const row rows[] = {{5, 0.3f, 0.2f, 0.0f, 0.0f},     {6, 0.3f, 0.2f, 0.3f * v0, 0.2f * v0},
                      {7, 0.3f, 0.2f, 0.0f, 0.0f},     {8, 0.3f, 0.2f, 0.3f * v0, 0.2f * v0},
                      {5, -0.1f, -0.1f, -0.1f, -0.1f}, {7, -0.1f, -0.1f, -0.1f, -0.1f},
                      {5, -0.3f, -0.2f, -0.2f, -0.2f}, {7, -0.3f, -0.2f, -0.2f, -0.2f}};
  for (const row& r : rows) {
    SCOPED_TRACE(std::to_string(r.code) + " " + std::to_string(r.gx0));
    array1<float> gx, gy;
    test_peak(c, r.code, r.gx0, r.gy0, gx, gy);
    EXPECT_TRUE(test_close(gx(c), r.gx, 1e-9, 1e-6));
    EXPECT_TRUE(test_close(gy(c), r.gy, 1e-9, 1e-6));
  }
  // A gradient too small to move any face value by 1e-6 is never limited by the Barth-Jespersen test.
  array1<float> gx, gy;
  test_peak(c, 5, 1.0e-8f, 1.0e-8f, gx, gy);
  EXPECT_EQ(gx(c), 1.0e-8f);
}

TEST_F(test_der_extremum, joint_cells_use_all_faces) {
  test_tel_grid();
  der_def.islopelim = 5;
  der_init();
  const geo_def_t& g = geo_def;
  int coarse = 0;
  for (int i = 1; i <= g.ncells; ++i)
    if (g.x(i) == 30.0f && g.y(i) == 10.0f) coarse = i;
  const float v0 = der_lib::venkatakrishnan(0.0f);
  // A strict maximum with a gradient pointing anywhere: some face extrapolates above the neighbours.
  for (const auto& [code, factor] : {std::pair{5, 0.0f}, std::pair{6, v0}, std::pair{7, 0.0f}, std::pair{8, v0}}) {
    SCOPED_TRACE(code);
    array1<float> gx, gy;
    test_peak(coarse, code, -0.3f, -0.2f, gx, gy);
    EXPECT_TRUE(test_close(gx(coarse), -0.3f * factor, 1e-9, 1e-6));
    EXPECT_TRUE(test_close(gy(coarse), -0.2f * factor, 1e-9, 1e-6));
  }
  // Code 8 at a joint cell: a face whose extrapolation exactly reaches its neighbour is limited by the
  // threshold test (3.001/4.001). phi is 1 at the cell and its north and south neighbours (faces with no
  // extrapolation), 2 at its west neighbour (d = rx*gx = -10*(-0.1) = 1, the difference), and -2 at its
  // two east neighbours (d = -1 against a difference of -3: no limiting).
  array1<float> phi, gx, gy;
  test_zero(phi);
  test_zero(gx);
  test_zero(gy);
  for (int k = 1; k <= g.ncface(coarse); ++k) {
    const int nb = g.cell2cell(k, coarse);
    const int side = g.facedir(k, coarse);
    phi(nb) = side == 4 ? 2.0f : (side == 2 ? -2.0f : 1.0f);
  }
  phi(coarse) = 1.0f;
  gx.fill(-0.1f);
  der_lib::slopelim(phi, 8, gx, gy);
  EXPECT_TRUE(test_close(gx(coarse), -0.1 * 3.001 / 4.001, 1e-9, 1e-5));
  array1<float> ux, uy, vx, vy, v;
  test_zero(v);
  test_zero(ux);
  test_zero(uy);
  test_zero(vx);
  test_zero(vy);
  ux.fill(-0.1f);
  der_lib::slopelimvec(phi, v, 8, ux, uy, vx, vy);
  EXPECT_EQ(ux(coarse), -0.1f);  // the vector form uses the overshoot test at joint cells
}

TEST_F(test_der_extremum, polygon_cells) {
  test_mesh_grid();
  der_def.islopelim = 1;
  der_init();
  const int c = 7;  // an interior triangle
  for (int k = 1; k <= geo_def.ncface(c); ++k) ASSERT_LE(geo_def.cell2cell(k, c), geo_def.ncells);
  const float v0 = der_lib::venkatakrishnan(0.0f);
  for (const auto& [code, factor] : {std::pair{1, 1.0f}, std::pair{4, 1.0f}, std::pair{5, 0.0f},
                                     std::pair{6, v0}, std::pair{7, 0.0f}, std::pair{8, v0}}) {
    SCOPED_TRACE(code);
    array1<float> gx, gy;
    test_peak(c, code, 0.3f, -0.2f, gx, gy);
    // Codes 1 to 4 serve Cartesian and telescoping cells only.
    EXPECT_TRUE(test_close(gx(c), 0.3f * factor, 1e-9, 1e-6));
    EXPECT_TRUE(test_close(gy(c), -0.2f * factor, 1e-9, 1e-6));
  }
}

TEST_F(test_der_extremum, small_differences_are_not_ratios) {
  test_cart({10, 10, 10, 10, 10}, {10, 10, 10, 10, 10});
  der_def.islopelim = 1;
  der_init();
  const int c = test_cell(3, 3);
  array1<float> phi, gx, gy;
  test_zero(phi);
  test_zero(gx);
  test_zero(gy);
  phi(geo_def.cell2cell(2, c)) = 5.0f;  // east far above, west equal to the cell
  gx.fill(0.5f);
  der_lib::slopelim(phi, 1, gx, gy);
  EXPECT_EQ(gx(c), 0.5f);
  // Unknown codes leave the gradient unlimited.
  phi(c) = 1.0f;
  for (int code : {0, 9, -1}) {
    der_lib::slopelim(phi, code, gx, gy);
    EXPECT_EQ(gx(c), 0.5f);
  }
}

}  // namespace
}  // namespace zefrin
