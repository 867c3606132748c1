// The explicit solver's own sediment step (Watanabe and Lund-KAMO) and its morphology: the settings it
// derives and its summary block, a trench that migrates downstream, the bed change that balances the
// transport through the boundaries, avalanching, rubble mounds, the same bits with 1 and 4 threads, and the
// Watanabe pass against its formula.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "explicit/boundaries/exp_bndcond_def.h"
#include "explicit/exp_global_def.h"
#include "explicit/legacy/exp_legacy.h"
#include "explicit/legacy/exp_legacy_def.h"
#include "explicit/transport/exp_transport_def.h"
#include "explicit/explicit.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "sediment/sed_def.h"
#include "test_close.h"
#include "test_datasets.h"
#include "test_exp_fixture.h"

namespace zefrin {

namespace {

std::vector<int> column(int ni, int nj, int i) {
  std::vector<int> c;
  for (int j = 1; j <= nj; ++j) c.push_back((j - 1) * ni + i);
  return c;
}

// A river of 60 m^3/s enters a channel of ni by 3 cells of 10 m, 2 m deep (3 m over the trench columns
// t0..t1), at the west end and leaves through a level string at the east end: 1 m/s over the flat bed,
// steps of 0.5 s (a Courant number of 0.27).
class test_exp_legacy : public test_exp {
 protected:
  static constexpr int ni = 40, nj = 3;
  void test_channel(const std::string& cards, int threads = 1, int t0 = 0, int t1 = -1) {
    test_force_threads(threads);
    test_cart(ni, nj, 10.0, 10.0, [=](int i, int) { return i >= t0 && i <= t1 ? 3.0 : 2.0; });
    test_write("s.bid", test_bid_text({column(ni, nj, 1), column(ni, nj, ni)}));
    test_setup("HYDRO_TIMESTEP 0.5 sec\nDURATION_RUN 10 hrs\nDURATION_RAMP 0.05 hrs\nMANNINGS_N_CONSTANT 0.02\n" + cards +
               "BOUNDARY_BEGIN\n CELLSTRING s.bid 1\n FLUX_BEGIN\n  FLUX_VALUE 60\n  FLUX_UNITS m^3/s/boundary\n"
               " FLUX_END\nBOUNDARY_END\n"
               "BOUNDARY_BEGIN\n CELLSTRING s.bid 2\n WSE_BEGIN\n  WSE_VALUE 0\n WSE_END\nBOUNDARY_END\n");
  }
  // Mean bed of column i.
  static double col_bed(int i) {
    double s = 0.0;
    for (int j = 1; j <= nj; ++j) s += static_cast<double>(geo_def.zb(geo_def.full2active((j - 1) * ni + i)));
    return s / nj;
  }
};

}  // namespace

TEST_F(test_exp_legacy, derived_settings_intervals_and_summary_block) {
  // Intervals: whole steps of 3 s, the morphology interval whole sediment intervals (0 when shorter).
  struct row {
    std::string cards;
    float dtsed, dtmorph;
  };
  for (const row& r : {row{"", 3.0f, 3.0f}, row{"SED_TRAN_CALC_INTERVAL 10\n", 9.0f, 0.0f},
                       row{"SED_TRAN_CALC_INTERVAL 10\nMORPH_UPDATE_INTERVAL 100\n", 9.0f, 99.0f}}) {
    test_reset_keeping_log();
    test_cart(4, 3, 10.0, 10.0, [](int, int) { return 2.0; });
    test_setup("HYDRO_TIMESTEP 3 sec\nDURATION_RUN 1 hrs\nSED_TRAN_FORMULATION WATANABE\n" + r.cards);
    EXPECT_EQ(exp_global_def.dtsed, r.dtsed) << r.cards;
    EXPECT_EQ(exp_global_def.dtmorph, r.dtmorph) << r.cards;
  }
  // Without sediment transport: the grain-size card or 0.2 mm, the repose angle as its tangent, the
  // common Watanabe coefficient, the porosity as read and the bulking factor the step's own.
  test_reset_keeping_log();
  test_cart(4, 3, 10.0, 10.0, [](int, int) { return 2.0; });
  test_take_log();
  test_setup("HYDRO_TIMESTEP 3 sec\nDURATION_RUN 1 hrs\nSED_TRAN_FORMULATION WATANABE\nSED_TRAN_CALC_INTERVAL 10\n"
             "MORPH_UPDATE_INTERVAL 100\n");
  const exp_global_def_t& e = exp_global_def;
  const exp_legacy_def_t& l = exp_legacy_def;
  EXPECT_TRUE(e.legacysed && e.watanabe_on && !e.lundkamo_on);
  EXPECT_EQ(l.d50, 0.0002f);
  EXPECT_TRUE(test_close(l.tanrepose, std::tan(32.0 * M_PI / 180.0), 0.0, 1e-6));
  EXPECT_EQ(e.awatanabe, 0.5f);
  EXPECT_TRUE(test_close(e.awatrg, 0.5 / (static_cast<double>(flow_def.rhow) * 9.81), 0.0, 1e-6));
  EXPECT_EQ(sed_def.poro, 0.4f);
  EXPECT_TRUE(test_close(l.bulk, 1.0 / 0.6, 0.0, 1e-7));
  EXPECT_TRUE(test_close(e.thetacr, 0.0519, 0.0, 1e-3));  // 0.2 mm in the water of the run
  const std::string log = test_take_log();
  const std::string block =
      " SEDIMENT TRANSPORT\n"
      "  WATANABE formulation\n"
      "  Sediment Density      - 2650.00      Water Density       - 1025.97\n"
      "  Theta Critical          - 0.05       A0 parameter          - 0.50\n"
      "  Morphology Accel. Factor - 1.00\n"
      "  Porosity                - 0.40\n"
      "  Timestep: Sed Transport - 9.000 s    Morphology Update   - 99.00 s\n"
      "\n";
  EXPECT_NE(log.find(block), std::string::npos) << log;
  // A grain-size card counts; a morphology interval of 900 s and more is shown in hours.
  test_reset_keeping_log();
  test_cart(4, 3, 10.0, 10.0, [](int, int) { return 2.0; });
  test_setup("HYDRO_TIMESTEP 3 sec\nDURATION_RUN 1 hrs\nSED_TRAN_FORMULATION WATANABE\nSEDIMENT_GRAIN_SIZE 0.3 mm\n"
             "SED_TRAN_CALC_INTERVAL 10\nMORPH_UPDATE_INTERVAL 900\nA_COEFFICIENT_WATANABE 0.8\n");
  EXPECT_EQ(exp_legacy_def.d50, 0.0003f);
  EXPECT_EQ(exp_global_def.awatanabe, 0.8f);
  EXPECT_NE(test_take_log().find("  Timestep: Sed Transport - 9.000 s    Morphology Update   -   0.25 hr\n"),
            std::string::npos);
  // Lund-KAMO writes no sediment block.
  test_reset_keeping_log();
  test_cart(4, 3, 10.0, 10.0, [](int, int) { return 2.0; });
  test_setup("HYDRO_TIMESTEP 3 sec\nDURATION_RUN 1 hrs\nSED_TRAN_FORMULATION LUND_KAMO\n");
  EXPECT_TRUE(exp_global_def.lundkamo_on);
  EXPECT_EQ(test_take_log().find("SEDIMENT TRANSPORT"), std::string::npos);
}

// A closed basin of 12 x 4 cells of 10 m, 0.6 m deep, with rock 0.1 mm under the sand of every cell but
// the first column, and a tilted start level: the seiche carries sand to and fro for 10 minutes. In every
// formulation no bed lies below its rock after any step, nor would the next morphology update put it there;
// some cell is bared. The sand is kept: the bed (its 8-byte change back to solids, and the change not yet
// applied) and the water hold what they held (where the water holds sand, in a run without morphology
// updates until its end: an update moves the water's floor, and its volume with it). Without the rock the
// same run cuts deeper than the sand over it.
TEST_F(test_exp_legacy, hard_bottom_holds_every_formulation_and_the_sand_is_kept) {
  struct row {
    const char* name;
    std::string cards;
    bool once;  // no morphology update in the run, one at its end: the water's sand counts
  };
  const std::string sand = "CALC_SEDIMENT_TRANSPORT ON\nSEDIMENT_GRAIN_SIZE 0.15 mm\n";
  const std::string watanabe = "SED_TRAN_FORMULATION WATANABE\nA_COEFFICIENT_WATANABE 2.0\n";
  const std::string cohesive = "COHESIVE_E 1e-5\nCOHESIVE_TCRIT_EROSION 0.05\nCOHESIVE_TCRIT_DEPOSITION 0.02\n"
                               "COHESIVE_WS_MAX 1e-3\n";
  const std::string once = "MORPH_UPDATE_INTERVAL 5000\n", intervals = "SED_TRAN_CALC_INTERVAL 5\nMORPH_UPDATE_INTERVAL 20\n";
  const std::vector<row> rows = {
      {"WATANABE", sand + watanabe, false},
      {"WATANABE, avalanching, no sediment library", watanabe + "USE_AVALANCHING ON\nREPOSE_ANGLE 0.01\n", false},
      {"WATANABE, a rubble mound on its rock", sand + watanabe + "STRUCT_RM 2 22 23\nSTRUCT_RM_BASE 0.6\n", false},
      {"LUND_KAMO, intervals", sand + "SED_TRAN_FORMULATION LUND_KAMO\n" + intervals, false},
      {"A-D", sand + "SED_TRAN_FORMULATION A-D\n" + once, true},
      {"A-D, intervals", sand + "SED_TRAN_FORMULATION A-D\n" + intervals, false},
      {"COHES", sand + cohesive + once, true},
      {"COHES, intervals", sand + cohesive + intervals, false},
  };
  constexpr int ni = 12, nj = 4;
  constexpr double cover = 0.0001;
  std::vector<float> rock;
  for (int j = 1; j <= nj; ++j)
    for (int i = 1; i <= ni; ++i) rock.push_back(i == 1 ? -999.0f : static_cast<float>(0.6 + cover));
  test_write_scalar_dataset(dir_ / "rock.h5", "Bed/Rock", rock);
  const exp_legacy_def_t& l = exp_legacy_def;
  const geo_def_t& g = geo_def;
  const sed_def_t& s = sed_def;
  // The bed of cell i the next morphology update makes of the change accumulated (the 8-byte bed after a
  // step with one).
  auto next_bed = [&](int i) {
    const float por = l.moundpor.allocated() ? l.moundpor(i) : 1.0f;
    return l.zbd(i) + static_cast<double>(l.dzbsum(i) / por * s.scalemorph * l.bulk);
  };
  // The sand of the basin (m^3 of solids): the bed's and the water's.
  auto held = [&](const std::vector<double>& zbd0) {
    double h = 0.0;
    for (int i = 1; i <= g.ncells; ++i) {
      const double a = static_cast<double>(g.dx(i)) * static_cast<double>(g.dy(i));
      const double por = l.moundpor.allocated() ? static_cast<double>(l.moundpor(i)) : 1.0;
      h += a * por * (next_bed(i) - zbd0[static_cast<std::size_t>(i - 1)]) / static_cast<double>(s.scalemorph * l.bulk);
      if (exp_global_def.adeq_on)
        h += static_cast<double>(exp_transport_def.adsscell(i).conc) * static_cast<double>(exp_transport_def.adsscell(i).vol);
      if (exp_global_def.calccohes) h += static_cast<double>(l.cohescell(i).conc) * l.cohescell(i).vol;
    }
    return h;
  };
  for (const row& r : rows) {
    double cut[2] = {0.0, 0.0};  // the deepest cut below the start bed, without and with the rock
    for (const bool hard : {false, true}) {
      test_reset_keeping_log();
      test_cart(ni, nj, 10.0, 10.0, [](int, int) { return 0.6; });
      test_setup("HYDRO_TIMESTEP 0.5 sec\nDURATION_RUN 1 hrs\nMANNINGS_N_CONSTANT 0.015\n" + r.cards +
                 (hard ? "HARDBOTTOM_DATASET \"rock.h5\" \"Bed/Rock\"\n" : ""));
      ASSERT_EQ(s.nhardbot, hard ? (ni - 1) * nj : 0) << r.name;
      test_start_level([](double x, double) { return 0.25 * (60.0 - x) / 60.0; });
      const std::vector<double> zbd0(l.zbd.begin(), l.zbd.begin() + g.ncells);
      const double h0 = held(zbd0);
      int below = 0;
      const auto look = [&](int) {
        for (int i = 1; i <= g.ncells; ++i) {
          if (hard && s.hardzb(i) >= -900.0f) {
            const double hz = static_cast<double>(s.hardzb(i));
            below += g.zb(i) < s.hardzb(i) || l.zbd(i) < hz || next_bed(i) < hz;
          }
          cut[hard] = std::max(cut[hard], zbd0[static_cast<std::size_t>(i - 1)] - next_bed(i));
        }
      };
      test_steps(1200, look);
      double moved = 0.0;
      for (int i = 1; i <= g.ncells; ++i) moved += std::fabs(next_bed(i) - zbd0[static_cast<std::size_t>(i - 1)]) * 100.0;
      const double kept = std::fabs(held(zbd0) - h0);
      if (r.once) {
        st_morphology();
        look(0);
      }
      if (!hard) continue;
      int bared = 0;
      for (int i = 1; i <= g.ncells; ++i) bared += s.hardzb(i) >= -900.0f && next_bed(i) - s.hardzb(i) < 0.1 * cover;
      std::printf("%s: cut %.3g mm (%.3g without rock), %d cells bared, moved %.4g m^3, kept to %.2g of it\n", r.name,
                  cut[1] * 1e3, cut[0] * 1e3, bared, moved, kept / moved);
      EXPECT_EQ(below, 0) << r.name;
      EXPECT_GT(bared, 0) << r.name;
      const bool water = exp_global_def.adeq_on || exp_global_def.calccohes;
      // Measured at most 8.5e-10 of what moved in the bed alone, 2.6e-7 with the water: the rounding of the
      // 4-byte changes and concentrations.
      if (r.once || !water) {
        EXPECT_LE(kept, (water ? 1e-6 : 5e-9) * moved) << r.name;
      }
    }
    EXPECT_GT(cut[0], 2.0 * cover) << r.name;
  }
}

TEST_F(test_exp_legacy, trench_migrates_downstream) {
  test_channel("SED_TRAN_FORMULATION WATANABE\nMORPH_ACCEL_FACTOR 20\n", 1, 16, 20);
  // The deficit below the 2 m bed and its centre.
  auto centre = [] {
    double m = 0.0, mx = 0.0;
    for (int i = 6; i <= ni - 4; ++i) {
      const double d = -col_bed(i) - 2.0;
      m += d;
      mx += d * (10.0 * i - 5.0);
    }
    return mx / m;
  };
  const double x0 = centre();
  test_steps(4800);
  const double x1 = centre();
  std::printf("trench centre %.2f -> %.2f m\n", x0, x1);
  EXPECT_GT(x1 - x0, 2.0);
  // The upstream slope fills and the downstream one is cut.
  EXPECT_GT(col_bed(16), -3.0 + 0.05);
  EXPECT_LT(col_bed(21), -2.0 - 0.05);
}

TEST_F(test_exp_legacy, bed_change_balances_the_boundary_transport) {
  // Bed change accumulated (no morphology update yet) against the transport entering behind the river's
  // cells and leaving through the level string's cells; the inflow cells keep their bed.
  test_channel("SED_TRAN_FORMULATION WATANABE\nMORPH_UPDATE_INTERVAL 5000\n");
  const geo_def_t& g = geo_def;
  exp_legacy_def_t& l = exp_legacy_def;
  test_steps(1200);
  for (int i = 1; i <= g.ncells; ++i) l.dzbsum(i) = 0.0f;
  const std::vector<float> zb0(g.zb.begin(), g.zb.end());
  double boundary = 0.0;
  // The transport rates (m^2/s) over the width of a cell, 10 m, and the step.
  const double w = 10.0 * static_cast<double>(exp_global_def.dt);
  test_steps(2400, [&](int) {
    for (int j = 1; j <= nj; ++j) {
      const int in = g.full2active((j - 1) * ni + 1), out = g.full2active((j - 1) * ni + ni);
      boundary += static_cast<double>(l.qsedx(in)) * w - static_cast<double>(l.qsedx(out)) * w;
      // A level-string cell also loses what its y transport carries towards the wall.
      const double qy = static_cast<double>(l.qsedy(out));
      if (j == 1 && qy <= 0.0) boundary += qy * w;
      if (j == nj && qy > 0.0) boundary -= qy * w;
    }
  });
  double sum = 0.0;
  for (int i = 1; i <= g.ncells; ++i) sum += static_cast<double>(l.dzbsum(i)) * 100.0;
  std::printf("sum dzbsum area %.6g m^3, boundary transport %.6g m^3\n", sum, boundary);
  EXPECT_GT(std::fabs(boundary), 0.01);
  EXPECT_TRUE(test_close(sum, boundary, 0.0, 1e-4));
  EXPECT_EQ(std::vector<float>(g.zb.begin(), g.zb.end()), zb0);  // the bed waits for the morphology update
  for (int j = 1; j <= nj; ++j) EXPECT_EQ(l.dzbsum(g.full2active((j - 1) * ni + 1)), 0.0f);
}

TEST_F(test_exp_legacy, avalanching_moves_at_most_the_rate_and_never_at_the_repose_slope) {
  test_cart(4, 3, 10.0, 10.0, [](int, int) { return 2.0; });
  test_setup("HYDRO_TIMESTEP 1 sec\nDURATION_RUN 1 hrs\nSED_TRAN_FORMULATION WATANABE\nAVALANCHE_RATE 0.02\n");
  exp_legacy_def_t& l = exp_legacy_def;
  geo_def_t& g = geo_def;
  l.tanrepose = 0.5f;
  // Cell 2 of the middle row against its east neighbour: slopes 2 (zb_i - zb_e) / 20.
  const int i = g.full2active(6), ea = g.full2active(7);
  struct row {
    float drop;  // zb_i - zb_e
    float own, east;
  };
  for (const row& r : {row{5.0f, 0.0f, 0.0f}, row{5.1f, 0.01f, 0.0f}, row{9.0f, 0.02f, 0.0f},
                       row{-5.0f, 0.0f, 0.0f}, row{-5.1f, 0.0f, -0.01f}, row{-9.0f, 0.0f, -0.02f}}) {
    // A step between the second and the third column.
    for (int id = 1; id <= 12; ++id) g.zb(g.full2active(id)) = (id - 1) % 4 < 2 ? -2.0f + r.drop : -2.0f;
    for (int c = g.ncells + 1; c <= g.ncellsD; ++c) g.zb(c) = g.zb(exp_global_def.ghostsrc(c - g.ncells));
    for (int c = 1; c <= g.ncellsD; ++c) l.qsedx(c) = l.qsedy(c) = 0.0f;
    st_avalanche();
    EXPECT_TRUE(test_close(l.qsedx(i), r.own, 1e-7, 1e-4)) << r.drop;
    EXPECT_TRUE(test_close(l.qsedx(ea), r.east, 1e-7, 1e-4)) << r.drop;
  }
  for (int id = 1; id <= 12; ++id) g.zb(g.full2active(id)) = (id - 1) % 4 < 2 ? 7.0f : -2.0f;
  // Two dry cells exchange nothing.
  flow_def.iwet(i) = 0;
  flow_def.iwet(ea) = 0;
  for (int c = 1; c <= g.ncellsD; ++c) l.qsedx(c) = 0.0f;
  st_avalanche();
  EXPECT_EQ(l.qsedx(ea), 0.0f);
  EXPECT_EQ(l.qsedx(i), 0.0f);
}

TEST_F(test_exp_legacy, mound_deposit_fills_its_pores_and_the_water_keeps_its_floor) {
  test_cart(6, 3, 10.0, 10.0, [](int, int) { return 2.0; });
  test_setup("HYDRO_TIMESTEP 1 sec\nDURATION_RUN 1 hrs\nDRYING_DEPTH 0.1 m\nSED_TRAN_FORMULATION WATANABE\n"
             "MORPH_ACCEL_FACTOR 2\nSTRUCT_RM 1 9\nSTRUCT_RM_POR 0.2\nSTRUCT_RM_BASE 2.0\n");
  exp_legacy_def_t& l = exp_legacy_def;
  geo_def_t& g = geo_def;
  const int m = g.full2active(9), o = g.full2active(10), dry = g.full2active(11);
  const float zm = g.zb(m), zo = g.zb(o);
  l.dzbsum(m) = 0.1f;
  l.dzbsum(o) = 0.1f;
  l.dzbsum(dry) = 3.0f;  // more than the water column
  st_morphology();
  // 0.1 m of solids in a mound of porosity 0.2, times the factor 2 and 1/(1 - 0.4).
  EXPECT_TRUE(test_close(g.zb(m) - zm, 0.1 / 0.2 * 2.0 / 0.6, 0.0, 1e-5));
  EXPECT_TRUE(test_close(g.zb(o) - zo, 0.1 * 2.0 / 0.6, 0.0, 1e-5));
  EXPECT_EQ(l.dzbsum(m), 0.0f);
  for (int i = 1; i <= g.ncells; ++i) EXPECT_GE(exp_global_def.etanew(i) - g.zb(i), 0.1f * 0.1f * 0.9999f);
  // A morphology factor of 0 leaves the bed and still clears the sum.
  sed_def.scalemorph = 0.0f;
  const float z = g.zb(o);
  l.dzbsum(o) = 0.5f;
  st_morphology();
  EXPECT_EQ(g.zb(o), z);
  EXPECT_EQ(l.dzbsum(o), 0.0f);
}

// label: simulation
TEST_F(test_exp_legacy, same_bits_with_1_and_4_threads) {
  // Watanabe with avalanching down the trench walls, and Lund-KAMO, at intervals of several steps.
  for (const std::string form : {"WATANABE", "LUND_KAMO"}) {
    std::vector<float> zb[2], q[2];
    for (int t : {1, 4}) {
      test_reset_keeping_log();
      test_channel("SED_TRAN_FORMULATION " + form + "\nMORPH_ACCEL_FACTOR 20\nUSE_AVALANCHING ON\nREPOSE_ANGLE 3.0\n"
                   "SED_TRAN_CALC_INTERVAL 3\nMORPH_UPDATE_INTERVAL 6\n", t, 16, 20);
      test_steps(800);
      zb[t == 4] = std::vector<float>(geo_def.zb.begin(), geo_def.zb.end());
      q[t == 4] = std::vector<float>(exp_legacy_def.qsedx.begin(), exp_legacy_def.qsedx.end());
    }
    EXPECT_EQ(zb[0], zb[1]) << form;
    EXPECT_EQ(q[0], q[1]) << form;
    EXPECT_NE(zb[0], std::vector<float>(zb[0].size(), zb[0][0])) << form;
  }
}

TEST_F(test_exp_legacy, watanabe_pass_is_the_formula_at_the_centre_velocities) {
  // The pass decides most cells below the threshold without the formula and keeps the velocity in
  // registers; beside extrapolated faces the velocity comes from the current level. Every cell's transport
  // must still be the formula at the velocities update_q_forsedtrans makes: the west half of the channel
  // slowed below the threshold, the east half above it, and the boundary column's current level made to
  // differ from the new one.
  test_channel("SED_TRAN_FORMULATION WATANABE\nBOUND_ADVECTION_EXTRAP_COEFFIC 0.5\n");
  test_steps(600);
  exp_global_def_t& e = exp_global_def;
  const geo_def_t& g = geo_def;
  const exp_bndcond_def_t& x = exp_bndcond_def;
  ASSERT_GT(x.nexte, 0);
  for (int i = 1; i <= g.ncells; ++i)
    if (g.x(i) < 200.0f) {
      e.qxnew(i) *= 0.01f;
      e.qynew(i) *= 0.01f;
    }
  for (int r = 1; r <= x.nexte; ++r) e.qx(x.exte(r, 2)) = 1.7f * e.qxnew(x.exte(r, 2));
  st_watanabe(false);
  const std::vector<float> qx(exp_legacy_def.qsedx.begin(), exp_legacy_def.qsedx.end());
  const std::vector<float> qy(exp_legacy_def.qsedy.begin(), exp_legacy_def.qsedy.end());
  update_q_forsedtrans();
  const exp_watanabe_consts k = exp_watanabe_run_consts();
  int zero = 0, moving = 0;
  for (int i = 1; i <= g.ncells; ++i) {
    float ex = 0.0f, ey = 0.0f;
    exp_watanabe_k(k, e.ucnew(i), e.vcnew(i), e.etanew(i) - g.zb(i), exp_legacy_def.d50, 0.0f, 0.0f, 0.0f, ex, ey);
    // Bit for bit, the sign of a zero included (every cell is wet: no cut).
    EXPECT_EQ(std::bit_cast<std::uint32_t>(qx[i - 1]), std::bit_cast<std::uint32_t>(ex)) << i;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(qy[i - 1]), std::bit_cast<std::uint32_t>(ey)) << i;
    (ex == 0.0f ? zero : moving) += 1;
  }
  EXPECT_GT(zero, g.ncells / 4);
  EXPECT_GT(moving, g.ncells / 4);
}

}  // namespace zefrin
