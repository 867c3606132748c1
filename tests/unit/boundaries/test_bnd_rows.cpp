// The rows the boundary completion leaves for the cells next to walls, dry cells and single water-level
// faces, against values worked out by hand from the cell sizes: side-wall friction on rectangular cells
// (so that the wall distances of x- and y-walls differ), the rows of dry cells in both systems, the damped
// balance velocity with Coriolis, and the mesh branch of single water-level strings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "boundaries/bnd_apply.h"
#include "boundaries/bnd_def.h"
#include "boundaries/boundaries.h"
#include "boundaries/test_bnd_fixture.h"
#include "derivatives/derivatives.h"
#include "flow/flow_system.h"
#include "friction/fric_def.h"
#include "interpolation/interp_lib.h"

namespace zefrin {
namespace {

// (0.4 / ln(d / z0))^2, the log-law wall coefficient at distance d.
double test_wall(double d, double z0) {
  const double c = 0.4 / std::log(d / z0);
  return c * c;
}

class test_bnd_rows : public test_bnd {
 protected:
  void TearDown() override {
    fric_def.wallfric = true;
    fric_def.wallfac = 1.0f;
    bnd_def.veldamp = 0.0f;
    test_bnd::TearDown();
  }

  // 3 x 3 cells of 10 m along x and 4 m along y, 1.5 m deep at every face, everything wet (ghosts too),
  // flow arrays allocated.
  void test_rect() {
    test_grid_options o;
    o.ni = o.nj = 3;
    o.dx = 10.0f;
    o.dy = 4.0f;
    test_load_cart(dir_, o);
    test_fields();
  }
  void test_fields() {
    test_alloc();
    flow_def.iwet.fill(1);
    flow_def.hk.fill(1.5f);
    flow_def.h.fill(1.5f);
    flow_def.visk.fill(0.0f);
    flow_def.flux.fill(0.0f);
    flow_def.acoef.fill(1.0f);
    flow_def.su.fill(0.0f);
    flow_def.sv.fill(0.0f);
    flow_def.sp.fill(-5.0f);
    fric_def.rough.allocate(geo_def.ncellsD);
    fric_def.rough.fill(0.01f);
    fric_def.cfrict.allocate(geo_def.ncellsD);
    fric_def.cfrict.fill(0.003f);
    fric_def.wallfric = true;
    fric_def.wallfac = 2.0f;  // z0 = 0.02 m
  }
  static int test_face(int i, int side) {
    for (int k = 1; k <= geo_def.ncface(i); ++k)
      if (geo_def.facedir(k, i) == side) return k;
    return 0;
  }
};

// A wall along x (dry cell to the north) slows u with the wall distance dy/2 = 2 m over the face length
// 10 m; a wall along y (dry cell to the east) slows v with dx/2 = 5 m over 4 m. The dry cell's own rows
// say u = v = 0, whatever was in them; without wall friction the wet rows only copy sp.
TEST_F(test_bnd_rows, side_wall_friction_and_dry_rows_of_the_momentum_equations) {
  test_rect();
  const int c = test_cell(2, 2);
  struct row {
    int dry_i, dry_j;
    double spu, spv;
  };
  const double z0 = 0.02, u = 0.3, v = -0.2;
  for (const row r : {row{2, 3, -5.0 - 10.0 * 1.5 * test_wall(2.0, z0) * u, -5.0},
                      row{3, 2, -5.0, -5.0 - 4.0 * 1.5 * test_wall(5.0, z0) * std::fabs(v)}}) {
    SCOPED_TRACE(r.dry_i);
    flow_def.iwet.fill(1);
    flow_def.sp.fill(-5.0f);
    flow_def.su.fill(0.7f);
    flow_def.sv.fill(0.7f);
    flow_def.u.fill(static_cast<float>(u));
    flow_def.v.fill(static_cast<float>(v));
    const int d = test_cell(r.dry_i, r.dry_j);
    flow_def.iwet(d) = 0;
    bound_uv(flow_uv_system());
    EXPECT_NEAR(flow_def.spu(c), r.spu, 2e-6);
    EXPECT_NEAR(flow_def.spv(c), r.spv, 2e-6);
    EXPECT_EQ(flow_def.sp(c), -5.0f);
    for (const float x : {flow_def.u(d), flow_def.v(d), flow_def.su(d), flow_def.sv(d)}) EXPECT_EQ(x, 0.0f);
    for (const float x : {flow_def.sp(d), flow_def.spu(d), flow_def.spv(d)}) EXPECT_EQ(x, -1.0f);

    // The flow step lists the wet cells beside a dry one: the rows are the same, to the bit.
    array1<float> spu("spu"), spv("spv");
    spu = flow_def.spu;
    spv = flow_def.spv;
    array1<int> listed("listed");
    listed.allocate(geo_def.ncells);
    int n = 0;
    for (int i = 1; i <= geo_def.ncells; ++i) {
      bool beside = false;
      for (int k = 1; k <= geo_def.ncface(i); ++k) beside |= flow_def.iwet(geo_def.cell2cell(k, i)) == 0;
      if (flow_def.iwet(i) == 1 && beside) listed(++n) = i;
    }
    flow_def.sp.fill(-5.0f);
    flow_def.spu.fill(0.0f);
    flow_def.spv.fill(0.0f);
    uv_system sys = flow_uv_system();
    sys.wallcells = std::as_const(listed).view();
    sys.nwallcells = n;
    bound_uv(sys);
    for (int i = 1; i <= geo_def.ncells; ++i) {
      EXPECT_EQ(flow_def.spu(i), spu(i)) << "cell " << i;
      EXPECT_EQ(flow_def.spv(i), spv(i)) << "cell " << i;
    }
  }

  fric_def.wallfric = false;
  flow_def.sp.fill(-5.0f);
  bound_uv(flow_uv_system());
  EXPECT_EQ(flow_def.spu(c), -5.0f);
  EXPECT_EQ(flow_def.spv(c), -5.0f);
}

// On the diagonal of a square of two triangles the wall slows both components by the tangential speed:
// (0.3, 0.1) against a normal along (1, -1)/sqrt 2 leaves 0.4/sqrt 2 along the wall; the wall distance
// is that of the centroid from the middle of the diagonal, 5 sqrt 2 / 3 m, the face length 10 sqrt 2 m.
TEST_F(test_bnd_rows, side_wall_friction_on_an_oblique_face) {
  test_load_2dm(dir_, "E3T 1 1 2 3\nE3T 2 1 3 4\nND 1 0 0 1\nND 2 10 0 1\nND 3 10 10 1\nND 4 0 10 1\n");
  test_fields();
  ASSERT_EQ(geo_def.ncells, 2);
  int c = 0;
  for (int i = 1; i <= 2; ++i)
    if (geo_def.x(i) > geo_def.y(i)) c = i;  // the triangle below the diagonal
  ASSERT_NE(c, 0);
  flow_def.iwet(3 - c) = 0;
  flow_def.u.fill(0.3f);
  flow_def.v.fill(0.1f);
  bound_uv(flow_uv_system());
  const double s2 = std::sqrt(2.0);
  const double expected = -5.0 - 10.0 * s2 * 1.5 * test_wall(5.0 * s2 / 3.0, 0.02) * 0.4 / s2;
  EXPECT_NEAR(flow_def.spu(c), expected, 5e-6);
  EXPECT_NEAR(flow_def.spv(c), expected, 5e-6);
}

// The pressure-correction row of a dry cell: the plain mean of its wet neighbours, ghosts included, when
// a neighbour is wet, even a ghost alone; else the ds/dn-weighted mean over its active neighbours (0.4
// across x faces, 2.5 across y faces of 10 m x 4 m cells) with ghost faces at 0. Wet rows are left alone.
TEST_F(test_bnd_rows, pressure_correction_rows_of_dry_cells) {
  test_rect();
  for (int m = 1; m <= geo_def.ncellsD; ++m) flow_def.p(m) = 0.1f * static_cast<float>(m);
  for (const auto& [i, j] : {std::pair{1, 1}, {2, 1}, {3, 1}, {2, 2}}) flow_def.iwet(test_cell(i, j)) = 0;
  const int wet = test_cell(3, 3);
  const auto nb = [](int i, int side) { return geo_def.cell2cell(test_face(i, side), i); };
  const int ghost = nb(test_cell(2, 1), 3);
  flow_def.iwet(ghost) = 0;
  bound_pp(flow_pp_system());
  const auto& p = flow_def.p;

  // (1, 1): north wet, east dry, south and west ghosts wet.
  const int a = test_cell(1, 1);
  const float wa[5] = {0, 1, 0, 1, 1};
  float expect = 0.0f;
  for (int side = 1; side <= 4; ++side) {
    EXPECT_EQ(flow_def.acoef(test_face(a, side), a), wa[side]) << side;
    expect += wa[side] * p(nb(a, side));
  }
  EXPECT_NEAR(flow_def.su(a), expect - 3.0f * p(a), 1e-5);
  EXPECT_EQ(flow_def.sp(a), 0.0f);

  // (2, 1): no wet active neighbour.
  const int b = test_cell(2, 1);
  const float wb[5] = {0, 2.5f, 0.4f, 0.0f, 0.4f};
  expect = 0.0f;
  for (int side = 1; side <= 4; ++side) {
    EXPECT_NEAR(flow_def.acoef(test_face(b, side), b), wb[side], 1e-6) << side;
    expect += wb[side] * p(nb(b, side));
  }
  EXPECT_NEAR(flow_def.su(b), expect - 3.3f * p(b), 2e-5);
  EXPECT_EQ(flow_def.sp(b), 0.0f);

  EXPECT_EQ(flow_def.sp(wet), -5.0f);
  EXPECT_EQ(flow_def.su(wet), 0.0f);
  for (int k = 1; k <= geo_def.ncface(wet); ++k) EXPECT_EQ(flow_def.acoef(k, wet), 1.0f);

  // The water beyond an open face (a wet ghost) is the level of a dry cell that has no wet active neighbour:
  // a grid that starts dry fills from its strings.
  flow_def.iwet(ghost) = 1;
  bound_pp(flow_pp_system());
  for (int side = 1; side <= 4; ++side) EXPECT_EQ(flow_def.acoef(test_face(b, side), b), side == 3 ? 1.0f : 0.0f) << side;
  EXPECT_NEAR(flow_def.su(b), p(ghost) - p(b), 1e-5);
  EXPECT_EQ(flow_def.sp(b), 0.0f);
}

// A single water-level face with damping at inflow or without flow takes the velocity at which friction
// and damping balance the slope and Coriolis: u = h (f v - dp/dx) / (cd |u| + damping) + us on an east
// face, v = h (-dp/dy - f u) / (...) + vs on a north face. At outflow it is the face-flux velocity.
TEST_F(test_bnd_rows, damped_balance_velocity_of_single_level_faces) {
  test_rect();
  interp_lib::interp_coef_cell2face();
  der_init();
  const int i = test_cell(2, 2);
  flow_def.u.fill(0.4f);
  flow_def.v.fill(0.5f);
  flow_def.fcor.allocate(geo_def.ncellsD);
  flow_def.fcor.fill(1.0e-3f);
  flow_def.dpx.fill(0.01f);
  flow_def.dpy.fill(-0.02f);
  flow_def.uv.fill(0.6f);
  flow_def.us.fill(0.05f);
  flow_def.vs.fill(-0.03f);
  flow_def.vis.fill(0.0f);
  bnd_def.veldamp = 2.0f;
  const double den = 0.003 * 0.6 + 2.0;
  struct row {
    int side;
    float flux;
    double ghost_normal;
  };
  for (const row r : {row{2, 0.0f, 1.5 * (1.0e-3 * 0.5 - 0.01) / den + 0.05},
                      row{2, -3.0f, 1.5 * (1.0e-3 * 0.5 - 0.01) / den + 0.05},
                      row{1, -3.0f, 1.5 * (0.02 - 1.0e-3 * 0.4) / den - 0.03},
                      row{2, 3.0f, 3.0 / (4.0 * 1.5)}, row{1, 3.0f, 3.0 / (10.0 * 1.5)}}) {
    SCOPED_TRACE(std::to_string(r.side) + " " + std::to_string(r.flux));
    const int k = test_face(i, r.side), g = geo_def.cell2cell(k, i);
    array1<int> cells, faces;
    cells.allocate(1);
    faces.allocate(1);
    cells(1) = i;
    faces(1) = k;
    flow_def.flux(k, i) = r.flux;
    bnd_vel_openwse_test(flow_uv_system(), 1, cells, faces);
    EXPECT_NEAR(r.side == 2 ? flow_def.u(g) : flow_def.v(g), r.ghost_normal, 1e-6);
  }
}

// On a mesh a single water-level face is fixed at the face-flux velocity along its normal, also when it
// is parallel to an axis and damping is on: no balance velocity, no depth-ratio copy of the tangential
// component.
TEST_F(test_bnd_rows, mesh_faces_of_single_level_strings_take_the_normal_velocity) {
  test_load_2dm(dir_, "E3T 1 1 2 3\nE3T 2 1 3 4\nND 1 0 0 1\nND 2 10 0 1\nND 3 10 10 1\nND 4 0 10 1\n");
  test_fields();
  ASSERT_GT(geo_def.npolycells, 0);
  bnd_def.veldamp = 2.0f;
  int c = 0, k = 0;
  for (int i = 1; i <= geo_def.ncells; ++i)
    for (int kk = 1; kk <= geo_def.ncface(i); ++kk)
      if (geo_def.fny(kk, i) < -0.9999f) c = i, k = kk;  // the south edge
  ASSERT_NE(c, 0);
  const int g = geo_def.cell2cell(k, c);
  flow_def.u.fill(0.3f);
  flow_def.v.fill(0.1f);
  flow_def.flux(k, c) = -3.0f;  // inflow through 10 m x 1.5 m
  array1<int> cells, faces;
  cells.allocate(1);
  faces.allocate(1);
  cells(1) = c;
  faces(1) = k;
  const float su = flow_def.su(c);
  bnd_vel_openwse_test(flow_uv_system(), 1, cells, faces);
  EXPECT_NEAR(flow_def.u(g), 0.0f, 1e-7);
  EXPECT_NEAR(flow_def.v(g), 0.2f, 1e-6);
  EXPECT_NEAR(flow_def.su(c), su, 1e-7);
  EXPECT_EQ(flow_def.acoef(k, c), 0.0f);
}

}  // namespace
}  // namespace zefrin
