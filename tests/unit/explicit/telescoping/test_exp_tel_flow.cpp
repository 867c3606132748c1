// The explicit solver on telescoping grids: a grid without refinement runs as the Cartesian road does; a
// lake at rest over a refined bumpy bed stays at rest; the seiche of a basin with a refined band keeps its
// period and its water, with the same bits on 1 and 4 threads; the cell velocity of a cell with two east
// faces is the length-weighted mean of its faces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "explicit/exp_global_def.h"
#include "explicit/boundaries/exp_structures_def.h"
#include "explicit/exp_tel.h"
#include "explicit/telescoping/exp_tel_def.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "test_exp_tel_fixture.h"

namespace zefrin {

namespace {

struct flow_state {
  std::vector<float> eta, qx, qy;  // active cells; west and south face discharges
};

// A bumpy bed 2 to 3 m deep.
double bumpy(double x, double y) { return 2.5 + 0.4 * std::sin(0.21 * x + 0.05 * y) + 0.1 * std::cos(0.37 * y); }
// A hump of water on the level 0.
double hump(double x, double y) { return 0.1 * std::exp(-((x - 40.0) * (x - 40.0) + (y - 25.0) * (y - 25.0)) / 300.0); }

}  // namespace

class test_exp_tel_cart : public test_exp_tel {
 protected:
  flow_state test_cartesian(const std::string& cards, int steps) {
    test_cart(12, 6, 10.0, 10.0, [](int i, int j) { return bumpy(10.0 * i - 5.0, 10.0 * j - 5.0); });
    test_setup(cards);
    test_start_level(hump);
    test_steps(steps);
    flow_state s;
    const exp_global_def_t& e = exp_global_def;
    for (int i = 1; i <= geo_def.ncells; ++i) {
      s.eta.push_back(flow_def.eta(i));
      s.qx.push_back(e.qx(i));
      s.qy.push_back(e.qy(i));
    }
    return s;
  }
  flow_state test_telescoping(const std::string& cards, int steps) {
    test_tel(test_tel_refined(12, 6, 10.0, [](int, int) { return false; }, bumpy));
    test_setup_tel(cards);
    test_start_level_tel(hump);
    test_steps_tel(steps);
    flow_state s;
    const exp_tel_def_t& t = exp_tel_def;
    for (int i = 1; i <= geo_def.ncells; ++i) {
      s.eta.push_back(flow_def.eta(i));
      s.qx.push_back(t.fxq(t.telfaceid(7, i)));
      s.qy.push_back(t.fyq(t.telfaceid(5, i)));
    }
    return s;
  }
};

// label: simulation
TEST_F(test_exp_tel_cart, no_refinement_runs_as_the_cartesian_grid) {
  // A hump of water over a bumpy bed in a closed basin of 12 x 6 cells, run on the Cartesian grid and on
  // the same grid written as a telescoping one.
  const std::string base = "HYDRO_TIMESTEP 0.5 sec\nDURATION_RUN 1 hrs\nDRYING_DEPTH 0.05 m\n";
  const std::string off = "USE_ADVECTION_TERMS OFF\nUSE_MIXING_TERMS OFF\n";
  const std::string on = "EDDY_VISCOSITY_CONSTANT 0.5\nTURBULENCE_MODEL CONSTANT\n";
  struct compare_case {
    const char* what;
    std::string cards;
    int steps;
    bool skip_walls;  // leave out the cells by a wall
    double tol;
  } rows[] = {
      {"advection and mixing off, no bottom friction", off + "BOTTOM_FRICTION_COEF_CONSTANT 0\n", 1000, false, 0.0},
      // The friction reads the cell-centre speed, which this grid forms as the mean face discharge over
      // the depth where the Cartesian grid takes the mean of the face velocities: measured 2.4e-5 m^2/s.
      {"advection and mixing off, Manning friction", off + "MANNINGS_N_CONSTANT 0.025\n", 1000, false, 1e-4},
      // The cells by a wall follow each grid's own corner rules (zero flux across a wall-side edge on the
      // Cartesian grid, no transverse difference on this one), and their differences spread inwards by a
      // cell or two every step: measured 3e-4 m and 1.2e-3 m^2/s in the interior after 1000 steps. Two
      // steps in, the interior is still untouched by them.
      {"advection and mixing on", on + "BOTTOM_FRICTION_COEF_CONSTANT 0\n", 2, true, 0.0},
  };
  for (const compare_case& r : rows) {
    SCOPED_TRACE(r.what);
    test_reset_keeping_log();
    const flow_state c = test_cartesian(base + r.cards, r.steps);
    test_reset_keeping_log();
    const flow_state t = test_telescoping(base + r.cards, r.steps);
    ASSERT_EQ(c.eta.size(), t.eta.size());
    double deta = 0.0, dq = 0.0, qmax = 0.0;
    for (std::size_t k = 0; k < c.eta.size(); ++k) {
      const int i = static_cast<int>(k % 12) + 1, j = static_cast<int>(k / 12) + 1;
      qmax = std::max({qmax, std::fabs(static_cast<double>(c.qx[k])), std::fabs(static_cast<double>(c.qy[k]))});
      if (r.skip_walls && (i == 1 || i == 12 || j == 1 || j == 6)) continue;
      deta = std::max(deta, static_cast<double>(std::fabs(c.eta[k] - t.eta[k])));
      dq = std::max(dq, static_cast<double>(std::max(std::fabs(c.qx[k] - t.qx[k]), std::fabs(c.qy[k] - t.qy[k]))));
    }
    std::printf("%s: largest difference %.3g m, %.3g m^2/s (largest discharge %.3g)\n", r.what, deta, dq, qmax);
    EXPECT_LE(deta, r.tol);
    EXPECT_LE(dq, r.tol);
    EXPECT_GT(qmax, 1e-3);  // the hump moved
  }
}

TEST_F(test_exp_tel, lake_at_rest_over_a_refined_bumpy_bed) {
  // 8 x 8 cells of 20 m with an L of refined cells; bed 1 to 5 m deep with noise, level 0; steps of 0.5 s
  // (a Courant number of 0.34 on the refined cells).
  auto refined = [](int i, int j) { return (i >= 3 && i <= 5 && j >= 3 && j <= 6) || (i == 6 && j == 6); };
  test_tel(test_tel_refined(8, 8, 20.0, refined, [](double x, double y) {
    return 3.0 + 1.5 * std::sin(0.05 * x) * std::cos(0.04 * y) + 0.3 * std::sin(12.9898 * x + 78.233 * y);
  }));
  test_setup_tel("HYDRO_TIMESTEP 0.5 sec\nDURATION_RUN 10 hrs\nDRYING_DEPTH 0.05 m\nEDDY_VISCOSITY_CONSTANT 0.5\n");
  const exp_tel_def_t& t = exp_tel_def;
  ASSERT_GT(t.ntelfacex, 0);
  ASSERT_GT(t.ntelfacey, 0);
  const std::vector<float> eta0(flow_def.eta.begin(), flow_def.eta.end());
  int moved = 0;
  test_steps_tel(2000, [&](int) {
    for (int f = 1; f <= t.nfacex; ++f) moved += t.fxq(f) != 0.0f;
    for (int f = 1; f <= t.nfacey; ++f) moved += t.fyq(f) != 0.0f;
    for (int i = 1; i <= geo_def.ncellsD; ++i) moved += flow_def.eta(i) != eta0[static_cast<std::size_t>(i - 1)];
  });
  EXPECT_EQ(moved, 0);
}

// The first seiche of a closed basin 10 km long and 10 m deep, 200 m cells with a band of 100 m cells
// across its middle: period 2L/sqrt(gh), no water gained or lost.
class test_exp_tel_seiche : public test_exp_tel {
 protected:
  void test_basin() {
    test_tel(test_tel_refined(50, 2, 200.0, [](int i, int) { return i >= 20 && i <= 30; },
                              [](double, double) { return 10.0; }));
    test_setup_tel("HYDRO_TIMESTEP 5 sec\nDURATION_RUN 100 hrs\nBOTTOM_FRICTION_COEF_CONSTANT 0\n"
                   "USE_MIXING_TERMS OFF\n");
    test_start_level_tel([](double x, double) { return 0.05 * std::cos(M_PI * x / 10000.0); });
  }
};

// label: simulation
TEST_F(test_exp_tel_seiche, period_and_water_across_a_refinement_band) {
  test_basin();
  ASSERT_GT(exp_tel_def.ntelcells, 0);
  const double period = 2.0 * 10000.0 / std::sqrt(9.81 * 10.0);
  const double v0 = test_volume_tel();
  std::vector<double> ups;
  double last = static_cast<double>(flow_def.eta(1)), worst = 0.0;
  const int steps = static_cast<int>(10.0 * period / 5.0);
  test_steps_tel(steps, [&](int s) {
    const double t = 5.0 * s;
    const double e = static_cast<double>(flow_def.eta(1));
    if (last < 0.0 && e >= 0.0) ups.push_back(t - 5.0 + 5.0 * (-last) / (e - last));
    last = e;
    worst = std::max(worst, std::fabs(test_volume_tel() - v0) / v0);
  });
  ASSERT_GE(ups.size(), 9u);
  const double measured = (ups.back() - ups.front()) / static_cast<double>(ups.size() - 1);
  std::printf("period %.2f s (exact %.2f), largest relative change of the water volume %.3g\n", measured, period, worst);
  EXPECT_NEAR(measured, period, 0.005 * period);
  EXPECT_LE(worst, 1e-6);
}

TEST_F(test_exp_tel_seiche, same_bits_with_1_and_4_threads) {
  std::vector<float> eta[2], qx[2];
  for (int r = 0; r < 2; ++r) {
    test_reset_keeping_log();
    test_force_threads(r == 0 ? 1 : 4);
    test_basin();
    test_steps_tel(300);
    eta[r].assign(flow_def.eta.begin(), flow_def.eta.end());
    qx[r].assign(exp_tel_def.fxq.begin(), exp_tel_def.fxq.end());
  }
  EXPECT_EQ(eta[0], eta[1]);
  EXPECT_EQ(qx[0], qx[1]);
  float qmax = 0.0f;
  for (float q : qx[0]) qmax = std::max(qmax, std::fabs(q));
  EXPECT_GT(qmax, 0.1f);  // the water moved
}

TEST_F(test_exp_tel, velocity_of_a_cell_with_two_east_faces) {
  // A 2 m cell with two 1 m cells east of it.
  test_tel({{0.0, 0.0, 2.0, 2.0, 1.0}, {2.0, 0.0, 1.0, 1.0, 1.0}, {2.0, 1.0, 1.0, 1.0, 1.0}});
  test_setup_tel("HYDRO_TIMESTEP 0.1 sec\nDURATION_RUN 1 hrs\nDRYING_DEPTH 0.05 m\n");
  exp_tel_def_t& t = exp_tel_def;
  flow_def.eta(1) = 0.25f;  // depth 1.25 m
  t.fxqnew(t.telfaceid(7, 1)) = 0.5f;  // west face, 2 m
  t.fxqnew(t.telfaceid(3, 1)) = 0.2f;  // east faces, 1 m each
  t.fxqnew(t.telfaceid(4, 1)) = 0.8f;
  ASSERT_FLOAT_EQ(t.fxlen(t.telfaceid(7, 1)), 2.0f);
  ASSERT_FLOAT_EQ(t.fxlen(t.telfaceid(4, 1)), 1.0f);
  exp_cell_velocities_tel();
  EXPECT_FLOAT_EQ(flow_def.u(1), (0.5f * 2.0f + 0.2f + 0.8f) / (1.25f * 4.0f));
  EXPECT_FLOAT_EQ(flow_def.v(1), 0.0f);
}

// The continuity on the face lists gives no more than a cell holds above its floor and makes no water: a
// 2 m cell 0.06 m deep (drying depth 0.05 m) with two 1 m cells, 2 m deep, east of it, giving q m^2/s
// through both east faces in a step of 0.1 s. It holds 0.22 m^3 above its floor: 0.5 m^2/s (0.1 m^3)
// passes as it is, 2 m^2/s (0.4 m^3) in the share 0.55, which leaves the cell at its floor.
TEST_F(test_exp_tel, continuity_gives_no_more_than_a_cell_holds) {
  for (const float q : {0.5f, 2.0f}) {
    test_reset_keeping_log();
    test_tel({{0.0, 0.0, 2.0, 2.0, 2.0}, {2.0, 0.0, 1.0, 1.0, 2.0}, {2.0, 1.0, 1.0, 1.0, 2.0}});
    test_setup_tel("HYDRO_TIMESTEP 0.1 sec\nDURATION_RUN 1 hrs\nDRYING_DEPTH 0.05 m\n");
    exp_tel_def_t& t = exp_tel_def;
    exp_global_def_t& e = exp_global_def;
    for (int i = 1; i <= geo_def.ncellsD; ++i) flow_def.eta(i) = e.etanew(i) = 0.0f;
    flow_def.eta(1) = -2.0f + 0.06f;
    t.fxqnew.fill(0.0f);
    t.fyqnew.fill(0.0f);
    const int f1 = t.telfaceid(3, 1), f2 = t.telfaceid(4, 1);
    t.fxqnew(f1) = t.fxqnew(f2) = q;
    auto water = [&](const array1<float>& level) {
      double v = 0.0;
      for (int i = 1; i <= geo_def.ncells; ++i)
        v += (static_cast<double>(level(i)) + 2.0) * static_cast<double>(t.dx(i)) * static_cast<double>(t.dy(i));
      return v;
    };
    const double before = water(flow_def.eta);
    update_wetdry_tel();
    update_wse_tel();
    const float share = q > 1.0f ? 0.055f * 4.0f / (2.0f * q * 0.1f) : 1.0f;
    EXPECT_NEAR(t.fxqnew(f1), q * share, 2e-5f) << q;
    EXPECT_NEAR(t.fxqnew(f2), q * share, 2e-5f) << q;
    EXPECT_NEAR(e.etanew(1), q > 1.0f ? -2.0f + 0.005f : -1.94f - 2.0f * q * 0.1f / 4.0f, 2e-7f) << q;
    EXPECT_NEAR(water(e.etanew), before, 1e-6 * before) << q;
  }
}

namespace {

// The refined L of the set-up tests: 4 x 4 cells of 20 m, (2,2), (2,3) and (3,3) split in four; the
// coarse cell centred (50, 30) has two fine west and two fine north neighbours.
std::vector<test_tel_rect> refined_l() {
  auto refined = [](int i, int j) { return (i == 2 && (j == 2 || j == 3)) || (i == 3 && j == 3); };
  return test_tel_refined(4, 4, 20.0, refined, [](double, double) { return 2.0; });
}

int cell_at(double x, double y) {
  for (int i = 1; i <= geo_def.ncells; ++i)
    if (std::fabs(geo_def.x(i) - x) < 1e-3 && std::fabs(geo_def.y(i) - y) < 1e-3) return i;
  ADD_FAILURE() << "no cell at " << x << ", " << y;
  return 0;
}

}  // namespace

TEST_F(test_exp_tel, velocity_derivatives_from_the_first_slot_of_each_side) {
  // Faces 1-4 of the coarse cell's cell2cell are its two north neighbours, its east and its south one:
  // each neighbour that a side's first slot names carries its own value, every other cell 0.
  test_tel(refined_l());
  test_setup_tel("HYDRO_TIMESTEP 1 sec\nDURATION_RUN 1 hrs\nDRYING_DEPTH 0.05 m\n");
  flow_def_t& f = flow_def;
  const int C = cell_at(50, 30), north = cell_at(45, 45), east = cell_at(70, 30), south = cell_at(50, 10),
            west = cell_at(35, 25);
  ASSERT_NE(geo_def.cell2cell(2, C), east);
  f.u.fill(0.0f);
  f.v.fill(0.0f);
  f.u(east) = 1.0f;
  f.u(south) = 3.0f;
  f.v(west) = 2.0f;
  f.v(north) = 4.0f;
  derivativeexp_tel();
  EXPECT_FLOAT_EQ(f.dux(C), 1.0f / 20.0f);
  EXPECT_FLOAT_EQ(f.dvy(C), 4.0f / 20.0f);
  // Across the flow: over a quarter of each neighbour's size and half the cell's (10 m north, 20 m south).
  EXPECT_FLOAT_EQ(f.duy(C), -3.0f / 17.5f);
  EXPECT_FLOAT_EQ(f.dvx(C), -2.0f / 17.5f);
}

TEST_F(test_exp_tel, mound_level_moves_by_the_net_inflow_over_the_porosity) {
  // A mound on the coarse cell with two fine neighbours west and north: its level changes by the inflow
  // through all its faces over the porosity; a plain cell by the inflow alone. On this grid no porous
  // face lists are made.
  const std::vector<test_tel_rect> rects = refined_l();
  test_tel(rects);
  std::size_t record = 0;  // the grid file's number of the coarse cell at (40, 20)
  while (record < rects.size() && !(rects[record].x0 == 40.0 && rects[record].y0 == 20.0)) ++record;
  const std::string id = "STRUCT_RM 1 " + std::to_string(record + 1) + "\nSTRUCT_RM_BASE 2\nSTRUCT_RM_POR 0.4\n";
  test_setup_tel("HYDRO_TIMESTEP 0.5 sec\nDURATION_RUN 1 hrs\nDRYING_DEPTH 0.05 m\n" + id);
  exp_tel_def_t& t = exp_tel_def;
  const int C = cell_at(50, 30);
  ASSERT_EQ(exp_structures_def.rmcell(1), C);
  EXPECT_EQ(exp_structures_def.nrmu, 0);
  EXPECT_EQ(exp_structures_def.nrmv, 0);
  // 1 m^2/s in through each 10 m west face and out through the 20 m east face; 0.5 m^2/s in through the
  // south face, 0.25 m^2/s out through each 10 m north face: net 10 + 10 - 20 + 10 - 2.5 - 2.5 = 5 m^3/s.
  t.fxqnew(t.telfaceid(7, C)) = t.fxqnew(t.telfaceid(8, C)) = t.fxqnew(t.telfaceid(3, C)) = 1.0f;
  t.fyqnew(t.telfaceid(5, C)) = 0.5f;
  t.fyqnew(t.telfaceid(1, C)) = t.fyqnew(t.telfaceid(2, C)) = 0.25f;
  const float eta0 = flow_def.eta(C);
  update_wse_tel();
  EXPECT_FLOAT_EQ(exp_global_def.etanew(C) - eta0, 0.5f * 5.0f / 0.4f / 400.0f);
  exp_structures_def.rubblemound = false;
  update_wse_tel();
  EXPECT_FLOAT_EQ(exp_global_def.etanew(C) - eta0, 0.5f * 5.0f / 400.0f);
}

TEST_F(test_exp_tel, coriolis_parameter_warned_once_at_set_up) {
  test_tel(refined_l());
  test_take_log();
  test_setup_tel("HYDRO_TIMESTEP 0.5 sec\nDURATION_RUN 1 hrs\nDRYING_DEPTH 0.05 m\nAVERAGE_LATITUDE 40\n");
  ASSERT_NE(flow_def.fcor0, 0.0f);
  test_steps_tel(3);
  const std::string log = test_take_log();
  const std::string text = "no Coriolis term on a telescoping grid";
  const std::size_t at = log.find(text);
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_EQ(log.find(text, at + 1), std::string::npos);
}

}  // namespace zefrin
