// Planar geometry of the grid library, against shapes whose answers follow from elementary geometry.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "geospatial/geo_lib.h"

namespace zefrin {
namespace {

using geo_lib::poly_side;

TEST(test_geo_planar, areas_and_point_tests) {
  // A small triangle far from the origin: the shift keeps the tests exact in 4 bytes.
  const std::array<float, 3> tx{1000000.0f, 1000010.0f, 1000000.0f}, ty{1000000.0f, 1000000.0f, 1000010.0f};
  EXPECT_FLOAT_EQ(geo_lib::triangle_area(tx, ty), 50.0f);
  EXPECT_TRUE(geo_lib::intriangle(1000002.0f, 1000002.0f, tx, ty));
  EXPECT_TRUE(geo_lib::intriangle(1000005.0f, 1000005.0f, tx, ty)) << "on the hypotenuse";
  EXPECT_FALSE(geo_lib::intriangle(1000008.0f, 1000008.0f, tx, ty));

  const std::array<float, 3> cx{0.0f, 1.0f, 2.0f}, cy{0.0f, 1.0f, 2.0f};
  EXPECT_FALSE(geo_lib::intriangle(1.0f, 1.0f, cx, cy)) << "collinear vertices contain nothing";
  EXPECT_FALSE(geo_lib::intriangle(0.5f, 0.5f, cx, cy));

  const std::array<float, 4> qx{0.0f, 3.0f, 3.0f, 0.0f}, qy{0.0f, 0.0f, 2.0f, 2.0f};
  EXPECT_FLOAT_EQ(geo_lib::quad_area(qx, qy), 6.0f);
  EXPECT_FLOAT_EQ(geo_lib::poly_area(4, 4, qx, qy), 6.0f);
  EXPECT_EQ(geo_lib::poly_area(4, 0, qx, qy), 0.0f);
  EXPECT_TRUE(geo_lib::inquad(1.0f, 1.0f, qx, qy));
  EXPECT_TRUE(geo_lib::inquad(3.0f, 1.0f, qx, qy)) << "on an edge";
  EXPECT_FALSE(geo_lib::inquad(3.5f, 1.0f, qx, qy));
  EXPECT_FALSE(geo_lib::inquad(1.0f, 1.0f, qx, qy, 0.0f)) << "a zero area passed in";
  EXPECT_TRUE(geo_lib::inpolyold(1.0f, 1.0f, 4, 4, qx, qy));
  EXPECT_TRUE(geo_lib::inpolyold(0.0f, 2.0f, 4, 4, qx, qy)) << "a vertex";
  EXPECT_FALSE(geo_lib::inpolyold(-0.5f, 1.0f, 4, 4, qx, qy));
}

TEST(test_geo_planar, crossing_test_ignores_the_vertex_order) {
  const std::vector<std::array<int, 4>> orders{{0, 1, 2, 3}, {3, 2, 1, 0}, {2, 0, 3, 1}, {1, 3, 0, 2}};
  const float sx[4] = {0.0f, 1.0f, 1.0f, 0.0f}, sy[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  struct point_case {
    float x, y;
    bool inside;
  };
  const point_case pts[] = {{0.5f, 0.5f, true}, {0.0f, 0.5f, true},  {1.0f, 0.5f, false},
                            {0.5f, 0.0f, true}, {0.5f, 1.0f, false}, {1.5f, 0.5f, false}};
  for (const auto& o : orders) {
    std::array<float, 6> x{}, y{};  // capacity above the vertex count
    for (int k = 0; k < 4; ++k) {
      x[static_cast<std::size_t>(k)] = sx[o[static_cast<std::size_t>(k)]];
      y[static_cast<std::size_t>(k)] = sy[o[static_cast<std::size_t>(k)]];
    }
    const std::array<float, 6> x0 = x, y0 = y;
    // The 8-byte form gives the same answers, also on the square moved to projected coordinates of some
    // 10^6 m, where a 4-byte coordinate would no longer hold a unit's fraction.
    std::array<double, 6> xd{}, yd{};
    for (int k = 0; k < 4; ++k) {
      xd[static_cast<std::size_t>(k)] = 1.0e6 + x[static_cast<std::size_t>(k)];
      yd[static_cast<std::size_t>(k)] = 3.0e6 + y[static_cast<std::size_t>(k)];
    }
    for (const point_case& p : pts) {
      EXPECT_EQ(geo_lib::inpoly(p.x, p.y, 6, 4, x, y), p.inside) << p.x << "," << p.y;
      EXPECT_EQ(geo_lib::inpoly(1.0e6 + p.x, 3.0e6 + p.y, 6, 4, std::span<const double>(xd), std::span<const double>(yd)),
                p.inside)
          << "8 bytes: " << p.x << "," << p.y;
    }
    EXPECT_EQ(x, x0) << "the caller's vertices are not reordered";
    EXPECT_EQ(y, y0);
    geo_lib::poly_sort(6, 4, x, y);
    // Bearings from the centre, ascending from -pi: south-west, north-west, north-east, south-east.
    EXPECT_EQ((std::array<float, 4>{x[0], x[1], x[2], x[3]}), (std::array<float, 4>{0, 0, 1, 1}));
    EXPECT_EQ((std::array<float, 4>{y[0], y[1], y[2], y[3]}), (std::array<float, 4>{0, 1, 1, 0}));
  }
  const std::array<float, 1> one{0.0f};
  EXPECT_FALSE(geo_lib::inpoly(0.0f, 0.0f, 1, 1, one, one));
}

TEST(test_geo_planar, segment_intersections) {
  struct seg_case {
    float x1, y1, x2, y2, x3, y3, x4, y4, xi, yi;
    int flag;
  };
  const seg_case cases[] = {
      {0, 0, 2, 2, 0, 2, 2, 0, 1, 1, 0},       // crossing inside both
      {0, 0, 1, 1, 3, 0, 4, -1, 1.5f, 1.5f, 1},  // the lines meet outside both segments
      {0, 0, 1, 0, 0, 1, 1, 1, 0, 0, -1},       // parallel
      {0, 0, 2, 0, 1, -1, 1, 1, 1, 0, 1},       // on a segment parallel to an axis: strict bounds fail
  };
  for (const seg_case& c : cases) {
    float xi = -7.0f, yi = -7.0f;
    int flag = -9;
    geo_lib::line_line_intercept(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, xi, yi, flag);
    EXPECT_EQ(flag, c.flag);
    EXPECT_FLOAT_EQ(xi, c.xi);
    EXPECT_FLOAT_EQ(yi, c.yi);
    // The 8-byte form: the same flags and points.
    double xd = -7.0, yd = -7.0;
    int fd = -9;
    geo_lib::line_line_intercept(double(c.x1), double(c.y1), double(c.x2), double(c.y2), double(c.x3), double(c.y3),
                                 double(c.x4), double(c.y4), xd, yd, fd);
    EXPECT_EQ(fd, c.flag);
    EXPECT_DOUBLE_EQ(xd, c.xi);
    EXPECT_DOUBLE_EQ(yd, c.yi);
  }
}

TEST(test_geo_planar, polyvar_of_a_square_either_way_round) {
  const float ccw_x[4] = {0, 2, 2, 0}, ccw_y[4] = {0, 0, 2, 2};
  for (const bool clockwise : {false, true}) {
    std::array<float, 4> x{}, y{};
    for (int k = 0; k < 4; ++k) {
      const int src = clockwise ? (4 - k) % 4 : k;  // 0, 3, 2, 1
      x[static_cast<std::size_t>(k)] = ccw_x[src];
      y[static_cast<std::size_t>(k)] = ccw_y[src];
    }
    float area = 0.0f, xc = 0.0f, yc = 0.0f;
    std::array<poly_side, 4> s{};
    geo_lib::polyvar(4, 4, x, y, area, xc, yc, s);
    EXPECT_FLOAT_EQ(area, 4.0f);
    EXPECT_FLOAT_EQ(xc, 1.0f);
    EXPECT_FLOAT_EQ(yc, 1.0f);
    for (int k = 0; k < 4; ++k) {
      const poly_side& f = s[static_cast<std::size_t>(k)];
      const int k1 = (k + 1) % 4;
      const float mx = (x[static_cast<std::size_t>(k)] + x[static_cast<std::size_t>(k1)]) / 2.0f;
      const float my = (y[static_cast<std::size_t>(k)] + y[static_cast<std::size_t>(k1)]) / 2.0f;
      // On a square the normal is the unit vector from the centre to the side midpoint.
      EXPECT_FLOAT_EQ(f.ds, 2.0f);
      EXPECT_FLOAT_EQ(f.fnx, mx - 1.0f);
      EXPECT_FLOAT_EQ(f.fny, my - 1.0f);
      EXPECT_FLOAT_EQ(f.rx, mx - 1.0f);
      EXPECT_FLOAT_EQ(f.ry, my - 1.0f);
      EXPECT_FLOAT_EQ(f.rnx, f.rx);
      EXPECT_FLOAT_EQ(f.rny, f.ry);
      EXPECT_EQ(f.rpx, 0.0f);
      EXPECT_EQ(f.rpy, 0.0f);
      EXPECT_FLOAT_EQ(f.dsx, 2.0f * f.fnx);
      EXPECT_FLOAT_EQ(f.dsy, 2.0f * f.fny);
    }
    if (!clockwise) {  // side 1 is the bottom
      EXPECT_FLOAT_EQ(s[0].fny, -1.0f);
      EXPECT_FLOAT_EQ(s[0].ry, -1.0f);
    }
  }
}

TEST(test_geo_planar, polyvar_of_a_skewed_cell_keeps_the_split_inside) {
  // A thin parallelogram leaning far over, turned by 0.3 rad so that no side is parallel to an axis: for
  // its short sides the midpoint moved back along the normal onto the centroid's line falls outside.
  const float px0[4] = {0.0f, 1.0f, 11.0f, 10.0f}, py0[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  std::array<float, 4> x{}, y{};
  const float c = std::cos(0.3f), sn = std::sin(0.3f);
  for (int k = 0; k < 4; ++k) {
    x[static_cast<std::size_t>(k)] = px0[k] * c - py0[k] * sn;
    y[static_cast<std::size_t>(k)] = px0[k] * sn + py0[k] * c;
  }
  float area = 0.0f, xc = 0.0f, yc = 0.0f;
  std::array<poly_side, 4> s{};
  geo_lib::polyvar(4, 4, x, y, area, xc, yc, s);
  EXPECT_NEAR(area, 1.0f, 1e-5f);
  EXPECT_NEAR(xc, 5.5f * c - 0.5f * sn, 1e-5f);
  EXPECT_NEAR(yc, 5.5f * sn + 0.5f * c, 1e-5f);
  for (int k = 0; k < 4; ++k) {
    const poly_side& f = s[static_cast<std::size_t>(k)];
    EXPECT_NEAR(f.rnx + f.rpx, f.rx, 1e-5f);
    EXPECT_NEAR(f.rny + f.rpy, f.ry, 1e-5f);
    // The split point lies inside the cell or on its boundary.
    const std::array<float, 4> xs = x, ys = y;
    EXPECT_TRUE(geo_lib::inpolyold(xc + f.rpx, yc + f.rpy, 4, 4, xs, ys, area)) << "side " << k + 1;
  }
  // In the unturned frame the bottom side's midpoint (0.5, 0) moved back onto the centroid's line gives
  // (0.5, 0.5), outside; the segment between them leaves the cell through the left side y = x/10 at
  // (0.5, 0.05). So rn = (0, -0.05) and rp = (0.5, 0.05) - (5.5, 0.5). The top side mirrors it.
  auto turned = [&](float vx, float vy) { return std::pair{vx * c - vy * sn, vx * sn + vy * c}; };
  const auto [rn1x, rn1y] = turned(0.0f, -0.05f);
  const auto [rp1x, rp1y] = turned(-5.0f, -0.45f);
  EXPECT_NEAR(s[0].rnx, rn1x, 1e-5f);
  EXPECT_NEAR(s[0].rny, rn1y, 1e-5f);
  EXPECT_NEAR(s[0].rpx, rp1x, 1e-5f);
  EXPECT_NEAR(s[0].rpy, rp1y, 1e-5f);
  const auto [rn3x, rn3y] = turned(0.0f, 0.05f);
  EXPECT_NEAR(s[2].rnx, rn3x, 1e-5f);
  EXPECT_NEAR(s[2].rny, rn3y, 1e-5f);
}

TEST(test_geo_planar, polyvar_in_eight_bytes_far_from_the_origin) {
  // The same unit triangle at the origin and at projected coordinates of millions of metres.
  const double ox = 612345.37, oy = 4512345.71;
  const std::array<double, 3> x0{0.0, 1.3, 0.2}, y0{0.0, 0.1, 0.9};
  std::array<double, 3> x1{}, y1{};
  for (int k = 0; k < 3; ++k) {
    x1[static_cast<std::size_t>(k)] = x0[static_cast<std::size_t>(k)] + ox;
    y1[static_cast<std::size_t>(k)] = y0[static_cast<std::size_t>(k)] + oy;
  }
  double a0 = 0, xc0 = 0, yc0 = 0, a1 = 0, xc1 = 0, yc1 = 0;
  std::array<geo_lib::poly_side_t<double>, 3> s0{}, s1{};
  geo_lib::polyvar(3, 3, x0, y0, a0, xc0, yc0, s0);
  geo_lib::polyvar(3, 3, x1, y1, a1, xc1, yc1, s1);
  EXPECT_NEAR(a0, 0.5 * std::fabs(1.3 * 0.9 - 0.2 * 0.1), 1e-12);
  EXPECT_NEAR(a1, a0, 1e-9);
  EXPECT_NEAR(xc1 - ox, xc0, 1e-9);
  EXPECT_NEAR(yc1 - oy, yc0, 1e-9);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(s1[static_cast<std::size_t>(k)].rnx, s0[static_cast<std::size_t>(k)].rnx, 1e-9);
    EXPECT_NEAR(s1[static_cast<std::size_t>(k)].rpy, s0[static_cast<std::size_t>(k)].rpy, 1e-9);
  }
}

}  // namespace
}  // namespace zefrin
