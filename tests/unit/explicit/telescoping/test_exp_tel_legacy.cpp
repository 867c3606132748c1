// The explicit solver's own sediment step on telescoping grids: every formulation keeps the sediment it
// moves across a refinement interface (in the bed change and the water), avalanching too, and holds the bed
// on its hard bottom, with the same bits on 1 and 4 threads; the cohesive river's boundary file feeds the
// string's ghosts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "explicit/exp_global_def.h"
#include "explicit/legacy/exp_legacy_def.h"
#include "explicit/exp_tel.h"
#include "explicit/telescoping/exp_tel_def.h"
#include "explicit/transport/exp_transport_def.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "sediment/sed_def.h"
#include "test_close.h"
#include "test_datasets.h"
#include "test_exp_tel_fixture.h"

namespace zefrin {

namespace {

// The sediment held as bed change and in suspension over the active cells (m^3 of solids), and the bed
// change moved (the sum of its magnitudes).
struct sand_sums {
  double held = 0.0, moved = 0.0;
};
sand_sums sand() {
  const exp_global_def_t& e = exp_global_def;
  const exp_tel_def_t& t = exp_tel_def;
  sand_sums s;
  for (int i = 1; i <= geo_def.ncells; ++i) {
    const double a = static_cast<double>(t.dx(i)) * static_cast<double>(t.dy(i));
    const double dz = static_cast<double>(exp_legacy_def.dzbsum(i)) * a;
    s.held += dz;
    s.moved += std::fabs(dz);
    if (e.adeq_on)
      s.held += static_cast<double>(exp_transport_def.adsscell(i).conc) * static_cast<double>(exp_transport_def.adsscell(i).vol);
    if (e.calccohes)
      s.held += static_cast<double>(exp_legacy_def.cohescell(i).conc) * exp_legacy_def.cohescell(i).vol;
  }
  return s;
}

}  // namespace

// A closed basin of 6 x 2 cells of 20 m, columns 3 and 4 refined into cells of 10 m, with a tilted start
// level: the seiche carries sand back and forth across both interfaces for 5 minutes, the bed not yet
// updated (its interval not reached), so everything moved stays in the bed change and the water.
TEST_F(test_exp_tel, legacy_formulations_keep_their_sediment_across_refinement_interfaces) {
  struct row {
    const char* name;
    std::string cards;
    bool step;  // a bed step at the west interface, steeper than the angle of repose
    double tol;
  };
  const std::string common = "HYDRO_TIMESTEP 0.5 sec\nDURATION_RUN 1 hrs\nMANNINGS_N_CONSTANT 0.015\n"
                             "CALC_SEDIMENT_TRANSPORT ON\nSEDIMENT_GRAIN_SIZE 0.15 mm\nSED_TRAN_CALC_INTERVAL 2\n"
                             "MORPH_UPDATE_INTERVAL 5000\n";
  // Measured drifts 1.6e-8, 3.5e-8, 2.0e-8, 1.3e-7 and 1.1e-7 of what moved: the rounding of 4-byte sums.
  const std::vector<row> rows = {
      {"WATANABE", "SED_TRAN_FORMULATION WATANABE\nA_COEFFICIENT_WATANABE 2.0\n", false, 1e-6},
      {"LUND_KAMO", "SED_TRAN_FORMULATION LUND_KAMO\n", false, 1e-6},
      {"avalanching", "SED_TRAN_FORMULATION WATANABE\nREPOSE_ANGLE 10\n", true, 1e-6},
      {"A-D", "SED_TRAN_FORMULATION A-D\n", false, 1e-6},
      {"COHES", "COHESIVE_E 1e-5\nCOHESIVE_TCRIT_EROSION 0.05\nCOHESIVE_TCRIT_DEPOSITION 0.02\nCOHESIVE_WS_MAX 1e-3\n",
       false, 1e-6},
  };
  for (const row& r : rows) {
    std::vector<float> bits[2];
    for (int threads : {1, 4}) {
      test_reset_keeping_log();
      test_force_threads(threads);
      const bool step = r.step;
      test_tel(test_tel_refined(6, 2, 20.0, [](int i, int) { return i == 3 || i == 4; },
                                [step](double x, double) { return step && x > 40.0 ? 4.0 : 0.6; }));
      test_setup_tel(common + r.cards);
      ASSERT_TRUE(exp_global_def.legacysed) << r.name;
      ASSERT_GT(exp_tel_def.ntelcells, 0);
      test_start_level_tel([](double x, double) { return 0.25 * (60.0 - x) / 60.0; });
      const sand_sums s0 = sand();
      test_steps_tel(600);
      const sand_sums s1 = sand();
      const double drift = std::fabs(s1.held - s0.held) / s1.moved;
      if (threads == 1) std::printf("%s: moved %.6g m^3, drift %.2g of it\n", r.name, s1.moved, drift);
      EXPECT_GT(s1.moved, 1e-4) << r.name;
      EXPECT_LE(drift, r.tol) << r.name << ": " << s0.held << " -> " << s1.held;
      for (int i = 1; i <= geo_def.ncells; ++i) bits[threads == 4].push_back(exp_legacy_def.dzbsum(i));
    }
    EXPECT_EQ(bits[0], bits[1]) << r.name;
  }
}

// The basin above with rock 0.1 mm under the sand of every cell but the first: in every formulation no
// bed lies below its rock after any step (the bed updated every step), the seiche bares some rock, the bed
// keeps its sand (where the water holds none, so that the bed updates leave it whole), with the same bits on
// 1 and 4 threads.
TEST_F(test_exp_tel, legacy_formulations_hold_the_bed_on_its_hard_bottom) {
  struct row {
    const char* name;
    std::string cards;
  };
  const std::vector<row> rows = {
      {"WATANABE", "SED_TRAN_FORMULATION WATANABE\nA_COEFFICIENT_WATANABE 2.0\n"},
      {"LUND_KAMO", "SED_TRAN_FORMULATION LUND_KAMO\n"},
      {"A-D", "SED_TRAN_FORMULATION A-D\n"},
      {"COHES", "COHESIVE_E 1e-5\nCOHESIVE_TCRIT_EROSION 0.05\nCOHESIVE_TCRIT_DEPOSITION 0.02\nCOHESIVE_WS_MAX 1e-3\n"},
  };
  const std::vector<test_tel_rect> rects =
      test_tel_refined(6, 2, 20.0, [](int i, int) { return i == 3 || i == 4; }, [](double, double) { return 0.6; });
  constexpr double cover = 0.0001;
  std::vector<float> rock(rects.size(), static_cast<float>(0.6 + cover));
  rock[0] = -999.0f;
  test_write_scalar_dataset(dir_ / "rock.h5", "Bed/Rock", rock);
  const exp_legacy_def_t& l = exp_legacy_def;
  const geo_def_t& g = geo_def;
  for (const row& r : rows) {
    std::vector<double> bits[2];
    for (int threads : {1, 4}) {
      test_reset_keeping_log();
      test_force_threads(threads);
      test_tel(rects);
      test_setup_tel("HYDRO_TIMESTEP 0.5 sec\nDURATION_RUN 1 hrs\nMANNINGS_N_CONSTANT 0.015\nCALC_SEDIMENT_TRANSPORT ON\n"
                     "SEDIMENT_GRAIN_SIZE 0.15 mm\nHARDBOTTOM_DATASET \"rock.h5\" \"Bed/Rock\"\n" + r.cards);
      ASSERT_EQ(sed_def.nhardbot, static_cast<int>(rects.size()) - 1) << r.name;
      test_start_level_tel([](double x, double) { return 0.25 * (60.0 - x) / 60.0; });
      const std::vector<double> zbd0(l.zbd.begin(), l.zbd.begin() + g.ncells);
      int below = 0;
      test_steps_tel(1200, [&](int) {
        for (int i = 1; i <= g.ncells; ++i)
          below += sed_def.hardzb(i) >= -900.0f && (g.zb(i) < sed_def.hardzb(i) || l.zbd(i) < static_cast<double>(sed_def.hardzb(i)));
      });
      int bared = 0;
      double moved = 0.0, held = 0.0;
      for (int i = 1; i <= g.ncells; ++i) {
        const double a = static_cast<double>(exp_tel_def.dx(i)) * static_cast<double>(exp_tel_def.dy(i));
        const double dz = l.zbd(i) - zbd0[static_cast<std::size_t>(i - 1)];
        bared += sed_def.hardzb(i) >= -900.0f && l.zbd(i) - static_cast<double>(sed_def.hardzb(i)) < 0.1 * cover;
        moved += std::fabs(dz) * a;
        held += dz * a;
        bits[threads == 4].push_back(l.zbd(i));
      }
      if (threads == 1) std::printf("%s: %d cells bared, moved %.4g m^3, kept to %.2g of it\n", r.name, bared, moved, held / moved);
      EXPECT_EQ(below, 0) << r.name;
      EXPECT_GT(bared, 0) << r.name;
      // Measured 2.6e-9 and 9e-10 of what moved: the rounding of the 4-byte changes.
      if (!exp_global_def.adeq_on && !exp_global_def.calccohes) {
        EXPECT_LE(std::fabs(held), 5e-9 * moved) << r.name;
      }
    }
    EXPECT_EQ(bits[0], bits[1]) << r.name;
  }
}

// A channel of 12 x 2 cells of 20 m, columns 5 to 8 refined, a river at the west end with 100 mg/l from
// the cohesive boundary file, a level string at the east end: the string's ghosts stand for it, and the
// river's concentration fills the channel across the refined band (no exchange with the bed).
TEST_F(test_exp_tel, cohesive_river_feeds_the_channel_through_the_ghosts_of_its_string) {
  const std::vector<test_tel_rect> r = test_tel_refined(12, 2, 20.0, [](int i, int) { return i >= 5 && i <= 8; },
                                                        [](double, double) { return 2.0; });
  test_tel(r);
  auto id = [&r](double x, double y) {
    for (std::size_t n = 0; n < r.size(); ++n)
      if (std::fabs(r[n].x0 + 0.5 * r[n].dx - x) < 1e-6 && std::fabs(r[n].y0 + 0.5 * r[n].dy - y) < 1e-6)
        return static_cast<int>(n + 1);
    return 0;
  };
  test_write("s.bid", test_bid_text({{id(10.0, 10.0), id(10.0, 30.0)}, {id(230.0, 10.0), id(230.0, 30.0)}}));
  test_write("cohes.dat", "time river\n0.0 100.0\n20.0 100.0\n");
  test_setup_tel("HYDRO_TIMESTEP 0.5 sec\nDURATION_RUN 2 hrs\nDURATION_RAMP 0.05 hrs\nMANNINGS_N_CONSTANT 0.02\n"
                 "COHESIVE_E 0.0\nCOHESIVE_TCRIT_EROSION 100\nCOHESIVE_TCRIT_DEPOSITION 0\nCOHESIVE_WSE_BC 5e-6\n"
                 "COHES_FLOW_BC_INPUT cohes.dat\nSED_TRAN_CALC_INTERVAL 5\n"
                 "BOUNDARY_BEGIN\n CELLSTRING s.bid 1\n FLUX_BEGIN\n  FLUX_VALUE 40\n  FLUX_UNITS m^3/s/boundary\n"
                 " FLUX_END\nBOUNDARY_END\n"
                 "BOUNDARY_BEGIN\n CELLSTRING s.bid 2\n WSE_BEGIN\n  WSE_VALUE 0\n WSE_END\nBOUNDARY_END\n");
  const exp_legacy_def_t& l = exp_legacy_def;
  ASSERT_TRUE(exp_global_def.calccohes);
  for (int j = 1; j <= 2; ++j) EXPECT_GT(l.cohbccell(1, j), geo_def.ncells) << j;
  test_steps_tel(4 * 3600);
  const double bc = 100.0 / (1000.0 * 2650.0);
  const int mid = geo_def.full2active(id(125.0, 15.0)), end = geo_def.full2active(id(210.0, 10.0));
  std::printf("cohesive: C mid band %.4g, before the level string %.4g, of %.4g\n",
              static_cast<double>(l.cohescell(mid).conc), static_cast<double>(l.cohescell(end).conc), bc);
  EXPECT_TRUE(test_close(l.cohescell(mid).conc, bc, 0.0, 1e-3));
  EXPECT_TRUE(test_close(l.cohescell(end).conc, bc, 0.0, 0.05));
  EXPECT_EQ(l.cohescell(geo_def.full2active(id(230.0, 10.0))).conc, 5e-6f);
  EXPECT_EQ(l.dzbsum(mid), 0.0f);
}

}  // namespace zefrin
