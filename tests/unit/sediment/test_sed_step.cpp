// The sediment step in process: a Cartesian basin set up through run set-up with sediment cards, a flow
// state set by hand, and the step's routines or whole steps on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "flow/flow_def.h"
#include "flow_step/flow_eddyvis.h"
#include "flow_step/test_flow_imp_fixture.h"
#include "formulas/sed_lib.h"
#include "friction/fric_def.h"
#include "friction/fric_def.h"
#include "friction/friction.h"
#include "geospatial/geo_def.h"
#include "interpolation/interp_lib.h"
#include "main/zefrin_def.h"
#include "sediment/beta_lib.h"
#include "sediment/sed_bedlevel.h"
#include "sediment/sed_def.h"
#include "sediment/sed_step.h"
#include "sediment/test_sed_basin.h"
#include "sediment/test_sed_gyre.h"
#include "solvers/solv_def.h"
#include "stacking/zefrin_flow.h"
#include "steering/wave_flowgrid_def.h"
#include "test_threads.h"

namespace zefrin {
namespace {

const char* const vanrijn = "CALC_SEDIMENT_TRANSPORT ON\nTRANSPORT_FORMULA VAN_RIJN\nSEDIMENT_GRAIN_SIZE 0.2 mm\n";

class test_sed_step : public test_sed_basin {
 protected:
  static void gyre(double L, double dx) { test_sed_gyre(L, dx); }
  // Adaptation lengths of every cell, varying, for the methods that read them.
  static void given_lengths() {
    sed_def_t& s = sed_def;
    for (auto* a : {&s.Lbed, &s.Lsus, &s.Ltot})
      if (!a->allocated()) a->allocate(geo_def.ncellsD);
    for (int i = 1; i <= geo_def.ncellsD; ++i) {
      s.Lbed(i) = 5.0f + static_cast<float>(i % 5);
      s.Lsus(i) = 20.0f + static_cast<float>(i % 3);
      s.Ltot(i) = 10.0f + static_cast<float>(i % 4);
    }
  }
};

TEST_F(test_sed_step, capacity_of_one_metre_per_second_over_five_metres_is_the_formula_value) {
  // 0.2 mm sand at 1025 kg/m^3 and 1e-6 m^2/s: van Rijn (1984) and Soulsby-van Rijn give these.
  struct row {
    const char* formula;
    float expected;
  };
  for (const row& r : {row{"VAN_RIJN", 0.1493f}, row{"SOULSBY", 0.1625f}}) {
    SCOPED_TRACE(r.formula);
    basin(3, 10.0, 5.0,
          std::string("CALC_SEDIMENT_TRANSPORT ON\nSEDIMENT_GRAIN_SIZE 0.2 mm\nWATER_DENSITY 1025\n"
                      "WATER_VISCOSITY_KINEMATIC 1e-6\nTRANSPORT_FORMULA ") +
              r.formula + "\n");
    uniform_flow(5.0f, 1.0f, 0.0f);
    if (sed_def.icapac == capac_vanrijn) sedcapac_vanrijn();
    if (sed_def.icapac == capac_soulsby) sedcapac_soulsby();
    EXPECT_NEAR(sed_def.CtstarP(5, 1), r.expected, 0.0005f);
    EXPECT_GT(sed_def.rsk(5, 1), 0.5f);  // mostly suspended at this speed
    test_reset_keeping_log();
  }
}

TEST_F(test_sed_step, capacity_edge_cases) {
  basin(3, 10.0, 5.0, vanrijn);
  uniform_flow(5.0f, 0.1f, 0.0f);  // below the critical velocity
  flow_def.iwet(1) = 0;
  sedcapac_vanrijn();
  EXPECT_EQ(sed_def.CtstarP(1, 1), 0.0f);  // dry: no capacity, all suspended
  EXPECT_EQ(sed_def.rsk(1, 1), 1.0f);
  EXPECT_EQ(sed_def.CtstarP(2, 1), 0.0f);  // wet without transport: no capacity, no suspension
  EXPECT_EQ(sed_def.rsk(2, 1), 0.0f);

  uniform_flow(5.0f, 20.0f, 0.0f);  // far above any sand's capacity limit
  sedcapac_vanrijn();
  EXPECT_EQ(sed_def.CtstarP(2, 1), sed_def.Ctmax);

  sed_def.taucr(1) = 0.001f;  // Watanabe: a wet cell at rest counts as dry
  uniform_flow(5.0f, 1.0e-4f, 0.0f);
  sedcapac_watanabe();
  EXPECT_EQ(sed_def.CtstarP(2, 1), 0.0f);
  EXPECT_EQ(sed_def.rsk(2, 1), 1.0f);
  uniform_flow(5.0f, 1.0f, 0.0f);
  sedcapac_watanabe();
  const float tau = fric_def.taubm(2);
  const float q = sed_def.awatrhog * (tau - 0.001f) * 1.0f;
  EXPECT_NEAR(sed_def.CtstarP(2, 1), sed_def.rhosed * q / 5.0f, 1e-5f * sed_def.CtstarP(2, 1));
}

// The wave-current bodies, with wave fields set by hand (no run reaches them until the wave coupling does).
TEST_F(test_sed_step, waves_raise_the_capacity_only_where_waves_act_and_a_current_flows) {
  struct row {
    const char* formula;
    void (*capacity)();
  };
  for (const row& r : {row{"VAN_RIJN", sedcapac_vanrijn}, row{"SOULSBY", sedcapac_soulsby},
                       row{"WATANABE", sedcapac_watanabe}}) {
    SCOPED_TRACE(r.formula);
    basin(3, 10.0, 5.0,
          std::string("CALC_SEDIMENT_TRANSPORT ON\nSEDIMENT_GRAIN_SIZE 0.2 mm\nTRANSPORT_FORMULA ") + r.formula + "\n");
    wave_flowgrid_def_t& w = wave_flowgrid_def;
    for (auto* a : {&w.Whgt, &w.Worb, &w.Worbrep, &w.Wper, &w.waveangle, &w.Wlen}) a->allocate(geo_def.ncellsD);
    w.Whgt = 1.0f;
    w.Worb = 0.6f;
    w.Worbrep = 0.6f;
    w.Wper = 8.0f;
    w.Wlen = 60.0f;
    w.waveangle = 0.5f;
    uniform_flow(5.0f, 0.6f, 0.0f);
    zefrin_def.noptset = optset_flow_only;  // flow only: the current alone, whatever fields exist
    r.capacity();
    const float current = sed_def.CtstarP(5, 1);
    zefrin_def.noptset = optset_constant_waves;  // constant waves
    r.capacity();
    EXPECT_GT(sed_def.CtstarP(5, 1), 1.5f * current) << current;
    uniform_flow(5.0f, 0.0f, 0.0f);  // waves over still water carry nothing: the load moves with the current
    r.capacity();
    EXPECT_EQ(sed_def.CtstarP(5, 1), 0.0f);
    test_reset_keeping_log();
  }
}

TEST_F(test_sed_step, a_uniform_field_at_capacity_satisfies_every_row_whatever_the_fluxes) {
  basin(4, 10.0, 5.0, vanrijn);
  uniform_flow(5.0f, 0.5f, 0.3f);
  sed_def_t& s = sed_def;
  const geo_def_t& g = geo_def;
  const float c0 = 0.7f;
  for (int i = 1; i <= g.ncellsD; ++i) {
    s.btk(i, 1) = s.btk1(i, 1) = 1.0f;
    s.Ctk(i, 1) = s.Ctk1(i, 1) = c0;
    s.CtstarP(i, 1) = c0;
    s.alphat(i) = 0.3f;
    // Fluxes that are not divergence-free: the row must hold anyway.
    for (int k = 1; k <= g.ncface(i) && i <= g.ncells; ++k) flow_def.flux(k, i) = 0.1f * static_cast<float>(k * i % 7);
  }
  coeffsourcesink_c(comp_lib::upwindcoef, 1);
  for (int i = 1; i <= g.ncells; ++i) {
    double ap = -flow_def.sp(i), rhs = flow_def.su(i);
    for (int k = 1; k <= g.ncface(i); ++k) {
      ap += flow_def.acoef(k, i);
      rhs += static_cast<double>(flow_def.acoef(k, i)) * c0;
    }
    EXPECT_NEAR(ap * c0, rhs, 1e-5 * std::fabs(rhs)) << "cell " << i;
  }
}

TEST_F(test_sed_step, the_bed_limits_the_capacity) {
  basin(3, 10.0, 5.0, vanrijn);
  uniform_flow(5.0f, 1.0f, 0.0f);
  sed_def_t& s = sed_def;
  sedcapac_vanrijn();
  const float cap = s.CtstarP(2, 1);
  s.Ctk(2, 1) = 0.05f;
  s.hardzb(2) = geo_def.zb(2);  // on the hard bottom: nothing to erode
  s.Ctk(3, 1) = 0.0f;
  sed_pbk_set(3, 1, 1, 0.0f);  // none of the class in the bed
  coeffsourcesink_c(comp_lib::upwindcoef, 1);
  EXPECT_LE(s.Ctkstar(2, 1), 0.05f * (1.0f + 1e-6f));
  EXPECT_EQ(s.Ctkstar(3, 1), 0.0f);
  EXPECT_EQ(s.CtstarP(4, 1), cap);  // 0.5 m of bed per step is far more than one step erodes
}

TEST_F(test_sed_step, adaptation_coefficient_by_method) {
  basin(3, 10.0, 5.0, vanrijn);
  uniform_flow(2.0f, 0.5f, 0.0f);
  sed_def_t& s = sed_def;
  flow_def.iwet(1) = 0;
  flow_def.uv(2) = 0.0f;
  const float ws = s.wsfall(1);
  struct row {
    int method;
    float cell2, cell3;  // alphat of the cell at rest and of a moving cell
  };
  s.dzb = 0.0f;  // no bed change: the erosion length
  for (const row& r : {row{1, 0.0f, 0.5f * 2.0f / (10.0f * ws)}, row{2, 2.0f / (2.0f * ws), 2.0f / (2.0f * ws)},
                       row{4, 0.0f, 0.5f * 2.0f / (10.0f * ws)}}) {
    s.iadapttot = r.method;
    adaptcoef();
    SCOPED_TRACE(r.method);
    EXPECT_EQ(s.alphat(1), 0.0f);  // dry
    EXPECT_FLOAT_EQ(s.alphat(2), r.cell2);
    EXPECT_FLOAT_EQ(s.alphat(3), r.cell3);
  }
  s.dzb(3) = 1e-6f;  // deposition: the deposition length
  adaptcoef();
  EXPECT_FLOAT_EQ(s.alphat(3), 0.5f * 2.0f / (5.0f * ws));
}

TEST_F(test_sed_step, total_load_factor_stays_within_its_limits) {
  basin(3, 10.0, 5.0, vanrijn);
  uniform_flow(5.0f, 1.0f, 0.0f);
  sed_def_t& s = sed_def;
  flow_def.iwet(1) = 0;
  sedcapac_vanrijn();
  s.rsk(3, 1) = 0.0f;  // bed load only
  s.rsk(4, 1) = 1.0f;  // suspended only
  btklogexp();
  EXPECT_EQ(s.btk(1, 1), 1.0f);
  EXPECT_EQ(s.bsk(1, 1), 1.0f);
  for (int i = 2; i <= 9; ++i) {
    EXPECT_GE(s.btk(i, 1), 0.1f);
    EXPECT_LE(s.btk(i, 1), 1.0f);
  }
  const float rb = std::min(s.ubk(3, 1) / 1.0f, 1.0f);
  EXPECT_FLOAT_EQ(s.btk(3, 1), std::min(std::max(std::max(rb, 0.2f), 0.1f), 1.0f));
  EXPECT_FLOAT_EQ(s.btk(4, 1), std::min(std::max(s.bsk(4, 1), 0.1f), 1.0f));
}

TEST_F(test_sed_step, totals_and_depth_rescaling) {
  basin(3, 10.0, 5.0, vanrijn);
  uniform_flow(5.0f, 1.0f, 0.0f);
  sed_def_t& s = sed_def;
  flow_def.iwet(2) = 0;
  s.Ctk = 0.0f;
  s.Ctk(3, 1) = 0.4f;
  s.Ctk(2, 1) = 0.4f;
  sed_total();
  EXPECT_EQ(s.rs(1), 0.0f);  // nothing in the water
  EXPECT_EQ(s.qtx(2), 0.0f);  // dry: no transport
  EXPECT_EQ(s.Ct(2), 0.4f);
  EXPECT_FLOAT_EQ(s.qtx(3), 1.0f * 5.0f * 0.4f);

  // The depth follows the bed; the concentration keeps the mass of the column unless either depth is small.
  flow_def.p(3) = flow_def.grav * 5.0f;
  geo_def.zb(3) = -5.0f;  // depth 10 from 5
  flow_def.h(4) = 0.08f;  // at most twice the drying depth before: kept
  s.Ctk(4, 1) = 0.3f;
  sed_concdepthchange();
  EXPECT_FLOAT_EQ(flow_def.h(3), 10.0f);
  EXPECT_FLOAT_EQ(s.Ctk(3, 1), 0.2f);
  EXPECT_EQ(s.Ctk(4, 1), 0.3f);
}

TEST_F(test_sed_step, a_step_prints_its_iterations_and_keeps_the_flow_status) {
  basin(6, 100.0, 10.0, vanrijn + std::string("SEDIMENT_MAX_ITERATIONS 12\n"));
  uniform_flow(10.0f, 0.0f, 0.0f);
  gyre(600.0, 100.0);
  testing::internal::CaptureStdout();
  timing();
  solv_def.solstat = solstat_slow;  // the flow step converged too slowly
  sed_imp();
  const std::string out = testing::internal::GetCapturedStdout();
  flow_update();
  EXPECT_EQ(solv_def.solstat, solstat_slow);
  std::istringstream in(out);
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(in, line)) lines.push_back(line);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], " Sediment: iter      Ctk_res");
  const std::regex progress(R"(      {0,8}\d+ +\d\.\d{4}E[+-]\d\d )");
  EXPECT_TRUE(std::regex_match(lines[1], progress)) << lines[1];
  EXPECT_EQ(lines[1].size(), 5u + 9u + 1u + 13u + 1u);
  EXPECT_EQ(lines[1].substr(0, 14), "             1");
  // The slow step halves the next one.
  const double dt = zefrin_def.dtimed;
  testing::internal::CaptureStdout();
  timing();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(zefrin_def.dtimed, dt / 2.0);
}

TEST_F(test_sed_step, a_thrown_away_step_gets_back_its_bed_concentrations_and_factors) {
  basin(6, 100.0, 10.0, vanrijn);
  uniform_flow(10.0f, 0.0f, 0.0f);
  gyre(600.0, 100.0);
  sediment_step();
  sed_def_t& s = sed_def;
  const std::vector<float> zb(geo_def.zb.begin(), geo_def.zb.end());
  const std::vector<float> ctk(s.Ctk.begin(), s.Ctk.end()), btk(s.btk.begin(), s.btk.end());
  testing::internal::CaptureStdout();
  timing();
  sed_imp();
  testing::internal::GetCapturedStdout();
  EXPECT_NE(std::vector<float>(s.Ctk.begin(), s.Ctk.end()), ctk);
  sed_restore_levels();
  EXPECT_EQ(std::vector<float>(geo_def.zb.begin(), geo_def.zb.end()), zb);
  EXPECT_EQ(std::vector<float>(s.Ctk.begin(), s.Ctk.end()), ctk);
  EXPECT_EQ(std::vector<float>(s.btk.begin(), s.btk.end()), btk);
}

// Gallappatti's suspended-load length through the adaptation of both combined methods: a cell at rest (no
// current, no shear velocity) and a slow one get the unbounded length and a coefficient of 0, never a
// not-a-number, also where the weighted method multiplies that length by a suspended share of 0.
TEST_F(test_sed_step, gallappatti_at_rest_adapts_nothing_and_stays_finite) {
  basin(3, 10.0, 5.0, vanrijn + std::string("ADAPTATION_METHOD_SUSPENDED GALLAPPATTI\n"));
  uniform_flow(2.0f, 0.5f, 0.0f);
  sed_def_t& s = sed_def;
  flow_def.uv(2) = 0.0f;
  fric_def.ustar(2) = 0.0f;
  flow_def.uv(3) = 1e-3f;
  for (auto* a : {&s.Lbed, &s.Lsus, &s.Ltot})
    if (!a->allocated()) a->allocate(geo_def.ncellsD);
  s.Lbed = 10.0f;
  s.rs = 0.0f;
  for (int method : {5, 6}) {
    SCOPED_TRACE(method);
    s.iadapttot = method;
    adaptcoef();
    for (int i = 2; i <= 3; ++i) {
      EXPECT_EQ(s.Lsus(i), std::numeric_limits<float>::max());
      EXPECT_TRUE(std::isfinite(s.Ltot(i)));
      EXPECT_TRUE(std::isfinite(s.alphat(i)));
    }
    EXPECT_EQ(s.alphat(2), 0.0f);
    // The slow cell: nothing from the unbounded length, or the bed-load length alone where it has all the
    // weight.
    if (method == 5) {
      EXPECT_LT(s.alphat(3), 1e-30f);
    } else {
      EXPECT_FLOAT_EQ(s.alphat(3), 1e-3f * 2.0f / (10.0f * s.wsfall(1)));
    }
    EXPECT_GT(s.alphat(1), 0.0f);
  }
}

// The HYBRID solver overrides the sediment equation's sweeps from a card, and set-up says so once, naming
// the card; without the card, or with another solver, nothing is said.
TEST_F(test_sed_step, hybrid_solver_names_the_overridden_iteration_card) {
  struct row {
    const char* cards;
    const char* card;  // the card named, or none
  };
  for (const row& r : {row{"MATRIX_SOLVER HYBRID\nSEDIMENT_CONCENTRATION_ITERATIONS 8\n", "SEDIMENT_CONCENTRATION_ITERATIONS"},
                       row{"MATRIX_SOLVER HYBRID\nSEDIMENT_TRANSPORT_ITERATIONS 8\n", "SEDIMENT_TRANSPORT_ITERATIONS"},
                       row{"MATRIX_SOLVER HYBRID\n", nullptr},
                       row{"MATRIX_SOLVER BICGSTAB\nSEDIMENT_CONCENTRATION_ITERATIONS 8\n", nullptr}}) {
    SCOPED_TRACE(r.cards);
    test_reset_keeping_log();
    test_take_log();
    basin(3, 10.0, 5.0, vanrijn + std::string(r.cards));
    const std::string log = test_take_log();
    const std::string line = " is overridden by the HYBRID solver\n";
    const std::size_t at = log.find(line);
    EXPECT_EQ(at != std::string::npos, r.card != nullptr) << log;
    if (r.card == nullptr) continue;
    EXPECT_NE(log.find(std::string("WARNING: ") + r.card + line), std::string::npos) << log;
    EXPECT_EQ(log.find(line, at + 1), std::string::npos) << "warned twice";
    EXPECT_NE(log.find("  The sediment equation takes " + std::to_string(3 * solv_def.nitsolv0(2)) +
                       " iterations once the solver sweeps\n"),
              std::string::npos)
        << log;
  }
}

TEST_F(test_sed_step, a_large_bed_change_is_reported_with_the_cell_and_applied) {
  basin(6, 100.0, 10.0, vanrijn + std::string("BED_CHANGE_MAX 0.01\n"));
  uniform_flow(10.0f, 0.0f, 0.0f);
  gyre(600.0, 100.0);
  sed_def.Ctk = 5.0f;  // far above the capacity: the water drops some 0.2 m of sand in a step
  sed_def.Ctk1 = 5.0f;
  test_take_log();
  sediment_step();
  const std::string log = test_take_log();
  EXPECT_NE(log.find("WARNING: Large bed change"), std::string::npos);
  EXPECT_NE(log.find(" Ctkstar(i,ks) = "), std::string::npos);
  EXPECT_NE(log.find(" dzb(i) = "), std::string::npos);
  for (int i = 1; i <= geo_def.ncells; ++i) EXPECT_EQ(geo_def.zb(i), geo_def.zb0(i) + sed_def.dzb(i));
}

// The cell diagnostics block, on the console and in the log alike: the grid file's cell id and the class,
// the column and row on a Cartesian grid only, the sixteen sediment and flow values in their order, and the
// six wave values only when waves are coupled.
TEST_F(test_sed_step, cell_diagnostics_block_of_a_cell) {
  basin(4, 10.0, 5.0, vanrijn);
  uniform_flow(5.0f, 0.5f, 0.0f);
  const int i = 7;
  sed_def.dzb(i) = 0.125f;
  const std::vector<std::string> labels = {
      "Ctk1(i,ks) =", "Ctk(i,ks) =", "Ctkstar(i,ks) =", "CtstarP(i,ks) =", "pbk(i,ks,1) =", "Sb(i,ks) =",
      "alphat(i) =", "su(i) =", "sp(i) =", "h(i) =", "eta(i) =", "zb(i) =", "dzb(i) =", "uv(i) =", "u(i) =", "v(i) ="};
  const std::vector<std::string> waves = {"Whgt(i) =", "Worb(i) ", "Worbrep(i) =", "Wang(i) =", "Wper(i) =",
                                          "Wlen(i) ="};
  struct row {
    int gridtype, noptset;
    bool column, wave_lines;
  };
  for (const row r : {row{gridtype_cart, optset_flow_only, true, false}, row{gridtype_tel, optset_constant_waves, false, true}}) {
    SCOPED_TRACE(r.gridtype);
    geo_def.igridtype = r.gridtype;
    zefrin_def.noptset = r.noptset;
    wave_flowgrid_def_t& w = wave_flowgrid_def;
    for (array1<float>* a : {&w.Whgt, &w.Worb, &w.Worbrep, &w.waveangle, &w.Wper, &w.Wlen})
      if (r.wave_lines) a->allocate(geo_def.ncellsD);
    test_take_log();
    testing::internal::CaptureStdout();
    print_sedvar(i, 1);
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(test_take_log(), console);
    std::vector<std::string> lines;
    std::istringstream in(console);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    std::vector<std::string> expect = {"", " id = " + std::to_string(geo_def.active2full(i)) + " ks = 1"};
    if (r.column)
      expect.push_back("  Column = " + std::to_string(geo_def.icell(i)) + "  Row = " + std::to_string(geo_def.jcell(i)));
    for (const auto& l : labels) expect.push_back(" " + l);
    if (r.wave_lines)
      for (const auto& l : waves) expect.push_back(" " + l);
    ASSERT_EQ(lines.size(), expect.size()) << console;
    for (std::size_t k = 0; k < expect.size(); ++k) EXPECT_EQ(lines[k].substr(0, expect[k].size()), expect[k]) << k;
    const std::string dzb = lines[expect.size() - (r.wave_lines ? 6 : 0) - 4];
    EXPECT_EQ(std::stof(dzb.substr(dzb.find('=') + 1)), 0.125f) << dzb;
  }
  wave_flowgrid_def = wave_flowgrid_def_t{};
}

TEST_F(test_sed_step, a_broken_equation_stops_the_run_with_the_cell) {
  struct row {
    const char* what;
    std::function<void()> spoil;
    const char* first_line;
  };
  const row rows[] = {
      {"a face diffusivity that is not a number", [] { flow_def.visk1(2, 8) = NAN; },
       "ERROR: Problem calculating transport capacity"},
      {"an old concentration that is not a number", [] { sed_def.Ctk1(8, 1) = NAN; },
       "ERROR: Sediment transport solution failed"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    basin(6, 100.0, 10.0, vanrijn);
    uniform_flow(10.0f, 0.0f, 0.0f);
    gyre(600.0, 100.0);
    r.spoil();
    testing::internal::CaptureStdout();
    const std::string log = test_error_of([] {
      timing();
      sed_imp();
    });
    testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("ERROR in solving the sediment transport equation"), std::string::npos);
    EXPECT_NE(log.find(r.first_line), std::string::npos) << log.substr(0, 3000);
    test_reset_keeping_log();
  }
}

// Sediment is neither made nor lost: over 200 steps of a gyre eroding its bed, the mass in the water and
// the bed (the bed changes taken back to real time) stays within 5e-6 of the gross exchange with the bed
// (measured: 1.9e-6 at either factor, the outer iterations' last residual).
// The bed changes are summed as the step computes them: the bed elevation itself is held in 4-byte reals,
// whose resolution at 10 m (about 1e-6 m) is worth some 10 kg of sand in each 100 m cell.
// label: simulation
TEST_F(test_sed_step, a_closed_basin_keeps_its_sediment) {
  for (const char* factor : {"1", "10"}) {
    SCOPED_TRACE(factor);
    basin(40, 100.0, 10.0, vanrijn + std::string("MORPH_ACCEL_FACTOR ") + factor + "\n");
    uniform_flow(10.0f, 0.0f, 0.0f);
    gyre(4000.0, 100.0);
    const sed_def_t& s = sed_def;
    const double m0 = water_mass();
    double bed = 0.0, gross = 0.0;
    for (int n = 1; n <= 200; ++n) {
      sediment_step();
      for (int i = 1; i <= geo_def.ncells; ++i) {
        const double dm = static_cast<double>(geo_def.areap(i)) * static_cast<double>(s.dzb(i)) *
                          static_cast<double>(s.solid * s.rhosed / s.scalemorph);
        bed += dm;
        gross += std::fabs(dm);
      }
    }
    ASSERT_GT(gross, 0.0);
    EXPECT_LT(std::fabs(water_mass() + bed - m0), 5e-6 * gross) << "gross " << gross;
    test_reset_keeping_log();
  }
}

// The one-pass hiding, capacity, adaptation and correction factors against the routines one after the
// other, to the bit, for every formula the pass covers, on a gyre over a sloping bed (speeds from 0 to 1
// m/s: cells below and above the threshold of motion) with a dry cell and varied top-layer fractions.
TEST_F(test_sed_step, one_pass_cell_terms_equal_the_routines_in_turn) {
  struct row {
    const char* cards;
    int hiding, adapt, ibt;
  };
  const std::string three = "MULTIPLE_GRAIN_SIZES 3 0.1 0.2 0.4\nSEDIMENT_SIZE_CLASS_FRACTIONS 3 2 1 1\n";
  std::vector<row> rows;
  // The profile outermost: its table is built once for the rows of each.
  for (int ibt : {0, 1, 2})
    for (const char* formula : {"VAN_RIJN", "SOULSBY"})
      for (int hiding : {0, 1, 2, 3, 4, 5})
        for (int adapt : {1, 2, 3, 4, 5, 6}) rows.push_back({formula, hiding, adapt, ibt});
  for (const bool several : {false, true}) {
    for (const char* formula : {"VAN_RIJN", "SOULSBY"}) {
      basin(8, 8, 100.0, [](int c, int r) { return 2.0 + 0.5 * c + 0.25 * r; },
            std::string("CALC_SEDIMENT_TRANSPORT ON\nTRANSPORT_FORMULA ") + formula + "\n" +
                (several ? three : std::string("SEDIMENT_GRAIN_SIZE 0.2 mm\n")));
      gyre(800.0, 100.0);
      sed_def_t& s = sed_def;
      const int n = s.nsed;
      flow_def.iwet(10) = 0;
      for (int i = 1; i <= geo_def.ncells; ++i) {
        s.dzb(i) = (i % 3 == 0) ? 1e-5f : -1e-5f;
        s.rs(i) = 0.1f * static_cast<float>(i % 7);
        if (several)
          for (int k = 1; k <= n; ++k) sed_pbk_set(i, k, 1, (i % 4 == 0) ? 1.0f / 3.0f : (k == 1 ? 0.5f : 0.25f));
      }
      given_lengths();
      int table = -1;
      for (const row& r : rows) {
        if (std::string(r.cards) != formula) continue;
        SCOPED_TRACE(std::string(formula) + (several ? " three classes" : " one class") + " hiding " +
                     std::to_string(r.hiding) + " adaptation " + std::to_string(r.adapt) + " profile " +
                     std::to_string(r.ibt));
        s.ihidexpform = r.hiding;
        s.iadapttot = r.adapt;
        s.ibt = r.ibt;
        if (r.ibt > btk_constant && r.ibt != table) {
          beta_lib::bs_init();
          table = r.ibt;
        }
        auto outputs = [&] {
          std::vector<std::vector<float>> o;
          for (auto* a : {&s.varsigma, &s.CtstarP, &s.rsk, &s.btk, &s.bsk, &s.ubk}) o.emplace_back(a->begin(), a->end());
          for (auto* a : {&s.alphat, &s.Ltot, &s.Lbed, &s.Lsus})
            o.emplace_back(a->allocated() ? std::vector<float>(a->begin(), a->end()) : std::vector<float>());
          return o;
        };
        auto clear = [&] {
          for (auto* a : {&s.varsigma, &s.CtstarP, &s.rsk, &s.btk, &s.bsk, &s.ubk}) *a = -7.0f;
          s.alphat = -7.0f;
        };
        clear();
        s.varsigma = 1.0f;
        switch (r.hiding) {
          case 1: hidexpegiazaroff(); break;
          case 2: hidexpparker(); break;
          case 3: hidexpwu(); break;
          case 4: hidexpashidamichiue(); break;
          case 5: hidexphayashi(); break;
          default: break;
        }
        if (s.icapac == capac_vanrijn) sedcapac_vanrijn();
        if (s.icapac == capac_soulsby) sedcapac_soulsby();
        for (int i = 1; i <= geo_def.ncells; ++i)
          for (int k = 1; k <= n; ++k) s.CtstarP(i, k) = std::min(s.CtstarP(i, k), 0.05f);
        adaptcoef();
        if (r.ibt == btk_exponential) btklogexp();
        if (r.ibt == btk_rouse) btklogrouse();
        const auto apart = outputs();
        clear();
        s.varsigma = 1.0f;
        ASSERT_TRUE(sed_cell_terms(0.05f));
        EXPECT_TRUE(outputs() == apart);
      }
      s.ibedslope = bedslope_dey;
      EXPECT_FALSE(sed_cell_terms(200.0f));  // the Dey correction needs the routines in turn
      test_reset_keeping_log();
    }
  }
}

// Where the flow is too slow to move the grain, the capacity is zero without the logarithm; near that
// threshold, on either side of it, the capacity is the formula's to the bit.
TEST_F(test_sed_step, capacity_near_the_threshold_of_motion_is_the_formula_value) {
  basin(4, 4, 10.0, [](int c, int r) { return 0.06 + 1.7 * c * c + 0.9 * r; }, vanrijn);
  sed_def_t& s = sed_def;
  const flow_def_t& f = flow_def;
  for (const char* formula : {"VAN_RIJN", "SOULSBY"}) {
    s.icapac = std::string(formula) == "VAN_RIJN" ? 2 : 4;
    for (float U = 0.05f; U < 0.8f; U *= 1.013f) {
      for (int i = 1; i <= geo_def.ncells; ++i) {
        flow_def.uv(i) = U * (1.0f + 1e-3f * static_cast<float>(i));
        flow_def.iwet(i) = 1;
      }
      if (s.icapac == capac_vanrijn) sedcapac_vanrijn();
      if (s.icapac == capac_soulsby) sedcapac_soulsby();
      for (int i = 1; i <= geo_def.ncells; ++i) {
        const float d = s.diam(1), h = f.h(i), u = f.uv(i);
        const auto q = s.icapac == capac_vanrijn
                           ? sed_lib::sedtrans_cur_vanrijn(f.grav, h, u, s.specgrav, d, d, s.dstar(1), 1.0f)
                           : sed_lib::sedtrans_cur_soulsby(f.grav, h, u, s.specgrav, d, d, s.dstar(1), 1.0f);
        const float qb = s.scalebed * q.qb, qs = s.scalesus * q.qs;
        const float floor = s.icapac == capac_vanrijn ? 1.0e-15f : 1.0e-5f;
        ASSERT_EQ(s.CtstarP(i, 1), std::min(s.rhosed * (qb + qs) / std::max(u * h, floor), s.Ctmax))
            << formula << " cell " << i << " speed " << u << " depth " << h;
      }
    }
  }
}

// The one-size road's per-cell terms against the routines one after the other, on a gyre over a sloping bed
// (cells below and above the threshold of motion, a dry cell) for every hiding formula, adaptation method
// and profile: the same values but for the rounding of the rearranged forms and of the vector logarithms
// and exponentials (measured: at most 2.1e-7 of an array's largest value).
TEST_F(test_sed_step, one_size_terms_are_the_routines_values) {
  for (const char* formula : {"VAN_RIJN", "SOULSBY"}) {
    basin(20, 20, 50.0, [](int c, int r) { return 0.3 + 0.2 * c + 0.1 * r; },
          std::string("CALC_SEDIMENT_TRANSPORT ON\nSEDIMENT_GRAIN_SIZE 0.2 mm\nTRANSPORT_FORMULA ") + formula + "\n");
    gyre(1000.0, 50.0);
    sed_def_t& s = sed_def;
    flow_def.iwet(17) = 0;
    for (int i = 1; i <= geo_def.ncells; ++i) {
      s.dzb(i) = (i % 3 == 0) ? 1e-5f : -1e-5f;
      s.rs(i) = 0.1f * static_cast<float>(i % 7);
      s.epsvk(i, 1) = 1e-3f * static_cast<float>(1 + i % 9);
    }
    given_lengths();
    std::vector<array2<float>*> tables = {&s.varsigma, &s.CtstarP, &s.rsk, &s.btk, &s.bsk, &s.ubk};
    auto outputs = [&] {
      std::vector<std::vector<float>> o;
      for (auto* a : tables) o.emplace_back(a->begin(), a->end());
      o.emplace_back(s.alphat.begin(), s.alphat.end());
      return o;
    };
    auto clear = [&] {
      for (auto* a : tables) *a = -7.0f;
      s.alphat = -7.0f;
      s.varsigma = 1.0f;
    };
    for (int ibt : {0, 1, 2}) {
      s.ibt = ibt;
      if (ibt > btk_constant) beta_lib::bs_init();
      for (int hiding : {0, 1, 2, 3, 4, 5}) {
        for (int adapt : {1, 2, 3, 4, 5, 6}) {
          SCOPED_TRACE(std::string(formula) + " hiding " + std::to_string(hiding) + " adaptation " +
                       std::to_string(adapt) + " profile " + std::to_string(ibt));
          s.ihidexpform = hiding;
          s.iadapttot = adapt;
          clear();
          ASSERT_TRUE(sed_cell_terms(0.05f));
          const auto routines = outputs();
          clear();
          ASSERT_TRUE(sed_one_size_terms(0.05f));
          const auto terms = outputs();
          for (std::size_t a = 0; a < routines.size(); ++a) {
            float top = 0.0f, worst = 0.0f;
            for (float v : routines[a]) top = std::max(top, std::fabs(v));
            for (std::size_t i = 0; i < routines[a].size(); ++i)
              worst = std::max(worst, std::fabs(terms[a][i] - routines[a][i]));
            EXPECT_LE(worst, 5e-7f * top) << "array " << a;
          }
        }
      }
    }
    test_reset_keeping_log();
  }
}

// A block of cells forms a value once where its cells share the argument, and skips the logarithms or the
// exponential where none of its cells needs them: a cell's bits must not depend on what the rest of its
// block holds. Uniform flows (still water, below and above the threshold of motion), then one cell of the
// first block made fast, coarser and differently mixed and one of the second dry: every other cell keeps
// its bits.
TEST_F(test_sed_step, one_size_terms_of_a_cell_do_not_depend_on_its_block) {
  basin(20, 100.0, 2.0, vanrijn);  // 400 cells: the two changed cells in blocks of their own
  sed_def_t& s = sed_def;
  fric_def_t& fr = fric_def;
  for (int ibt : {1, 2}) {
    s.ibt = ibt;
    beta_lib::bs_init();
    for (int hiding : {0, 2, 3}) {
      for (float U : {0.0f, 0.2f, 0.35f, 1.0f}) {
        SCOPED_TRACE("profile " + std::to_string(ibt) + " hiding " + std::to_string(hiding) + " speed " +
                     std::to_string(U));
        s.ihidexpform = hiding;
        uniform_flow(2.0f, U, 0.0f);
        for (int i = 1; i <= geo_def.ncells; ++i) {
          s.epsvk(i, 1) = 0.01f;
          sed_pbk_set(i, 1, 1, 1.0f);
          s.d50(i) = s.diam(1);
        }
        s.varsigma = 1.0f;
        auto outputs = [&] {
          std::vector<float> o;
          for (auto* a : {&s.varsigma, &s.CtstarP, &s.rsk, &s.btk, &s.bsk, &s.ubk}) o.insert(o.end(), a->begin(), a->end());
          o.insert(o.end(), s.alphat.begin(), s.alphat.end());
          return o;
        };
        ASSERT_TRUE(sed_one_size_terms(200.0f));
        const std::vector<float> uniform = outputs();
        const int fast = 100, dry = 300;
        flow_def.uv(fast) = flow_def.u(fast) = 2.5f;
        fr.uelwc(fast) = 2.5f;
        fr.taubm(fast) = 20.0f;
        fr.ustar(fast) = 0.14f;
        s.epsvk(fast, 1) = 0.1f;
        s.d50(fast) = 3.0e-4f;
        sed_pbk_set(fast, 1, 1, 0.5f);
        flow_def.iwet(dry) = 0;
        ASSERT_TRUE(sed_one_size_terms(200.0f));
        const std::vector<float> mixed = outputs();
        const std::size_t nd = static_cast<std::size_t>(geo_def.ncellsD);
        std::size_t differ = 0;
        for (std::size_t k = 0; k < uniform.size(); ++k) {
          const int cell = static_cast<int>(k % nd) + 1;
          if (cell != fast && cell != dry && std::memcmp(&uniform[k], &mixed[k], sizeof(float)) != 0) ++differ;
        }
        EXPECT_EQ(differ, 0u);
        EXPECT_NE(std::memcmp(&uniform[static_cast<std::size_t>(fast - 1) + nd], &mixed[static_cast<std::size_t>(fast - 1) + nd], sizeof(float)), 0);
        flow_def.iwet(dry) = 1;
      }
    }
  }
}

// On the explicit road nothing reads the hiding factor, bsk or ubk after the one-size terms: they are left as
// they were, and everything the road reads (capacity, suspended fraction, adaptation, total-load factor) has
// the bits of a run that stores them. A gyre over a sloping bed holds still and moving cells, a dry one, and
// cells with and without suspended load.
TEST_F(test_sed_step, one_size_terms_on_the_explicit_road_store_only_what_it_reads) {
  basin(20, 20, 50.0, [](int c, int r) { return 0.3 + 0.2 * c + 0.1 * r; }, vanrijn);
  gyre(1000.0, 50.0);
  sed_def_t& s = sed_def;
  flow_def.iwet(17) = 0;
  for (int i = 1; i <= geo_def.ncells; ++i) s.epsvk(i, 1) = 1e-3f * static_cast<float>(1 + i % 9);
  const std::vector<array2<float>*> read = {&s.CtstarP, &s.rsk, &s.btk}, unread = {&s.varsigma, &s.bsk, &s.ubk};
  auto values = [&](const std::vector<array2<float>*>& tables) {
    std::vector<float> o;
    for (auto* a : tables) o.insert(o.end(), a->begin(), a->end());
    o.insert(o.end(), s.alphat.begin(), s.alphat.end());
    return o;
  };
  for (int ibt : {1, 2}) {
    s.ibt = ibt;
    beta_lib::bs_init();
    for (float scalesus : {1.0f, 0.0f}) {
      for (int hiding : {0, 3}) {
        SCOPED_TRACE("profile " + std::to_string(ibt) + " suspended scale " + std::to_string(scalesus) + " hiding " +
                     std::to_string(hiding));
        s.scalesus = scalesus;
        s.ihidexpform = hiding;
        auto run = [&](int scheme) {
          for (auto* a : read) *a = -7.0f;
          for (auto* a : unread) *a = -7.0f;
          s.varsigma = 1.0f;
          s.alphat = -7.0f;
          flow_def.isolscheme = scheme;
          EXPECT_TRUE(sed_one_size_terms(200.0f));
          flow_def.isolscheme = solscheme_implicit;
        };
        run(0);
        const std::vector<float> stored = values(read);
        int moving = 0;
        for (int i = 1; i <= geo_def.ncells; ++i) moving += s.rsk(i, 1) > 0.0f ? 1 : 0;
        if (scalesus > 0.0f) {
          EXPECT_GT(moving, 0);
          EXPECT_LT(moving, geo_def.ncells - 1);
        }
        run(1);
        EXPECT_TRUE(values(read) == stored);
        for (std::size_t t = 0; t < unread.size(); ++t) {
          const float kept = t == 0 ? 1.0f : -7.0f;
          EXPECT_TRUE(std::all_of(unread[t]->begin(), unread[t]->end(), [&](float v) { return v == kept; })) << "table " << t;
        }
      }
    }
  }
}

TEST_F(test_sed_step, one_and_four_threads_give_the_same_bits) {
  std::vector<float> zb[2], ctk[2];
  for (int t = 0; t < 2; ++t) {
    test_force_threads(t == 0 ? 1 : 4);
    basin(12, 100.0, 10.0, vanrijn);
    uniform_flow(10.0f, 0.0f, 0.0f);
    gyre(1200.0, 100.0);
    for (int n = 1; n <= 5; ++n) sediment_step();
    zb[t].assign(geo_def.zb.begin(), geo_def.zb.end());
    ctk[t].assign(sed_def.Ctk.begin(), sed_def.Ctk.end());
    test_reset_keeping_log();
  }
  test_force_threads(1);
  EXPECT_EQ(zb[0], zb[1]);
  EXPECT_EQ(ctk[0], ctk[1]);
}

}  // namespace
}  // namespace zefrin
