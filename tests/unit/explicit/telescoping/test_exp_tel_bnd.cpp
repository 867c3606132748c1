// Open boundaries and verification on telescoping grids: river and level strings along refined edges take
// the face of each cell's first slot; the extrapolation coefficient scales inflow as on the Cartesian grid;
// the along-string channel's pairs; Stoker's dam break across a refinement line against the Cartesian
// error of its coarse spacing; Thacker's bowl with a refined band.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "boundaries/bnd_def.h"
#include "explicit/boundaries/exp_bndcond_def.h"
#include "explicit/exp_global_def.h"
#include "explicit/exp_tel.h"
#include "explicit/telescoping/exp_tel_def.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "meteorological/met_def.h"
#include "test_exp_dambreak.h"
#include "test_exp_tel_fixture.h"

namespace zefrin {

namespace {

int cell_at(double x, double y) {
  const geo_def_t& g = geo_def;
  for (int i = 1; i <= g.ncells; ++i)
    if (std::fabs(g.x(i) - x) < 1e-3 && std::fabs(g.y(i) - y) < 1e-3) return i;
  ADD_FAILURE() << "no cell at " << x << ", " << y;
  return 0;
}

// The grid-file number of the rectangle whose centre is (x, y).
int file_id(const std::vector<test_tel_rect>& r, double x, double y) {
  for (std::size_t n = 0; n < r.size(); ++n)
    if (std::fabs(r[n].x0 + 0.5 * r[n].dx - x) < 1e-6 && std::fabs(r[n].y0 + 0.5 * r[n].dy - y) < 1e-6)
      return static_cast<int>(n + 1);
  ADD_FAILURE() << "no rectangle at " << x << ", " << y;
  return 0;
}

}  // namespace

TEST_F(test_exp_tel, strings_along_refined_edges_take_first_slot_faces) {
  // 3 x 2 cells of 20 m with the east column refined: a river on the west edge (two coarse cells), a level
  // string on the east edge (four fine cells), coefficient 0.5.
  const std::vector<test_tel_rect> r =
      test_tel_refined(3, 2, 20.0, [](int i, int) { return i == 3; }, [](double, double) { return 2.0; });
  test_tel(r);
  test_write("s.bid", test_bid_text({{file_id(r, 10, 10), file_id(r, 10, 30)},
                                     {file_id(r, 55, 5), file_id(r, 55, 15), file_id(r, 55, 25), file_id(r, 55, 35)}}));
  test_setup_tel("HYDRO_TIMESTEP 0.5 sec\nDURATION_RUN 1 hrs\nDRYING_DEPTH 0.05 m\n"
                 "BOUND_ADVECTION_EXTRAP_COEFFIC 0.5\n"
                 "BOUNDARY_BEGIN\n CELLSTRING s.bid 1\n FLUX_BEGIN\n  FLUX_VALUE 80\n  FLUX_UNITS m^3/s/boundary\n"
                 " FLUX_END\nBOUNDARY_END\n"
                 "BOUNDARY_BEGIN\n CELLSTRING s.bid 2\n WSE_BEGIN\n  WSE_VALUE 0.1\n WSE_END\nBOUNDARY_END\n");
  exp_tel_def_t& t = exp_tel_def;
  const exp_bndcond_def_t& x = exp_bndcond_def;
  ASSERT_EQ(x.nflux, 1);
  const exp_fluxdir_type& d = x.fluxdir(1);
  EXPECT_FALSE(d.ydir);
  EXPECT_EQ(d.sgn, 1);
  ASSERT_EQ(d.nfaces, 2);
  const int a = cell_at(10, 10), b = cell_at(10, 30);
  EXPECT_EQ(d.faces(1), t.telfaceid(7, a));
  EXPECT_EQ(d.faces(2), t.telfaceid(7, b));
  EXPECT_FLOAT_EQ(d.values(1), 2.0f);  // 80 m^3/s over 40 m
  zefrin_def.timehrs = 0.5f;
  zefrin_def.ramp = 1.0f;
  update_q_bc_tel();
  EXPECT_FLOAT_EQ(t.fxq(t.telfaceid(7, a)), 2.0f);
  EXPECT_FLOAT_EQ(t.fxqnew(t.telfaceid(7, b)), 2.0f);

  // The level string's east boundary faces copy the west faces of their cells, inflow (westward) halved.
  EXPECT_EQ(x.nexte, 4);
  EXPECT_EQ(x.nextw, 0);
  EXPECT_NE(test_console_.find(" ext e = 4"), std::string::npos);
  const int c1 = cell_at(55, 5), c2 = cell_at(55, 15);
  EXPECT_EQ(x.exte(1, 1), t.telfaceid(3, c1));
  EXPECT_EQ(x.exte(1, 2), t.telfaceid(7, c1));
  t.fxq(t.telfaceid(7, c1)) = -2.0f;  // westward: into the domain through an east boundary
  t.fxq(t.telfaceid(7, c2)) = 2.0f;   // outflow: copied as it is
  update_q_and_u_extrapolations_tel();
  EXPECT_FLOAT_EQ(t.fxq(t.telfaceid(3, c1)), -1.0f);
  EXPECT_FLOAT_EQ(t.fxqnew(t.telfaceid(3, c1)), -1.0f);
  EXPECT_FLOAT_EQ(t.fxq(t.telfaceid(3, c2)), 2.0f);
  // Its cells take the imposed level and are not advanced by continuity.
  EXPECT_FALSE(exp_global_def.activity(c1, 3));
  update_wse_bc();
  EXPECT_FLOAT_EQ(flow_def.eta(c1), 0.1f);
}

TEST_F(test_exp_tel, flux_string_on_a_partly_open_side_stops_set_up) {
  // Two columns of 20 m cells with a column of 10 m cells to the west of them, three of its four cells
  // inactive: the south coarse cell's west side is half against the inactive fine cell (a ghost of half
  // the side) and half against the active one. A river on the west side of the first coarse column.
  const double off = -999.0;
  const std::vector<test_tel_rect> r = {{0, 0, 10, 10, off},  {0, 10, 10, 10, 2.0}, {0, 20, 10, 10, off},
                                        {0, 30, 10, 10, off}, {10, 0, 20, 20, 2.0}, {10, 20, 20, 20, 2.0},
                                        {30, 0, 20, 20, 2.0}, {30, 20, 20, 20, 2.0}};
  test_tel(r);
  test_write("s.bid", test_bid_text({{5, 6}, {7, 8}}));
  test_take_log();
  EXPECT_THROW(test_setup_tel("HYDRO_TIMESTEP 0.5 sec\nDURATION_RUN 1 hrs\n"
                              "BOUNDARY_BEGIN\n CELLSTRING s.bid 1\n FLUX_BEGIN\n  FLUX_VALUE 20\n"
                              "  FLUX_UNITS m^3/s/boundary\n FLUX_END\nBOUNDARY_END\n"
                              "BOUNDARY_BEGIN\n CELLSTRING s.bid 2\n WSE_BEGIN\n  WSE_VALUE 0\n WSE_END\nBOUNDARY_END\n"),
               run_stopped);
  const std::string log = test_take_log();
  EXPECT_NE(log.find("Flux string along a cell side that is only partly open (telescoping grid)"), std::string::npos) << log;
  EXPECT_NE(log.find("  Cell: 5, its west side half against an inactive cell"), std::string::npos) << log;
}

TEST_F(test_exp_tel, south_boundary_inflow_scaled_whatever_the_orientation) {
  // A level string along the south edge: northward flow through its cells is inflow and is scaled.
  const std::vector<test_tel_rect> r =
      test_tel_refined(2, 2, 20.0, [](int i, int j) { return i == 1 && j == 1; }, [](double, double) { return 2.0; });
  test_tel(r);
  test_write("s.bid", test_bid_text({{file_id(r, 5, 5), file_id(r, 15, 5), file_id(r, 30, 10)}}));
  test_setup_tel("HYDRO_TIMESTEP 0.5 sec\nDURATION_RUN 1 hrs\nBOUND_ADVECTION_EXTRAP_COEFFIC 0.5\n"
                 "BOUNDARY_BEGIN\n CELLSTRING s.bid 1\n WSE_BEGIN\n  WSE_VALUE 0\n WSE_END\nBOUNDARY_END\n");
  exp_tel_def_t& t = exp_tel_def;
  const exp_bndcond_def_t& x = exp_bndcond_def;
  ASSERT_EQ(x.nexts, 3);
  const int fine = cell_at(15, 5), coarse = cell_at(30, 10);
  t.fyq(t.telfaceid(1, fine)) = 2.0f;     // northward: inflow at a south boundary, scaled
  t.fyq(t.telfaceid(1, coarse)) = -2.0f;  // southward: outflow, copied
  update_q_and_u_extrapolations_tel();
  EXPECT_FLOAT_EQ(t.fyq(t.telfaceid(5, fine)), 1.0f);
  EXPECT_FLOAT_EQ(t.fyq(t.telfaceid(5, coarse)), -2.0f);
}

TEST_F(test_exp_tel, along_string_pairs_between_coarse_and_fine_cells) {
  // A wind turns the along-string channels on; a north-south string down a refined west edge.
  const std::vector<test_tel_rect> r =
      test_tel_refined(2, 2, 20.0, [](int i, int j) { return i == 1 && j == 1; }, [](double, double) { return 2.0; });
  test_tel(r);
  test_write("s.bid", test_bid_text({{file_id(r, 10, 30), file_id(r, 5, 15), file_id(r, 5, 5)}}));
  test_write("speed.xys", "XYS 1 2\n0.0 0.0\n100.0 0.0\n");
  test_write("dir.xys", "XYS 2 2\n0.0 0.0\n100.0 0.0\n");
  test_setup_tel("HYDRO_TIMESTEP 0.5 sec\nDURATION_RUN 1 hrs\nWIND_SPEED_CURVE speed.xys\nWIND_DIRECTION_CURVE dir.xys\n"
                 "BOUNDARY_BEGIN\n CELLSTRING s.bid 1\n WSE_BEGIN\n  WSE_VALUE 0\n WSE_END\nBOUNDARY_END\n");
  const exp_wabc_type& w = exp_bndcond_def.swabc(1);
  // Coarse to fine: the next cell south, width the smaller cell, distance the mean of the two sizes.
  EXPECT_EQ(w.sgn(1), 1);
  EXPECT_EQ(w.rad(1), 2);
  EXPECT_EQ(w.cell(1), cell_at(10, 30));
  EXPECT_FLOAT_EQ(w.width(1), 10.0f);
  EXPECT_FLOAT_EQ(w.del(1), 15.0f);
  EXPECT_FLOAT_EQ(w.del(2), 10.0f);
  EXPECT_EQ(w.rad(3), 0);
  EXPECT_NE(test_console_.find(" j,id1,id2  1 "), std::string::npos) << test_console_;
}

// Stoker's dam break (still water 1 m deep behind a dam at 500 m, 0.1 m before it) in a frictionless
// channel whose cells halve from 3.90625 m to 1.953125 m at 600 m, which the shock crosses at 32 s.
class test_exp_tel_dam : public test_exp_tel {};

TEST_F(test_exp_tel_dam, stoker_across_a_refinement_line) {
  const test_dambreak ex(1.0, 0.1);
  const double dxc = 1000.0 / 256, dt = 0.25 * 0.5 * dxc / 4.293;
  const int steps = static_cast<int>(std::lround(50.0 / dt));
  const std::string cards = "HYDRO_TIMESTEP " + test_real9(dt) + " sec\nDURATION_RUN 1 hrs\n"
                            "BOTTOM_FRICTION_COEF_CONSTANT 0\nUSE_MIXING_TERMS OFF\nDRYING_DEPTH 0.05 m\n";
  auto level = [](double x, double) { return x < 500.0 ? 0.0 : -0.9; };
  // The Cartesian error at the coarse spacing, same step.
  test_cart(256, 2, dxc, dxc, [](int, int) { return 1.0; });
  test_setup(cards);
  test_start_level(level);
  test_steps(steps);
  const double t_end = static_cast<double>(zefrin_def.timesec);
  // L1 of the depth per metre of channel width: sum |h - exact cell mean| dx dy / width.
  auto l1_of = [&](const array1<float>& dxs, const array1<float>& dys) {
    double sum = 0.0;
    for (int i = 1; i <= geo_def.ncells; ++i) {
      const double x = geo_def.x(i), dx = dxs(i), h = static_cast<double>(flow_def.eta(i)) - static_cast<double>(geo_def.zb(i));
      sum += std::fabs(h - ex.mean_depth(x - 0.5 * dx, x + 0.5 * dx, t_end)) * dx * static_cast<double>(dys(i));
    }
    return sum / (2.0 * dxc);
  };
  const double l1c = l1_of(geo_def.dx, geo_def.dy);
  std::vector<double> hc(257);  // the Cartesian depth of each column
  for (int i = 1; i <= 256; ++i)
    hc[static_cast<std::size_t>(i)] = static_cast<double>(flow_def.eta(i)) - static_cast<double>(geo_def.zb(i));
  test_reset_keeping_log();
  test_tel(test_tel_refined(256, 2, dxc, [](int i, int) { return i > 153; }, [](double, double) { return 1.0; }));
  test_setup_tel(cards);
  test_start_level_tel(level);
  test_steps_tel(steps);
  const double l1 = l1_of(exp_tel_def.dx, exp_tel_def.dy);
  // A wave reflected at the refinement line would run back upstream: there the coarse cells must carry the
  // Cartesian run's depths, from the rarefaction's tail to the line.
  const double x1 = ex.x0 + (ex.um - std::sqrt(9.81 * ex.hm)) * t_end;
  double bump = 0.0;
  for (int i = 1; i <= geo_def.ncells; ++i) {
    const double x = geo_def.x(i);
    if (x < x1 || exp_tel_def.dx(i) < 0.75 * dxc) continue;
    const double h = static_cast<double>(flow_def.eta(i)) - static_cast<double>(geo_def.zb(i));
    bump = std::max(bump, std::fabs(h - hc[static_cast<std::size_t>(x / dxc) + 1]));
  }
  std::printf("L1 %.3f m^2 (Cartesian at the coarse spacing %.3f m^2), largest departure from the Cartesian depths upstream of the line %.4f m\n",
              l1, l1c, bump);
  EXPECT_LE(l1, l1c);
  EXPECT_LE(bump, 0.01 * 0.9);
}

TEST_F(test_exp_tel_dam, same_bits_with_1_and_4_threads) {
  const double dxc = 1000.0 / 128, dt = 0.125 * dxc / 4.293;
  std::vector<float> eta[2], qx[2];
  for (int r = 0; r < 2; ++r) {
    test_reset_keeping_log();
    test_force_threads(r == 0 ? 1 : 4);
    test_tel(test_tel_refined(128, 2, dxc, [](int i, int) { return i > 76; }, [](double, double) { return 1.0; }));
    test_setup_tel("HYDRO_TIMESTEP " + test_real9(dt) + " sec\nDURATION_RUN 1 hrs\nDRYING_DEPTH 0.05 m\n");
    test_start_level_tel([](double x, double) { return x < 500.0 ? 0.0 : -0.9; });
    test_steps_tel(200);
    eta[r].assign(flow_def.eta.begin(), flow_def.eta.end());
    qx[r].assign(exp_tel_def.fxq.begin(), exp_tel_def.fxq.end());
  }
  EXPECT_EQ(eta[0], eta[1]);
  EXPECT_EQ(qx[0], qx[1]);
  EXPECT_GT(*std::max_element(qx[0].begin(), qx[0].end()), 0.5f);  // the water moved
}

// Thacker's planar surface in a parabolic bowl (Thacker 1981, J. Fluid Mech. 107), h0 10 m, a 3000 m,
// B 0.5 m/s, 30 m cells with a band of 15 m cells across the middle of the bowl, 0.5 s steps (a Courant
// number of 0.35 on the 15 m cells), 3 periods.
// label: simulation
TEST_F(test_exp_tel, thacker_bowl_period_with_a_refined_band) {
  const double h0 = 10.0, a = 3000.0, b = 0.5, g = 9.81, dx = 30.0, xc = 4020.0;
  const double w = std::sqrt(2.0 * g * h0) / a, period = 2.0 * M_PI / w;
  test_tel(test_tel_refined(268, 2, dx, [](int i, int) { return i >= 115 && i <= 154; }, [&](double x, double) {
    const double r = x - xc;
    return h0 - h0 * r * r / (a * a);
  }));
  const double dt = 0.5;
  test_setup_tel("HYDRO_TIMESTEP 0.5 sec\nDURATION_RUN 10 hrs\nBOTTOM_FRICTION_COEF_CONSTANT 0\nUSE_MIXING_TERMS OFF\n"
                 "DRYING_DEPTH 0.005 m\n");
  test_start_level_tel([&](double x, double) { return -(b * w / g) * (x - xc) - b * b / (4.0 * g); });
  ASSERT_GT(exp_tel_def.ntelcells, 0);
  std::vector<double> ups;
  double last = 0.0;
  const int steps = static_cast<int>(3.0 * period / dt);
  test_steps_tel(steps, [&](int s) {
    // The area-weighted mean velocity of the wet cells.
    double su = 0.0, sa = 0.0;
    for (int i = 1; i <= geo_def.ncells; ++i)
      if (flow_def.iwet(i) == 1) {
        const double area = static_cast<double>(exp_tel_def.dx(i)) * static_cast<double>(exp_tel_def.dy(i));
        su += static_cast<double>(flow_def.u(i)) * area;
        sa += area;
      }
    const double um = su / std::max(sa, 1.0), t = static_cast<double>(zefrin_def.timesec);
    if (s > 1 && last < 0.0 && um >= 0.0) ups.push_back(t - dt + dt * (-last) / (um - last));
    last = um;
  });
  ASSERT_GE(ups.size(), 2u);
  const double measured = (ups.back() - ups.front()) / static_cast<double>(ups.size() - 1);
  std::printf("period %.2f s (exact %.2f)\n", measured, period);
  EXPECT_NEAR(measured, period, 0.005 * period);
}

}  // namespace zefrin
