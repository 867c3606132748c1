// The explicit solver's culverts, rubble mounds, hourly rain and evaporation, and wave-adjusted boundary
// strings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "boundaries/bnd_def.h"
#include "explicit/boundaries/exp_bndcond_def.h"
#include "explicit/exp_global_def.h"
#include "explicit/boundaries/exp_structures_def.h"
#include "explicit/transport/exp_transport_def.h"
#include "explicit/explicit.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "output/hotstart_def.h"
#include "steering/wave_flowgrid_def.h"
#include "test_exp_fixture.h"

namespace zefrin {

namespace {

int id(int ni, int i, int j) { return (j - 1) * ni + i; }
int cell(int ni, int i, int j) { return geo_def.full2active(id(ni, i, j)); }

double volume() {
  const geo_def_t& g = geo_def;
  double v = 0.0;
  for (int i = 1; i <= g.ncells; ++i)
    v += (static_cast<double>(flow_def.eta(i)) - static_cast<double>(g.zb(i))) * g.dx(i) * g.dy(i);
  return v;
}

}  // namespace

TEST(exp_culvert, discharge_of_the_pipe) {
  // 0.67 m pipe, invert 1 m, Manning 0.025, 5 m long: full at a mean level above 1.67 m.
  struct {
    float l1, l2, q;
  } cases[] = {
      {2.5f, 2.0f, 0.4536f},    // full pipe
      {1.4f, 1.2f, 0.1171f},    // part full
      {2.0f, 2.5f, -0.4536f},   // the other way
      {0.5f, 0.8f, 0.0f},       // both ends below the invert
      {1.0f, 0.5f, 0.0f},       // the mean level at the invert
      {2.0f, 2.0f, 0.0f},       // equal levels
  };
  for (const auto& c : cases)
    EXPECT_NEAR(exp_culvert_q(c.l1, c.l2, 1.0f, 0.67f, 0.025f, 5.0f), c.q, 1e-4f) << c.l1 << " " << c.l2;
  // The part-full fits meet the full pipe at the crown.
  const float below = exp_culvert_q(1.67f + 0.25f - 1e-4f, 1.67f - 0.25f, 1.0f, 0.67f, 0.025f, 5.0f);
  const float above = exp_culvert_q(1.67f + 0.25f + 1e-4f, 1.67f - 0.25f, 1.0f, 0.67f, 0.025f, 5.0f);
  EXPECT_NEAR(below, above, 2e-3f * above);
}

class test_exp_struct : public test_exp {
 protected:
  // Two basins of 5 x 3 cells of 10 m, 3 m deep, apart by a column that the given depth fills (-999: a
  // wall), the cards after the set-up cards.
  void test_basins(double middle, const std::string& cards) {
    test_cart(11, 3, 10.0, 10.0, [middle](int i, int) { return i == 6 ? middle : 3.0; });
    test_setup("HYDRO_TIMESTEP 1 sec\nDURATION_RUN 10 hrs\nDRYING_DEPTH 0.01 m\n" + cards);
  }
  static void test_levels(double west, double east) {
    test_start_level([west, east](double x, double) { return x < 55.0 ? west : east; });
  }
  static double level(int i) { return flow_def.eta(cell(11, i, 2)); }
};

TEST_F(test_exp_struct, culvert_joins_two_closed_basins_until_level) {
  // Steps of 0.5 s (a Courant number of 0.27 on the 3 m basins), for an hour.
  test_basins(-999.0, "STRUCT_CUL 1 " + std::to_string(id(11, 3, 2)) + " " + std::to_string(id(11, 9, 2)) +
                          "\nSTRUCT_CUL_INVERT -2.5\nHYDRO_TIMESTEP 0.5 sec\n");
  test_levels(0.5, 0.0);
  const exp_structures_def_t& st = exp_structures_def;
  ASSERT_EQ(st.nculcell, 2);
  EXPECT_EQ(st.culcell1(1), cell(11, 3, 2));
  const double v0 = volume();
  test_steps(7200);
  std::printf("levels %.5f %.5f, culvert %.5f m^3/s\n", level(1), level(11), st.culq(1));
  EXPECT_NEAR(level(1), 0.25, 2e-3);
  EXPECT_NEAR(level(11), 0.25, 2e-3);
  EXPECT_NEAR(volume(), v0, 1e-6 * v0);
}

TEST_F(test_exp_struct, culvert_takes_nothing_from_a_dry_end_and_stops_at_the_floor) {
  test_basins(-999.0, "STRUCT_CUL 2 " + std::to_string(id(11, 3, 2)) + " " + std::to_string(id(11, 9, 2)) + " " +
                          std::to_string(id(11, 4, 2)) + " " + std::to_string(id(11, 8, 2)) +
                          "\nSTRUCT_CUL_INVERT -2.5\nSTRUCT_CUL_DIA 2\n");
  exp_global_def_t& e = exp_global_def;
  const int dry = cell(11, 3, 2), shallow = cell(11, 4, 2), deep1 = cell(11, 9, 2), deep2 = cell(11, 8, 2);
  geo_def.zb(dry) = -0.1f;
  geo_def.zb(shallow) = -0.1f;
  test_levels(0.0, -1.0);
  flow_def.eta(dry) = e.etanew(dry) = -0.1f + 0.009f;  // dry, but above the far end
  flow_def.iwet(dry) = 0;
  flow_def.eta(shallow) = e.etanew(shallow) = 0.0f;  // wet, 0.1 m: the pipe could take far more
  flow_def.iwet(shallow) = 1;
  e.dt = 10.0f;  // a step in which the pipe would take more than the cell holds
  update_culverts();
  const exp_structures_def_t& st = exp_structures_def;
  EXPECT_EQ(st.culq(1), 0.0f);
  EXPECT_EQ(e.etanew(dry), -0.1f + 0.009f);
  EXPECT_GT(st.culq(2), 0.0f);
  EXPECT_NEAR(e.etanew(shallow), -0.1f + 0.001f, 1e-6f);
  EXPECT_EQ(flow_def.eta(shallow), e.etanew(shallow));
  // What left the shallow cell arrived at the deep one.
  EXPECT_NEAR((e.etanew(deep2) + 1.0f) * 100.0f, 0.099f * 100.0f, 1e-4f);
  (void)deep1;
}

TEST_F(test_exp_struct, mound_faces_and_path_lengths) {
  // One mound cell in the west basin, and two side by side in x in the east one.
  test_basins(3.0, "STRUCT_RM 3 " + std::to_string(id(11, 3, 2)) + " " + std::to_string(id(11, 8, 2)) + " " +
                       std::to_string(id(11, 9, 2)) + "\nSTRUCT_RM_BASE 2\n");
  const exp_structures_def_t& st = exp_structures_def;
  const geo_def_t& g = geo_def;
  ASSERT_EQ(st.nrmu, 5);
  ASSERT_EQ(st.nrmv, 6);
  const int a = cell(11, 3, 2), b = cell(11, 8, 2), c = cell(11, 9, 2);
  const int ucell[] = {a, g.cell2cell(2, a), b, c, g.cell2cell(2, c)};
  const float ulen[] = {5.0f, 5.0f, 5.0f, 10.0f, 5.0f};
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(st.rmucell(k), ucell[k - 1]) << k;
    EXPECT_FLOAT_EQ(st.rmulen(k), ulen[k - 1]) << k;
  }
  EXPECT_EQ(st.rmvcell(2), g.cell2cell(1, a));
  EXPECT_FLOAT_EQ(st.rmvlen(2), 5.0f);
  EXPECT_EQ(st.rmcellid(1), id(11, 3, 2));
  EXPECT_FLOAT_EQ(g.zb(a), -2.0f);
  EXPECT_FLOAT_EQ(st.rmdep(1), 3.0f);
}

// label: simulation
TEST_F(test_exp_struct, mound_between_two_basins_equalises_them_moving_by_one_over_porosity) {
  // The level of a porous cell answers 1/porosity times faster, and its faces see the gradient over half a
  // cell: the stable step is shorter than the open basins' (1 s oscillates here).
  test_basins(3.0, "STRUCT_RM 3 " + std::to_string(id(11, 6, 1)) + " " + std::to_string(id(11, 6, 2)) + " " +
                       std::to_string(id(11, 6, 3)) + "\nSTRUCT_RM_BASE 3\nSTRUCT_RM_POR 0.4\nHYDRO_TIMESTEP 0.25 sec\n");
  test_levels(0.2, 0.0);
  const int m = cell(11, 6, 2), open = cell(11, 2, 2);
  exp_global_def_t& e = exp_global_def;
  flow_def.eta(m) = e.etanew(m) = 0.1f;
  // One continuity step with the same net inflow into the mound cell and an open cell.
  for (int i : {m, open}) {  // neither is the east neighbour of the other
    e.qxnew(i) = 0.02f;
    e.qxnew(geo_def.cell2cell(2, i)) = 0.0f;
  }
  const float before_m = flow_def.eta(m), before_o = flow_def.eta(open);
  update_wse();
  EXPECT_NEAR((e.etanew(m) - before_m) / (e.etanew(open) - before_o), 1.0f / 0.4f, 1e-4f);
  test_levels(0.2, 0.0);
  flow_def.eta(m) = e.etanew(m) = 0.1f;
  test_steps(20000);
  std::printf("levels %.5f %.5f, mound %.5f\n", level(1), level(11), level(6));
  EXPECT_NEAR(level(1), level(11), 1e-3);
  EXPECT_NEAR(level(6), level(11), 1e-3);
}

TEST_F(test_exp_struct, rain_and_evaporation_records_on_wet_and_dry_cells) {
  // Per-cell rule: wet cells get rain less evaporation, which stops at zb + 0.1 drydep.
  struct {
    float eta, zb, a, want;
  } cases[] = {{0.0f, -1.0f, 0.01f, 0.01f},
               {0.0f, -1.0f, -0.25f, -0.25f},
               {-0.95f, -1.0f, -0.25f, -0.999f},
               {-0.9995f, -1.0f, -0.25f, -0.9995f}};
  for (const auto& c : cases) EXPECT_NEAR(exp_rain_level(c.eta, c.zb, c.a, 0.01f), c.want, 1e-6f) << c.eta;

  test_write("rain.txt", "0.010 0.002\n0.004,\n0.001\n0.0 0.003\n");
  // A basin 2 m deep, and a flat dry bank beyond a wall at its west side (a bank that drained into the
  // basin would be held at the depth floor, which adds water).
  test_cart(6, 3, 10000.0, 10000.0, [](int i, int) { return i == 1 ? -0.5 : i == 2 ? -999.0 : 2.0; });
  test_setup("HYDRO_TIMESTEP 600 sec\nDURATION_RUN 10 hrs\nDRYING_DEPTH 0.01 m\nRF_FILENAME rain.txt\n"
             "RF_FRAC_RO 0.5\n");
  const geo_def_t& g = geo_def;
  const float rain[] = {0.010f, 0.004f, 0.0f}, evap[] = {0.002f, 0.001f, 0.003f};
  std::vector<int> reads;
  double v = volume();
  float clock = exp_global_def.rfclock;
  test_steps(22, [&](int s) {
    const double now = volume();
    if (exp_global_def.rfclock < clock) {
      const std::size_t r = reads.size();
      ASSERT_LT(r, 3u);
      double wet = 0.0, dry = 0.0;
      for (int i = 1; i <= g.ncells; ++i) (flow_def.iwet(i) == 1 ? wet : dry) += g.dx(i) * g.dy(i);
      const double want = (rain[r] - evap[r]) * wet + rain[r] * 0.5 * dry;
      EXPECT_EQ(exp_transport_def.rfrain, rain[r]);
      EXPECT_EQ(exp_transport_def.rfevap, evap[r]);
      EXPECT_NEAR(now - v, want, 1e-4 * std::fabs(want)) << "record " << r + 1;
      reads.push_back(s);
    } else {
      EXPECT_NEAR(now, v, 1e-7 * v) << "step " << s;
    }
    v = now;
    clock = exp_global_def.rfclock;
  });
  ASSERT_EQ(reads.size(), 3u);
  // The clock keeps its excess over the hour: with 600 s steps records arrive every 6 steps.
  EXPECT_EQ(reads[0], 8);
  EXPECT_EQ(reads[1], 14);
  EXPECT_EQ(reads[2], 20);
  const std::string log = test_error_of([] { test_steps(10); });
  EXPECT_NE(log.find("Rain/evaporation file ended: "), std::string::npos) << log;
}

TEST_F(test_exp_struct, wave_forcing_sets_a_north_south_string_up_at_its_north_end) {
  const int ni = 3, nj = 6;
  test_cart(ni, nj, 10.0, 20.0, [](int, int) { return 2.0; });
  std::string bid = "1\n6\n";
  for (int j = nj; j >= 1; --j) bid += std::to_string(id(ni, 1, j)) + "\n";  // north to south
  test_write("s.bid", bid);
  test_setup("HYDRO_TIMESTEP 1 sec\nDURATION_RUN 1 hrs\nDRYING_DEPTH 0.01 m\n"
             "BOUNDARY_BEGIN\n CELLSTRING s.bid 1\n WSE_BEGIN\n  WSE_VALUE 0\n WSE_END\nBOUNDARY_END\n");
  zefrin_def.noptset = 3;
  testing::internal::CaptureStdout();
  initialize_wabc();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("WABC = T"), std::string::npos) << out;
  wave_flowgrid_def_t& w = wave_flowgrid_def;
  w.wavestrx.allocate(geo_def.ncellsD);
  w.wavestry.allocate(geo_def.ncellsD);
  w.wavestrx.fill(0.0f);
  w.wavestry.fill(1e-3f);
  const exp_wabc_type& r = exp_bndcond_def.swabc(1);
  const singlewse_bnd_type& s = bnd_def.singlewsebnd(1);
  EXPECT_EQ(r.rad(1), 2);
  EXPECT_EQ(r.sgn(1), 1);
  EXPECT_FLOAT_EQ(r.del(1), 20.0f);
  EXPECT_FLOAT_EQ(r.width(1), 10.0f);
  zefrin_def.ramp = 1.0f;
  update_wse_bc();
  update_wabc();
  EXPECT_GT(r.qalong(1), 0.0f);  // water moves north, toward the first cell
  for (int k = 1; k <= 200; ++k) {
    update_wse_bc();
    update_wabc();
  }
  update_wse_bc();
  double sum = 0.0, scale = 0.0;
  for (int j = 1; j <= s.ncells; ++j) {
    sum += r.wsetup(j) * 200.0;
    scale += std::fabs(r.wsetup(j)) * 200.0;
  }
  std::printf("set-up north %.6f m, south %.6f m, along-string q %.5f m^2/s\n", r.wsetup(1), r.wsetup(6), r.qalong(1));
  EXPECT_GT(r.wsetup(1), 0.0f);
  EXPECT_LT(r.wsetup(6), 0.0f);
  EXPECT_LE(std::fabs(sum), 1e-6 * scale);
  EXPECT_EQ(flow_def.eta(s.cells(1)), r.wsetup(1));  // level 0 plus the set-up
}

TEST_F(test_exp_struct, strings_are_wave_adjusted_with_inline_and_dataset_waves_only) {
  test_cart(3, 3, 10.0, 10.0, [](int, int) { return 2.0; });
  test_write("s.bid", "1\n3\n1\n4\n7\n");
  test_setup("HYDRO_TIMESTEP 1 sec\nDURATION_RUN 1 hrs\n"
             "BOUNDARY_BEGIN\n CELLSTRING s.bid 1\n WSE_BEGIN\n  WSE_VALUE 0\n WSE_END\nBOUNDARY_END\n");
  // Constant waves carry no forcing; without waves or wind no records are kept.
  for (const auto& [mode, on] : {std::pair{0, false}, {2, false}, {3, true}, {4, true}, {5, false}}) {
    exp_bndcond_def.wabc = exp_bndcond_def.wabcactive = false;
    zefrin_def.noptset = mode;
    testing::internal::CaptureStdout();
    initialize_wabc();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(on ? "WABC = T" : "WABC = F"), std::string::npos) << mode << "\n" << out;
    EXPECT_EQ(exp_bndcond_def.wabcactive, on) << mode;
  }
}

// A steady wave force along a north-south string is held by the set-up alone once the along-string flow
// has died away: each pair's level difference balances the force, g h (eta_j - eta_j+1) / del = F, with h
// the pair's mean depth (F 1e-3 m^2/s^2, del 20 m, 2 m deep: 1.019 mm a pair). The force rises over 40
// periods of the string's first mode (about 55 s) so that little of that oscillation is left.
TEST_F(test_exp_struct, wave_setup_along_a_string_balances_the_wave_force) {
  const int ni = 3, nj = 6;
  const float force = 1e-3f;
  test_cart(ni, nj, 10.0, 20.0, [](int, int) { return 2.0; });
  std::string bid = "1\n6\n";
  for (int j = nj; j >= 1; --j) bid += std::to_string(id(ni, 1, j)) + "\n";  // north to south
  test_write("s.bid", bid);
  test_setup("HYDRO_TIMESTEP 1 sec\nDURATION_RUN 1 hrs\nDRYING_DEPTH 0.01 m\n"
             "BOUNDARY_BEGIN\n CELLSTRING s.bid 1\n WSE_BEGIN\n  WSE_VALUE 0\n WSE_END\nBOUNDARY_END\n");
  zefrin_def.noptset = 3;
  testing::internal::CaptureStdout();
  initialize_wabc();
  testing::internal::GetCapturedStdout();
  wave_flowgrid_def_t& w = wave_flowgrid_def;
  w.wavestrx.allocate(geo_def.ncellsD);
  w.wavestry.allocate(geo_def.ncellsD);
  w.wavestrx.fill(0.0f);
  zefrin_def.ramp = 1.0f;
  const int rise = 2200, hold = 2000;
  for (int k = 1; k <= rise + hold; ++k) {
    w.wavestry.fill(force * static_cast<float>(0.5 - 0.5 * std::cos(M_PI * std::min(k, rise) / rise)));
    update_wse_bc();
    update_wabc();
  }
  update_wse_bc();
  const exp_wabc_type& r = exp_bndcond_def.swabc(1);
  const singlewse_bnd_type& s = bnd_def.singlewsebnd(1);
  double sum = 0.0;
  for (int j = 1; j < s.ncells; ++j) {
    const int k = s.cells(j), m = s.cells(j + 1);
    const double h = 0.5 * (flow_def.eta(k) + flow_def.eta(m)) + 2.0;
    const double balance = flow_def.grav * h * (flow_def.eta(k) - flow_def.eta(m)) / 20.0 / force;
    std::printf("pair %d: set-up %.6f - %.6f m, g h d(eta)/dy / F = %.5f\n", j, r.wsetup(j), r.wsetup(j + 1), balance);
    EXPECT_NEAR(balance, 1.0, 0.005) << j;  // measured within 0.3 %
    sum += r.wsetup(j);
  }
  sum += r.wsetup(s.ncells);
  EXPECT_NEAR(sum, 0.0, 1e-6);  // equal cell areas
}

// A string whose consecutive cells are not face neighbours: one warning names it, and no set-up flows
// across the gap, so each side of it keeps its own volume.
TEST_F(test_exp_struct, wave_setup_does_not_cross_a_gap_in_a_string) {
  const int ni = 3, nj = 6;
  test_cart(ni, nj, 10.0, 20.0, [](int, int) { return 2.0; });
  test_write("s.bid", test_bid_text({{id(ni, 1, 6), id(ni, 1, 5), id(ni, 1, 3), id(ni, 1, 2)}}));
  test_setup("HYDRO_TIMESTEP 1 sec\nDURATION_RUN 1 hrs\nDRYING_DEPTH 0.01 m\n"
             "BOUNDARY_BEGIN\n CELLSTRING s.bid 1\n WSE_BEGIN\n  WSE_VALUE 0\n WSE_END\nBOUNDARY_END\n");
  zefrin_def.noptset = 3;
  test_take_log();
  testing::internal::CaptureStdout();
  initialize_wabc();
  testing::internal::GetCapturedStdout();
  const std::string text = test_take_log();
  EXPECT_NE(text.find("WARNING: Water-level string with cells that are not face neighbours: SWABC_1"), std::string::npos)
      << text;
  wave_flowgrid_def_t& w = wave_flowgrid_def;
  w.wavestrx.allocate(geo_def.ncellsD);
  w.wavestry.allocate(geo_def.ncellsD);
  w.wavestrx.fill(0.0f);
  w.wavestry.fill(1e-3f);
  zefrin_def.ramp = 1.0f;
  for (int k = 1; k <= 200; ++k) {
    update_wse_bc();
    update_wabc();
  }
  const exp_wabc_type& r = exp_bndcond_def.swabc(1);
  EXPECT_EQ(r.rad(2), 0);
  EXPECT_EQ(r.qalong(2), 0.0f);
  EXPECT_GT(r.wsetup(1), 0.0f);
  EXPECT_GT(r.wsetup(3), 0.0f);
  EXPECT_EQ(r.wsetup(1) + r.wsetup(2), 0.0f);
  EXPECT_EQ(r.wsetup(3) + r.wsetup(4), 0.0f);
}

// A warm start keeps the level read in mound cells (raised to 0.9 drydep of water where it is shallower);
// a cold start puts them at level 0.
TEST_F(test_exp_struct, mound_cells_keep_the_level_of_a_warm_start) {
  const std::string cards = "SOLUTION_SCHEME EXPLICIT\nHYDRO_TIMESTEP 1 sec\nDURATION_RUN 1 hrs\nDRYING_DEPTH 0.01 m\n"
                            "STRUCT_RM 2 " + std::to_string(id(11, 3, 2)) + " " + std::to_string(id(11, 8, 2)) +
                            "\nSTRUCT_RM_BASE 0.5\n";
  for (bool warm : {true, false}) {
    test_reset_keeping_log();
    test_cart(11, 3, 10.0, 10.0, [](int, int) { return 3.0; });
    test_flow_imp::test_setup(cards);
    const int a = cell(11, 3, 2), b = cell(11, 8, 2);
    hot_def.coldstart = !warm;
    if (warm) {
      for (int i = 1; i <= geo_def.ncells; ++i) flow_def.p(i) = 0.0f;
      flow_def.p(a) = flow_def.grav * 0.3f;
      flow_def.p(b) = flow_def.grav * -0.495f;  // 5 mm above the mound's base
    }
    testing::internal::CaptureStdout();
    exp_setup_c();
    testing::internal::GetCapturedStdout();
    EXPECT_FLOAT_EQ(geo_def.zb(a), -0.5f);
    EXPECT_FLOAT_EQ(flow_def.eta(a), warm ? 0.3f : 0.0f) << warm;
    EXPECT_FLOAT_EQ(flow_def.eta(b), warm ? -0.5f + 0.009f : 0.0f) << warm;
    EXPECT_EQ(exp_global_def.etanew(a), flow_def.eta(a));
  }
}

}  // namespace zefrin
