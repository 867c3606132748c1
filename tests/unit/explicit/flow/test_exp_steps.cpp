// The explicit step's routines on small grids: the wet/dry limiter, the depth floor of continuity, the
// activity flags and corner lists, the pressure and Coriolis terms, the divergence stop, the ramp, the
// progress interval, the velocity derivatives and the wall distance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "boundaries/bnd_def.h"
#include "explicit/exp_global_def.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "utilities/time_lib.h"
#include "test_exp_fixture.h"

namespace zefrin {

TEST_F(test_exp, limiter_lets_no_discharge_leave_a_dry_cell) {
  test_cart(2, 1, 10.0, 10.0, [](int, int) { return 1.0; });
  test_setup("HYDRO_TIMESTEP 1 sec\nDURATION_RUN 1 hrs\nDRYING_DEPTH 0.05 m\n");
  struct row {
    bool west_dry, east_dry;
    float q, expect;
  };
  // The face between cell 1 (west) and cell 2 (east), discharge positive eastward.
  const std::vector<row> rows = {{true, true, 0.1f, 0.0f},   {true, true, -0.1f, 0.0f},  {true, false, 0.1f, 0.0f},
                                 {true, false, -0.1f, -0.1f}, {false, true, -0.1f, 0.0f}, {false, true, 0.1f, 0.1f},
                                 {false, false, -0.1f, -0.1f}};
  for (const row& r : rows) {
    flow_def.eta(1) = r.west_dry ? -0.96f : 0.0f;
    flow_def.eta(2) = r.east_dry ? -0.96f : 0.0f;
    for (int g = 3; g <= geo_def.ncellsD; ++g) flow_def.eta(g) = flow_def.eta(exp_global_def.ghostsrc(g - 2));
    exp_global_def.qxnew(2) = r.q;
    update_wetdry();
    EXPECT_EQ(exp_global_def.qxnew(2), r.expect) << r.west_dry << r.east_dry << " q " << r.q;
  }
}

TEST_F(test_exp, continuity_keeps_a_tenth_of_the_drying_depth) {
  test_cart(3, 1, 10.0, 10.0, [](int, int) { return 1.0; });
  test_setup("HYDRO_TIMESTEP 1 sec\nDURATION_RUN 1 hrs\nDRYING_DEPTH 0.05 m\n");
  const float above[3] = {0.003f, 0.02f, 0.06f};
  for (int i = 1; i <= 3; ++i) flow_def.eta(i) = -1.0f + above[i - 1];
  update_wse();
  const exp_global_def_t& e = exp_global_def;
  EXPECT_FLOAT_EQ(e.etanew(1), -1.0f + 0.005f);
  EXPECT_EQ(flow_def.iwet(1), 0);
  EXPECT_EQ(e.etanew(2), flow_def.eta(2));
  EXPECT_EQ(flow_def.iwet(2), 0);
  EXPECT_EQ(flow_def.iwet(3), 1);
  // Ghosts take their cell's new level.
  for (int g = 4; g <= geo_def.ncellsD; ++g) EXPECT_EQ(e.etanew(g), e.etanew(e.ghostsrc(g - 3)));
}

TEST_F(test_exp, start_surface_ghost_beds_and_corner_lists) {
  // Three columns and three rows; the north-east cell is land, so the north boundary steps up one row
  // to the west of cell (3, 2): one concave corner.
  test_grid_options o;
  o.ni = 3;
  o.nj = 3;
  o.dx = o.dy = 10.0f;
  o.angle = 0.0f;
  o.depth = [](int i, int) { return i == 1 ? 0.04 : 1.0; };
  o.active = [](int i, int j) { return !(i == 3 && j == 3); };
  test_cart(o);
  test_setup("HYDRO_TIMESTEP 1 sec\nDURATION_RUN 1 hrs\nDRYING_DEPTH 0.05 m\n");
  const exp_global_def_t& e = exp_global_def;
  const geo_def_t& g = geo_def;
  // A bed at -1 m starts at level 0, wet; one at -0.04 m with a column of 0.9 drydep, flagged dry (the
  // first output marks it so).
  EXPECT_EQ(flow_def.eta(2), 0.0f);
  EXPECT_FLOAT_EQ(flow_def.eta(1), -0.04f + 0.045f);
  EXPECT_EQ(flow_def.iwet(1), 0);
  EXPECT_EQ(flow_def.iwet(2), 1);
  for (int j = 1; j <= g.ncellsD - g.ncells; ++j) {
    const int s = e.ghostsrc(j), ghost = g.ncells + j;
    EXPECT_EQ(g.zb(ghost), g.zb(s));
    EXPECT_EQ(flow_def.eta(ghost), flow_def.eta(s));
    bool touches = false;
    for (int k = 1; k <= 4; ++k) touches = touches || g.cell2cell(k, s) == ghost;
    EXPECT_TRUE(touches) << "ghost " << ghost;
  }
  ASSERT_EQ(e.ncorner, 1);
  const int c = 6;  // cell (3, 2)
  EXPECT_EQ(e.cornercell(1, 3), c);
  EXPECT_EQ(e.cornercell(1, 1), g.cell2cell(1, c));
  EXPECT_EQ(e.cornercell(1, 4), g.cell2cell(1, g.cell2cell(4, c)));
  EXPECT_GT(e.cornercell(1, 2), g.ncells);
  // South-west corners touching a ghost: every cell of the bottom row and of the west column.
  const std::vector<int> sw(e.swcell.begin(), e.swcell.end());
  EXPECT_EQ(sw, (std::vector<int>{1, 2, 3, 4, 7}));
}

TEST_F(test_exp, activity_flags_of_walls_and_a_water_level_string) {
  test_cart(3, 4, 10.0, 10.0, [](int, int) { return 1.0; });
  test_setup("HYDRO_TIMESTEP 1 sec\nDURATION_RUN 1 hrs\n");
  // A single water-level string up the west column from row 2 (cells 4, 7, 10), written into the record by
  // hand: open boundaries do not run on the explicit road yet.
  bnd_def.nsinglewse = 1;
  bnd_def.singlewsebnd.allocate(1);
  bnd_def.singlewsebnd(1).ncells = 3;
  bnd_def.singlewsebnd(1).cells = array1_of<int>("cells", 1, {4, 7, 10});
  initialize_activityarray();
  const exp_global_def_t& e = exp_global_def;
  for (int m : {4, 7, 10}) {
    EXPECT_FALSE(e.activity(m, 3));
    EXPECT_FALSE(e.activity(m, 1));
  }
  EXPECT_TRUE(e.activity(4, 2));  // its south neighbour, cell 1, is not on the string
  EXPECT_FALSE(e.activity(7, 2));
  EXPECT_FALSE(e.activity(10, 2));
  EXPECT_FALSE(e.activity(1, 1));  // walls
  EXPECT_FALSE(e.activity(2, 2));
  EXPECT_TRUE(e.activity(5, 1));
  EXPECT_TRUE(e.activity(5, 2));
  EXPECT_TRUE(e.activity(5, 3));
  for (int gh = geo_def.ncells + 1; gh <= geo_def.ncellsD; ++gh)
    EXPECT_FALSE(e.activity(gh, 1) || e.activity(gh, 2) || e.activity(gh, 3));
}

// The continuity gives no more than a cell holds above its floor (0.1 drydep) and makes no water: three
// cells of 10 m, the middle one 0.06 m deep (drying depth 0.05 m) between two 2 m deep, giving q m^2/s
// through both its faces in a step of 1 s. It holds 5.5 m^3 above its floor: 0.2 m^2/s (4 m^3) passes as
// it is, 0.5 m^2/s (10 m^3) passes in the share 0.55 and leaves the cell at its floor.
TEST_F(test_exp, continuity_gives_no_more_than_a_cell_holds) {
  for (const float q : {0.2f, 0.5f}) {
    test_reset_keeping_log();
    test_cart(3, 1, 10.0, 10.0, [](int, int) { return 2.0; });
    test_setup("HYDRO_TIMESTEP 1 sec\nDURATION_RUN 1 hrs\nDRYING_DEPTH 0.05 m\n");
    exp_global_def_t& e = exp_global_def;
    for (int i = 1; i <= geo_def.ncellsD; ++i) flow_def.eta(i) = e.etanew(i) = 0.0f;
    flow_def.eta(2) = e.etanew(2) = -2.0f + 0.06f;
    e.qxnew.fill(0.0f);
    e.qynew.fill(0.0f);
    e.qxnew(2) = -q;
    e.qxnew(3) = q;
    auto water = [&](const array1<float>& level) {
      double v = 0.0;
      for (int i = 1; i <= geo_def.ncells; ++i) v += (static_cast<double>(level(i)) + 2.0) * 100.0;
      return v;
    };
    const double before = water(flow_def.eta);
    update_wetdry();
    update_wse();
    const float share = q > 0.3f ? 0.055f * 100.0f / (2.0f * q * 10.0f) : 1.0f;
    EXPECT_NEAR(e.qxnew(2), -q * share, 2e-6f) << q;
    EXPECT_NEAR(e.qxnew(3), q * share, 2e-6f) << q;
    EXPECT_NEAR(e.etanew(2), q > 0.3f ? -2.0f + 0.005f : -1.94f - 2.0f * q / 10.0f, 2e-7f) << q;
    EXPECT_NEAR(water(e.etanew), before, 1e-9 * before + 2e-5) << q;
  }
}

// A row of shallow cells that all pass 2 m^2/s eastward from a wall, each holding 5.5 m^3 above its floor
// (0.1 drydep) where a step takes 20 m^3 out: the first gives its share (0.275), then the next, given only
// that share, is short in turn, one cell more every pass, so the twelve need more passes than the
// continuity makes. After its last pass no cell is left marked short: a mark would make the next step share
// out a cell that is not short.
TEST_F(test_exp, share_passes_end_with_no_cell_marked) {
  test_cart(12, 1, 10.0, 10.0, [](int, int) { return 2.0; });
  test_setup("HYDRO_TIMESTEP 1 sec\nDURATION_RUN 1 hrs\nDRYING_DEPTH 0.05 m\n");
  exp_global_def_t& e = exp_global_def;
  for (int i = 1; i <= geo_def.ncellsD; ++i) flow_def.eta(i) = e.etanew(i) = -2.0f + 0.06f;
  e.qxnew.fill(0.0f);
  e.qynew.fill(0.0f);
  for (int i = 2; i <= 12; ++i) e.qxnew(i) = 2.0f;
  e.qxnew(geo_def.cell2cell(2, 12)) = 2.0f;
  update_wse();
  for (int i = 1; i <= geo_def.ncellsD; ++i) EXPECT_EQ(e.outshare(i), 1.0f) << "cell " << i;
  // Each pass shared out one cell more: the first from its wall, the later ones passing on what they get.
  EXPECT_NEAR(e.etanew(1), -2.0f + 0.005f, 2e-6f);
  for (int i = 2; i <= exp_share_passes; ++i) EXPECT_NEAR(e.etanew(i), -1.94f, 2e-6f) << "cell " << i;
  for (int i = 2; i <= exp_share_passes + 1; ++i) EXPECT_NEAR(e.qxnew(i), 2.0f * 0.275f, 2e-6f) << "face " << i;
  // The passes ran out at the next cell, which is held at its floor; beyond it the water passes as it came.
  EXPECT_NEAR(e.etanew(exp_share_passes + 1), -2.0f + 0.005f, 2e-6f);
  for (int i = exp_share_passes + 2; i <= 12; ++i) EXPECT_EQ(e.qxnew(i), 2.0f) << "face " << i;
  EXPECT_EQ(e.etanew(12), flow_def.eta(12));
}

TEST(test_exp_formula, pressure_difference_balances_its_inverse_barometer_level) {
  // 100 Pa over 10 km at 1025 kg/m^3: the level that holds the water at rest falls by 100/(rho g).
  const float deta = -100.0f / (1025.0f * 9.81f);
  EXPECT_NEAR(deta, -0.0099451f, 5e-8f);
  const float q = exp_face_q_k(0.0f, 10.0f, 9.81f, 1025.0f, 5.0f, 5.0f, deta, 0.0f, 100.0f, 0.0f, 10000.0f, 0.0f, 0.0f);
  const float qp = exp_face_q_k(0.0f, 10.0f, 9.81f, 1025.0f, 5.0f, 5.0f, 0.0f, 0.0f, 100.0f, 0.0f, 10000.0f, 0.0f, 0.0f);
  EXPECT_LT(qp, -4.8e-5f);  // the pressure alone drives the water towards the low pressure
  EXPECT_LT(std::fabs(q), 1e-5f * std::fabs(qp));
}

TEST_F(test_exp, coriolis_does_not_depend_on_the_grid_angle) {
  float result[2] = {0.0f, 0.0f};
  for (int k = 0; k < 2; ++k) {
    test_reset_keeping_log();
    test_grid_options o;
    o.ni = o.nj = 3;
    o.dx = o.dy = 10.0f;
    o.angle = k == 0 ? 0.0f : 90.0f;
    o.depth = [](int, int) { return 2.0; };
    test_cart(o);
    test_setup("HYDRO_TIMESTEP 2 sec\nDURATION_RUN 1 hrs\nBOTTOM_FRICTION_COEF_CONSTANT 0\nUSE_MIXING_TERMS OFF\n");
    flow_def.fcor0 = 1.0e-4f;
    for (int i = 1; i <= geo_def.ncellsD; ++i) exp_global_def.qy(i) = 0.5f;
    update_uv_from_qxqy();
    update_momentum();
    result[k] = exp_global_def.qxnew(5);
  }
  EXPECT_FLOAT_EQ(result[0], 2.0f * 1.0e-4f * 0.5f);
  EXPECT_EQ(result[0], result[1]);
}

// The step stops the run on a level above the highest start level by more than the deepest start water
// (at least 1 m) and the water the run brought in over the start's wet area, and on one that is no number;
// the bound itself passes. Three cells of 10 m, 1 m deep at level 0: bound 1 m, and a cell raised to L
// brings 100 L m^3 over 300 m^2, so L passes up to 1.5 m.
TEST_F(test_exp, level_guard_bound_and_no_number) {
  test_cart(3, 1, 10.0, 10.0, [](int, int) { return 1.0; });
  test_setup("HYDRO_TIMESTEP 0.5 sec\nDURATION_RUN 1 hrs\n");
  struct row {
    int cell;
    float level;
    const char* stops;  // the level line, or nullptr
  };
  const std::vector<row> rows = {{2, 1.5f, nullptr},
                                 {2, 1.51f, "  Water level: 1.510 m, above the bound of 1.503 m"},
                                 {3, std::numeric_limits<float>::quiet_NaN(), "  Water level: not a number"},
                                 {1, std::numeric_limits<float>::infinity(), "  Water level: not a number"}};
  for (const row& r : rows) {
    for (int i = 1; i <= geo_def.ncellsD; ++i) flow_def.eta(i) = 0.0f;
    flow_def.eta(r.cell) = r.level;
    if (r.stops == nullptr) {
      EXPECT_NO_THROW(exp_cell_velocities()) << r.cell << " " << r.level;
      continue;
    }
    testing::internal::CaptureStdout();
    const std::string log = test_error_of([] { exp_cell_velocities(); });
    testing::internal::GetCapturedStdout();
    // The card as the control file gives it, the file, then the cell and the level.
    const std::string head = "\nERROR: The water level left the bounds the run can reach: reduce the time step\n"
                             "  Card: HYDRO_TIMESTEP\n  Value: 0.5\n  Line 3: HYDRO_TIMESTEP 0.5 sec\n  File: ";
    const std::string tail = "\n  Cell: " + std::to_string(r.cell) + "\n" + r.stops + "\n  Time: 0.0000 hrs\n  Courant number: ";
    EXPECT_EQ(log.substr(0, head.size()), head) << log;
    EXPECT_NE(log.find(".zfcards" + tail), std::string::npos) << log;
  }
}

TEST_F(test_exp, ramp_is_whole_without_a_ramp_duration) {
  zefrin_def.dtimed = 1800.0;
  zefrin_def.rampdur = 0.0f;
  exp_timing();
  EXPECT_EQ(zefrin_def.ramp, 1.0f);
  EXPECT_EQ(zefrin_def.ntime, 1);
  EXPECT_EQ(zefrin_def.timehrs, 0.5f);
  zefrin_def.rampdur = 2.0f;
  exp_timing();
  EXPECT_FLOAT_EQ(zefrin_def.ramp, 0.5f);
}

TEST_F(test_exp, progress_line_interval) {
  // Every 300 s of model time (30 s below a quarter second); none once a step exceeds 600 s.
  const std::vector<std::pair<float, int>> rows = {{1.0f, 300}, {0.1f, 300}, {0.2f, 150}, {600.0f, 1}, {601.0f, 0}};
  for (const auto& [dt, n] : rows) EXPECT_EQ(exp_report_interval(dt), n) << dt;
  exp_global_def.dt = 1.0f;
  exp_global_def.nsteps = 3600;
  exp_global_def.cour_since = 0.4123f;
  zefrin_def.ntime = 299;
  testing::internal::CaptureStdout();
  exp_progress_line();
  zefrin_def.ntime = 300;
  exp_progress_line();
  // The report carries the largest Courant number since the last one, which then starts again, and the
  // remaining clock time (none known while no model time has passed since the last report).
  const std::string report = " 300 of 3600 time steps\n Largest Courant number since the last report: 0.412\n"
                             "Remaining Clock Time:       0.000 s\n";
  EXPECT_EQ(testing::internal::GetCapturedStdout(), report);
  EXPECT_EQ(test_take_log(), report);
  EXPECT_EQ(exp_global_def.cour_since, 0.0f);
  // 100 s of model time in some 10 s of clock time since the last report, 1000 s left: some 100 s to go.
  zefrin_def.simtime_last = 0.0f;
  zefrin_def.timesec = 100.0f;
  zefrin_def.timesecd = 100.0;
  zefrin_def.tdursec = 1100.0;
  zefrin_def.clock_last = time_lib::time_jul() - 10.0;
  zefrin_def.ntime = 599;
  testing::internal::CaptureStdout();
  exp_progress_line();
  const std::string later = testing::internal::GetCapturedStdout();
  EXPECT_NE(later.find("\nRemaining Clock Time:     1 min, "), std::string::npos) << later;
}

TEST_F(test_exp, derivatives_of_linear_velocities) {
  test_cart(5, 5, 10.0, 10.0, [](int, int) { return 2.0; });
  test_setup("HYDRO_TIMESTEP 1 sec\nDURATION_RUN 1 hrs\n");
  const int c = 13;  // the middle cell
  // u = y: the cross derivative spans two cells over one cell size, twice the gradient.
  for (int i = 1; i <= geo_def.ncellsD; ++i) {
    flow_def.u(i) = geo_def.y(i);
    flow_def.v(i) = 0.0f;
  }
  derivativeexp();
  EXPECT_FLOAT_EQ(flow_def.duy(c), 2.0f);
  EXPECT_EQ(flow_def.dux(c), 0.0f);
  // u = x: the forward difference is the gradient.
  for (int i = 1; i <= geo_def.ncellsD; ++i) flow_def.u(i) = geo_def.x(i);
  derivativeexp();
  EXPECT_FLOAT_EQ(flow_def.dux(c), 1.0f);
  EXPECT_EQ(flow_def.duy(c), 0.0f);
  EXPECT_EQ(flow_def.dvx(c), 0.0f);
}

TEST_F(test_exp, wall_distance_equals_the_all_pairs_minimum) {
  // Stretched columns and rows, dry patches, and a few cells whose level is imposed (these also see the
  // ghosts).
  test_grid_options o;
  for (int k = 0; k < 23; ++k) o.wx.push_back(5.0f * std::pow(1.13f, static_cast<float>(k)));
  for (int k = 0; k < 17; ++k) o.wy.push_back(7.0f + 3.0f * static_cast<float>(k % 5));
  o.angle = 0.0f;
  o.depth = [](int i, int j) { return ((i / 4 + j / 3) % 5 == 0 || (i == 11 && j == 9)) ? -0.5 : 3.0; };
  test_cart(o);
  test_setup("HYDRO_TIMESTEP 1 sec\nDURATION_RUN 1 hrs\nTURBULENCE_MODEL MIXING-LENGTH\n");
  exp_global_def_t& e = exp_global_def;
  const geo_def_t& g = geo_def;
  update_wse();  // dry flags from the start surface
  for (int i : {1, 40, 200, g.ncells}) e.activity(i, 3) = false;  // by hand: no string makes this pattern
  diswallexp();
  int ndry = 0, compared = 0;
  for (int i = 1; i <= g.ncells; ++i) {
    ndry += flow_def.iwet(i) == 0 ? 1 : 0;
    float best = 1.0e9f;
    const int last = e.activity(i, 3) ? g.ncells : g.ncellsD;
    for (int j = 1; j <= last; ++j) {
      if (j == i || (j <= g.ncells && flow_def.iwet(j) != 0)) continue;
      const float d = std::sqrt((g.x(i) - g.x(j)) * (g.x(i) - g.x(j)) + (g.y(i) - g.y(j)) * (g.y(i) - g.y(j))) -
                      0.5f * std::min(g.dx(j), g.dy(j));
      best = std::min(best, d);
    }
    EXPECT_EQ(flow_def.diswall(i), best) << "cell " << i;
    ++compared;
  }
  EXPECT_GT(ndry, 20);
  EXPECT_EQ(compared, g.ncells);
}

TEST_F(test_exp, wall_distance_of_a_cell_next_to_a_dry_one) {
  test_cart(3, 1, 10.0, 10.0, [](int i, int) { return i == 3 ? -1.0 : 2.0; });
  test_setup("HYDRO_TIMESTEP 1 sec\nDURATION_RUN 1 hrs\nTURBULENCE_MODEL MIXING-LENGTH\n");
  update_wse();
  diswallexp();
  EXPECT_EQ(flow_def.diswall(2), 5.0f);
  EXPECT_EQ(flow_def.diswall(1), 15.0f);
  EXPECT_EQ(flow_def.diswall(3), 1.0e9f);  // no other dry cell
}

}  // namespace zefrin
