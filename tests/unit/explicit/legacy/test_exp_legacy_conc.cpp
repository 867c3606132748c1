// The concentration models of the explicit solver's own sediment step: the "A-D" suspended sand picks up
// to the equilibrium of its exchange, conserves sediment between water and bed and is diluted by rain; the
// cohesive sediment holds its concentration at water-level cells, takes the river's from its boundary file
// and its critical stresses from the depth table; the lagged passes of its interval keep the order of
// the separate ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "explicit/exp_global_def.h"
#include "explicit/legacy/exp_legacy.h"
#include "explicit/legacy/exp_legacy_cells.h"
#include "explicit/legacy/exp_legacy_def.h"
#include "explicit/boundaries/exp_structures_def.h"
#include "explicit/transport/exp_transport_def.h"
#include "explicit/explicit.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "sediment/sed_def.h"
#include "test_close.h"
#include "test_exp_fixture.h"

namespace zefrin {

namespace {

std::vector<int> column(int ni, int nj, int i) {
  std::vector<int> c;
  for (int j = 1; j <= nj; ++j) c.push_back((j - 1) * ni + i);
  return c;
}

// A channel of ni by 3 cells of 10 m, 2 m deep, a river of 60 m^3/s at the west end and a level string at
// the east end; steps of 0.5 s (a Courant number of 0.27 with the river's 1 m/s).
class test_exp_conc : public test_exp {
 protected:
  static constexpr int ni = 30, nj = 3;
  void test_channel(const std::string& cards, int threads = 1) {
    test_force_threads(threads);
    test_cart(ni, nj, 10.0, 10.0, [](int, int) { return 2.0; });
    test_write("s.bid", test_bid_text({column(ni, nj, 1), column(ni, nj, ni)}));
    test_setup("HYDRO_TIMESTEP 0.5 sec\nDURATION_RUN 10 hrs\nDURATION_RAMP 0.05 hrs\nMANNINGS_N_CONSTANT 0.02\n" + cards +
               "BOUNDARY_BEGIN\n CELLSTRING s.bid 1\n FLUX_BEGIN\n  FLUX_VALUE 60\n  FLUX_UNITS m^3/s/boundary\n"
               " FLUX_END\nBOUNDARY_END\n"
               "BOUNDARY_BEGIN\n CELLSTRING s.bid 2\n WSE_BEGIN\n  WSE_VALUE 0\n WSE_END\nBOUNDARY_END\n");
  }
  static int cell(int i, int j) { return geo_def.full2active((j - 1) * ni + i); }
};

}  // namespace

TEST_F(test_exp_conc, ad_picks_up_to_the_equilibrium_of_its_exchange) {
  // Pickup cR ws against deposition C ws h / Fs: the depth-mean equilibrium is cR Fs / h.
  test_channel("SED_TRAN_FORMULATION A-D\nMORPH_UPDATE_INTERVAL 5000\n");
  EXPECT_EQ(sed_def.isedmodel, 2);  // the common reader took the word on the explicit road
  EXPECT_TRUE(exp_global_def.adeq_on);
  sed_def.scalebed = 0.0f;
  test_steps(3600);
  const exp_global_def_t& e = exp_global_def;
  const int c = cell(15, 2);
  const double h = static_cast<double>(e.etanew(c) - geo_def.zb(c));
  const double u = std::hypot(static_cast<double>(e.ucnew(c)), static_cast<double>(e.vcnew(c)));
  const exp_lk_out o = exp_lundkamo(0.0, 0.0, 0.0, u, h, 0.0002, 0.0, 1e-6, static_cast<double>(flow_def.rhow),
                                    static_cast<double>(sed_def.rhosed), 1, static_cast<double>(flow_def.grav));
  const double eq = o.cR * o.Fs / h;
  const double got = static_cast<double>(exp_transport_def.adsscell(c).conc);
  std::printf("A-D: U %.3f m/s, h %.3f m, C %.4g, equilibrium %.4g\n", u, h, got, eq);
  EXPECT_GT(eq, 1e-6);
  EXPECT_TRUE(test_close(got, eq, 0.0, 0.02));
  // The output: Ct in kg/m^3, the total transport along the current.
  EXPECT_TRUE(test_close(sed_def.Ct(c), got * 2650.0, 0.0, 1e-6));
  EXPECT_GT(sed_def.qtx(c), 0.0f);
  // Without bed load the bed of an interval (one step) changes by what settles less what is picked up.
  const float z0 = exp_legacy_def.dzbsum(c);
  test_steps(1);
  const adss_type& a = exp_transport_def.adsscell(c);
  EXPECT_TRUE(test_close(exp_legacy_def.dzbsum(c) - z0, (a.dep - a.ero) * exp_global_def.dt, 1e-12, 1e-3));
  EXPECT_NE(a.dep - a.ero, 0.0f);
}

TEST_F(test_exp_conc, ad_basin_conserves_its_sediment_without_exchange) {
  // A closed basin with a tilted level: the seiche carries the sand for 900 s (the discharges summed over
  // them, the interval not yet reached, the morphology updated every step as its interval rounds to 0);
  // one update over the whole time without pickup or deposition keeps the sand in the water.
  test_cart(12, 4, 10.0, 10.0, [](int, int) { return 1.5; });
  test_setup("HYDRO_TIMESTEP 1 sec\nDURATION_RUN 2 hrs\nSED_TRAN_FORMULATION A-D\nSED_TRAN_CALC_INTERVAL 5000\n");
  test_start_level([](double x, double) { return 0.2 * (60.0 - x) / 60.0; });
  exp_transport_def_t& tr = exp_transport_def;
  const geo_def_t& g = geo_def;
  for (int i = 1; i <= g.ncells; ++i) {
    tr.adsscell(i).vol = (flow_def.eta(i) - g.zb(i)) * g.dx(i) * g.dy(i);
    tr.adsscell(i).conc = i % 3 == 0 ? 3e-4f : 1e-4f;
    tr.adsscell(i).diff = 0.5f;
  }
  auto total = [&] {
    double s = 0.0;
    for (int i = 1; i <= g.ncells; ++i)
      s += static_cast<double>(tr.adsscell(i).conc) * static_cast<double>(tr.adsscell(i).vol);
    return s;
  };
  const double m0 = total();
  test_steps(900);
  for (int i = 1; i <= g.ncells; ++i) tr.adsscell(i).ero = tr.adsscell(i).dep = 0.0f;
  const float c0 = tr.adsscell(3).conc;
  update_adss_conc();
  const double m1 = total();
  std::printf("A-D basin: sand %.9g -> %.9g m^3\n", m0, m1);
  EXPECT_NE(tr.adsscell(3).conc, c0);
  EXPECT_TRUE(test_close(m1, m0, 0.0, 1e-6));
}

TEST_F(test_exp_conc, ad_and_cohesive_sediment_keep_what_they_exchange_with_the_bed) {
  // A closed basin with a tilted level, 0.6 m deep: the seiche picks sand up and lets it settle for 5
  // minutes, the bed not yet updated. The water loses what the bed change gains: the exchange is taken from
  // the volume the concentration refers to. (Taken over the new depth, the water lost 4.5 % (A-D) and
  // 0.19 % (cohesive) of what moved more or less than the bed gained.)
  for (const char* cards : {"SED_TRAN_FORMULATION A-D\n",
                            "COHESIVE_E 1e-5\nCOHESIVE_TCRIT_EROSION 0.05\nCOHESIVE_TCRIT_DEPOSITION 0.02\n"
                            "COHESIVE_WS_MAX 1e-3\n"}) {
    test_reset_keeping_log();
    test_cart(12, 4, 10.0, 10.0, [](int, int) { return 0.6; });
    test_setup(std::string("HYDRO_TIMESTEP 0.5 sec\nDURATION_RUN 1 hrs\nMANNINGS_N_CONSTANT 0.015\n"
                           "CALC_SEDIMENT_TRANSPORT ON\nSEDIMENT_GRAIN_SIZE 0.15 mm\nSED_TRAN_CALC_INTERVAL 2\n"
                           "MORPH_UPDATE_INTERVAL 5000\n") +
               cards);
    test_start_level([](double x, double) { return 0.25 * (60.0 - x) / 60.0; });
    test_steps(600);
    const exp_global_def_t& e = exp_global_def;
    double held = 0.0, moved = 0.0;
    for (int i = 1; i <= geo_def.ncells; ++i) {
      const double dz = static_cast<double>(exp_legacy_def.dzbsum(i)) * static_cast<double>(geo_def.dx(i) * geo_def.dy(i));
      held += dz;
      moved += std::fabs(dz);
      if (e.adeq_on)
        held += static_cast<double>(exp_transport_def.adsscell(i).conc) * static_cast<double>(exp_transport_def.adsscell(i).vol);
      if (e.calccohes)
        held += static_cast<double>(exp_legacy_def.cohescell(i).conc) * exp_legacy_def.cohescell(i).vol;
    }
    std::printf("%s: moved %.6g m^3, held %.3g of it\n", e.adeq_on ? "A-D" : "cohesive", moved, held / moved);
    EXPECT_GT(moved, 0.1);
    EXPECT_LE(std::fabs(held), 1e-6 * moved) << cards;
  }
}

TEST_F(test_exp_conc, rain_dilutes_the_suspended_sand) {
  test_write("rain.txt", "0.02 0.01\n");
  test_cart(4, 3, 10.0, 10.0, [](int, int) { return 0.5; });
  test_setup("HYDRO_TIMESTEP 1 sec\nDURATION_RUN 2 hrs\nSED_TRAN_FORMULATION A-D\nRF_FILENAME rain.txt\n");
  exp_transport_def_t& tr = exp_transport_def;
  const int c = geo_def.full2active(6);
  tr.adsscell(c).vol = 50.0f;
  tr.adsscell(c).conc = 1e-3f;
  exp_global_def.rfclock = 3600.5f;
  rain_evap();
  // 0.01 m net over 100 m^2: 51 m^3 holding the 0.05 m^3 of sand.
  EXPECT_TRUE(test_close(tr.adsscell(c).vol, 51.0, 0.0, 1e-6));
  EXPECT_TRUE(test_close(tr.adsscell(c).conc, 1e-3 * 50.0 / 51.0, 0.0, 1e-6));
}

TEST_F(test_exp_conc, culvert_carries_the_suspended_sand_with_its_water) {
  // Two ponds either side of a wall (column 6), 0.3 m apart in level, joined by a culvert from (3, 2) to
  // (9, 2); sand only in the west pond.
  test_cart(11, 3, 10.0, 10.0, [](int i, int) { return i == 6 ? -999.0 : 2.0; });
  test_setup("HYDRO_TIMESTEP 1 sec\nDURATION_RUN 1 hrs\nSED_TRAN_FORMULATION A-D\nSTRUCT_CUL 1 14 20\n"
             "STRUCT_CUL_INVERT -1.5\nSTRUCT_CUL_DIA 0.5\nSTRUCT_CUL_LEN 20\n");
  test_start_level([](double x, double) { return x < 55.0 ? 0.2 : -0.1; });
  exp_transport_def_t& tr = exp_transport_def;
  const geo_def_t& g = geo_def;
  for (int i = 1; i <= g.ncells; ++i) {
    tr.adsscell(i).vol = (flow_def.eta(i) - g.zb(i)) * g.dx(i) * g.dy(i);
    tr.adsscell(i).conc = g.x(i) < 55.0f ? 1e-3f : 0.0f;
  }
  const int a = g.full2active(14), b = g.full2active(20);
  auto content = [&](int i) { return static_cast<double>(tr.adsscell(i).conc) * static_cast<double>(tr.adsscell(i).vol); };
  const double before = content(a) + content(b);
  update_culverts();
  EXPECT_GT(exp_structures_def.culq(1), 0.0f);
  EXPECT_GT(tr.adsscell(b).conc, 0.0f);
  EXPECT_TRUE(test_close(content(a) + content(b), before, 0.0, 1e-6));
  EXPECT_EQ(exp_structures_def.culsalq(1), exp_structures_def.culq(1) * 1e-3f);
}

// label: simulation
TEST_F(test_exp_conc, cohesive_river_feeds_the_channel_and_level_cells_hold_their_value) {
  // 100 mg/l from the boundary file at the river, no exchange with the bed; the level string's cells hold
  // 5e-6 whatever flows through them.
  test_write("cohes.dat", "time river\n0.0 100.0\n1.0, 100.0\n2.0\n 100.0\n20.0 100.0\n");
  test_channel("COHESIVE_E 0.0\nCOHESIVE_TCRIT_EROSION 100\nCOHESIVE_TCRIT_DEPOSITION 0\nCOHESIVE_WSE_BC 5e-6\n"
               "COHES_FLOW_BC_INPUT cohes.dat\nSED_TRAN_CALC_INTERVAL 5\n");
  const exp_legacy_def_t& l = exp_legacy_def;
  EXPECT_TRUE(exp_global_def.calccohes);
  EXPECT_EQ(l.cohbccell(1, 2), geo_def.cell2cell(4, cell(1, 2)));  // the ghost west of the string's cell
  test_steps(14600);
  const double bc = 100.0 / (1000.0 * 2650.0);
  std::printf("cohesive: C at 2, 15, 29: %.4g %.4g %.4g of %.4g; clock records %.1f %.1f h\n",
              static_cast<double>(l.cohescell(cell(2, 2)).conc), static_cast<double>(l.cohescell(cell(15, 2)).conc),
              static_cast<double>(l.cohescell(cell(29, 2)).conc), bc, static_cast<double>(l.cohbctime(1)),
              static_cast<double>(l.cohbctime(2)));
  for (int i : {2, 15}) EXPECT_TRUE(test_close(l.cohescell(cell(i, 2)).conc, bc, 0.0, 1e-3)) << i;
  // Beside the level string the fixed value diffuses in.
  EXPECT_LT(l.cohescell(cell(29, 2)).conc, 0.99 * bc);
  for (int j = 1; j <= nj; ++j) EXPECT_EQ(l.cohescell(cell(ni, j)).conc, 5e-6f);
  // The clock has passed the records of 0, 1 and 2 hours: the third interval is current.
  EXPECT_EQ(l.cohbctime(1), 2.0f);
  EXPECT_EQ(l.cohbctime(2), 20.0f);
  EXPECT_EQ(exp_legacy_def.dzbsum(cell(15, 2)), 0.0f);
}

// label: simulation
TEST_F(test_exp_conc, cohesive_river_on_the_north_side_same_bits_with_1_and_4_threads) {
  // A channel along y, 6 by 40 cells, its river at the north end, its level string at the south end. The
  // river's faces are the ghosts' south faces: inflow there carries the file's concentration too. On 4
  // threads each takes ten rows: the interval's passes run lagged inside the blocks and wait at their ends.
  const int wi = 6, len = 40;
  test_write("cohes.dat", "time river\n0.0 80.0\n1.0 40.0\n30.0 40.0\n");
  std::vector<int> north, south;
  for (int i = 1; i <= wi; ++i) {
    north.push_back((len - 1) * wi + i);
    south.push_back(i);
  }
  std::vector<float> zb[2], c[2];
  for (int t : {1, 4}) {
    test_reset_keeping_log();
    test_force_threads(t);
    test_cart(wi, len, 10.0, 10.0, [](int, int j) { return 2.0 + 0.02 * (len - j); });
    test_write("s.bid", test_bid_text({north, south}));
    test_setup("HYDRO_TIMESTEP 0.5 sec\nDURATION_RUN 10 hrs\nDURATION_RAMP 0.05 hrs\nMANNINGS_N_CONSTANT 0.02\n"
               "COHESIVE_E 1e-8\nCOHESIVE_TCRIT_EROSION 0.1\nCOHESIVE_TCRIT_DEPOSITION 0.05\nCOHESIVE_WS_MAX 1e-3\n"
               "COHESIVE_CONC_PEAK 2e-5\nCOHESIVE_CONC_MAX 4e-5\nCOHESIVE_WSE_BC 5e-6\nCOHES_FLOW_BC_INPUT cohes.dat\n"
               "SED_TRAN_CALC_INTERVAL 2\nMORPH_ACCEL_FACTOR 1000\n"
               "BOUNDARY_BEGIN\n CELLSTRING s.bid 1\n FLUX_BEGIN\n  FLUX_VALUE 30\n  FLUX_UNITS m^3/s/boundary\n"
               " FLUX_END\nBOUNDARY_END\n"
               "BOUNDARY_BEGIN\n CELLSTRING s.bid 2\n WSE_BEGIN\n  WSE_VALUE 0\n WSE_END\nBOUNDARY_END\n");
    test_steps(8000);
    zb[t == 4] = std::vector<float>(geo_def.zb.begin(), geo_def.zb.end());
    for (int i = 1; i <= geo_def.ncells; ++i) c[t == 4].push_back(exp_legacy_def.cohescell(i).conc);
  }
  EXPECT_EQ(zb[0], zb[1]);
  EXPECT_EQ(c[0], c[1]);
  // The file's 40 mg/l (after the first hour) fills the upper channel.
  const float bc = 40.0f / (1000.0f * 2650.0f);
  const float top = c[0][static_cast<std::size_t>(geo_def.full2active((len - 2) * wi + 3) - 1)];
  std::printf("north river: C below the river %.4g of %.4g\n", static_cast<double>(top), static_cast<double>(bc));
  EXPECT_TRUE(test_close(top, bc, 0.0, 0.1));
}

TEST_F(test_exp_conc, cohesive_critical_stresses_from_the_depth_table) {
  // Rows from the deepest to the shallowest: 4 m (1.0, 0.1), 2 m (0.5, 0.05), 1 m (0.2, 0.02).
  const std::vector<double> depth = {5.0, 4.0, 3.0, 2.0, 1.5, 1.0, 0.5};
  test_cart(7, 3, 10.0, 10.0, [&](int i, int) { return depth[static_cast<std::size_t>(i - 1)]; });
  test_setup("HYDRO_TIMESTEP 1 sec\nDURATION_RUN 1 hrs\nCOHESIVE_E 1e-5\nCOHESIVE_TCRIT_EROSION 9\n"
             "COHES_TCRIT_VARIABLE 3 4.0 1.0 0.1\n 2.0 0.5 0.05\n 1.0 0.2 0.02\n");
  struct row {
    int i;
    float tce, tcd;
  };
  for (const row& r : {row{1, 1.0f, 0.1f}, row{2, 1.0f, 0.1f}, row{3, 0.75f, 0.075f}, row{4, 0.5f, 0.05f},
                       row{5, 0.35f, 0.035f}, row{6, 0.2f, 0.02f}, row{7, 0.2f, 0.02f}}) {
    const cohes_type& c = exp_legacy_def.cohescell(geo_def.full2active(7 + r.i));
    EXPECT_TRUE(test_close(c.tce, r.tce, 0.0, 1e-6)) << r.i;
    EXPECT_TRUE(test_close(c.tcd, r.tcd, 0.0, 1e-6)) << r.i;
  }
}

// label: simulation
TEST_F(test_exp_conc, same_bits_with_1_and_4_threads) {
  for (const std::string cards : {"SED_TRAN_FORMULATION A-D\nMORPH_ACCEL_FACTOR 10\nSED_TRAN_CALC_INTERVAL 2\n",
                                  "COHESIVE_E 1e-4\nCOHESIVE_TCRIT_EROSION 0.5\nCOHESIVE_TCRIT_DEPOSITION 0.1\n"
                                  "COHESIVE_WS_MAX 1e-3\nCOHESIVE_CONC_PEAK 1e-4\nCOHESIVE_CONC_MAX 1e-4\n"}) {
    std::vector<float> zb[2], c[2];
    for (int t : {1, 4}) {
      test_reset_keeping_log();
      test_channel(cards, t);
      test_steps(600);
      zb[t == 4] = std::vector<float>(geo_def.zb.begin(), geo_def.zb.end());
      for (int i = 1; i <= geo_def.ncells; ++i)
        c[t == 4].push_back(exp_global_def.calccohes ? exp_legacy_def.cohescell(i).conc : exp_transport_def.adsscell(i).conc);
    }
    EXPECT_EQ(zb[0], zb[1]) << cards;
    EXPECT_EQ(c[0], c[1]) << cards;
  }
}

// lagged_passes on grids numbered by rows (as the Cartesian reader numbers them), by rows with holes, by
// columns and at random, on 1 to 7 threads (blocks shorter than a row among them), in chunks of 1, 5 and
// 256 cells, the first pass cell by cell and over ranges: every pass of every cell runs once; the second
// after the first of the cell and of its west and south neighbours and before the third of any of them;
// the third after the second of the cell and of its east and north neighbours.
TEST(exp_lagged_passes, each_pass_after_what_it_reads_and_before_what_changes_it) {
  struct grid {
    const char* name;
    int ni, nj;
    bool holes, by_columns, shuffled;
  };
  for (const grid& gd : {grid{"rows", 13, 7, false, false, false}, grid{"holes", 17, 9, true, false, false},
                         grid{"one row", 40, 1, false, false, false}, grid{"one column", 1, 30, false, false, false},
                         grid{"columns", 9, 11, true, true, false}, grid{"random", 8, 6, false, false, true}}) {
    // Active cells and their numbers.
    std::vector<int> num(static_cast<std::size_t>(gd.ni * gd.nj), 0);
    auto at = [&](int i, int j) -> int& { return num[static_cast<std::size_t>((j - 1) * gd.ni + (i - 1))]; };
    std::vector<std::pair<int, int>> order;
    for (int a = 1; a <= (gd.by_columns ? gd.ni : gd.nj); ++a)
      for (int b = 1; b <= (gd.by_columns ? gd.nj : gd.ni); ++b) {
        const int i = gd.by_columns ? a : b, j = gd.by_columns ? b : a;
        if (!(gd.holes && (3 * i + 5 * j) % 7 == 0)) order.emplace_back(i, j);
      }
    if (gd.shuffled) std::shuffle(order.begin(), order.end(), std::mt19937(54));
    const int nc = static_cast<int>(order.size());
    for (int m = 1; m <= nc; ++m) {
      const auto [i, j] = order[static_cast<std::size_t>(m - 1)];
      at(i, j) = m;
    }
    // Neighbours north, east, south, west; nc + 1 stands for every ghost.
    array2<int> c2c;
    c2c.allocate(4, nc + 1);
    for (int m = 1; m <= nc; ++m) {
      const auto [i, j] = order[static_cast<std::size_t>(m - 1)];
      const int di[] = {0, 1, 0, -1}, dj[] = {1, 0, -1, 0};
      for (int k = 0; k < 4; ++k) {
        const int a = i + di[k], b = j + dj[k];
        const int nb = a >= 1 && a <= gd.ni && b >= 1 && b <= gd.nj ? at(a, b) : 0;
        c2c(k + 1, m) = nb > 0 ? nb : nc + 1;
      }
    }
    int ahead = 0, behind = 0;
    exp_neighbour_lags(c2c, nc, ahead, behind);
    if (!gd.by_columns && !gd.shuffled) {
      EXPECT_EQ(ahead, 0) << gd.name;
    }
    auto active = [&](int x) { return x >= 1 && x <= nc; };
    for (int threads : {1, 2, 3, 4, 7}) {
      for (int chunk : {1, 5, 256})
      for (bool range : {false, true}) {
        test_force_threads(threads);
        const auto cells = static_cast<std::size_t>(nc + 1);
        std::vector<std::atomic<int>> done1(cells), done2(cells), done3(cells);
        std::atomic<int> faults{0};
        auto flag = [](std::vector<std::atomic<int>>& v, int x) -> std::atomic<int>& {
          return v[static_cast<std::size_t>(x)];
        };
        auto check = [&](bool ok) {
          if (!ok) ++faults;
        };
        const auto p1 = [&](int i) { check(flag(done1, i).fetch_add(1) == 0); };
        const auto p2 = [&](int j) {
          for (int x : {j, c2c(3, j), c2c(4, j)})
            if (active(x)) check(flag(done1, x) == 1 && flag(done3, x) == 0);
          check(flag(done2, j).fetch_add(1) == 0);
        };
        const auto p3 = [&](int m) {
          // The east and north neighbours are also the cells that read this one in their second pass.
          for (int x : {m, c2c(1, m), c2c(2, m)})
            if (active(x)) check(flag(done2, x) == 1);
          check(flag(done3, m).fetch_add(1) == 0);
        };
        // The first pass cell by cell, or over each chunk's range at once.
        const auto p1r = [&](int first, int last) {
          for (int i = first; i <= last; ++i) p1(i);
        };
        if (range)
          exp_legacy_cells::lagged_passes(nc, ahead, behind, p1r, p2, p3, chunk);
        else
          exp_legacy_cells::lagged_passes(nc, ahead, behind, p1, p2, p3, chunk);
        EXPECT_EQ(faults.load(), 0) << gd.name << ", " << threads << " threads, chunks of " << chunk
                                    << (range ? ", ranges" : "");
        for (int x = 1; x <= nc; ++x)
          ASSERT_TRUE(flag(done1, x) == 1 && flag(done2, x) == 1 && flag(done3, x) == 1) << gd.name << " cell " << x;
      }
    }
  }
}

}  // namespace zefrin
