// The sediment budget: its report against a state set by hand (every number of the golden text follows
// from the state by hand), and mass conservation of the step seen through it in a closed basin.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "sediment/sed_bedlevel.h"
#include "sediment/sed_def.h"
#include "sediment/sed_step.h"
#include "sediment/test_sed_basin.h"
#include "sediment/test_sed_gyre.h"
#include "test_fixture.h"

namespace zefrin {
namespace {

const char* const vanrijn = "CALC_SEDIMENT_TRANSPORT ON\nTRANSPORT_FORMULA VAN_RIJN\nGLOBAL_SEDIMENT_BUDGET ON\n";

class test_sed_balance : public test_sed_basin {};

// 3 x 3 cells of 100 m (1e4 m^2 each), two classes, 2 m deep; in the water h Ctk = 2.65 k kg/m^2 of class
// k (10 k m^3 of solid per cell at 2650 kg/m^3), none at the previous level; the centre cell is dry. Over
// the step class 1 erodes 1 mm and class 2 deposits 2 mm everywhere (porosity 0.4: -6 and +12 m^3 per
// cell). So Current: storage 8 x 30 = 240, erosion -54, deposition 108, balance 240 + 54 = 294 of a gross
// 402 (73.13 %); class 1: 80, -54, 0, 26 of 134 (19.40 %); class 2: 160, 0, 108, 268 of 268 (100 %). Net:
// the bed rose 1 mm (54 m^3), 294 of 294. A second call with the same state doubles the cumulative rows.
TEST_F(test_sed_balance, report_of_a_state_set_by_hand) {
  basin(3, 100.0, 2.0, std::string(vanrijn) + "MULTIPLE_GRAIN_SIZES 2 0.1 0.2\nSEDIMENT_SIZE_CLASS_FRACTIONS 2 1 1\n");
  uniform_flow(2.0f, 0.0f, 0.0f);
  sed_def_t& s = sed_def;
  flow_def_t& f = flow_def;
  geo_def_t& g = geo_def;
  s.calcmorph = true;
  for (int i = 1; i <= g.ncells; ++i) {
    for (int k = 1; k <= 2; ++k) {
      s.Ctk(i, k) = 1.325f * static_cast<float>(k);
      s.Ctk1(i, k) = 0.0f;
      s.btk(i, k) = s.btk1(i, k) = 1.0f;
    }
    s.dzbk(i, 1) = -1.0e-3f;
    s.dzbk(i, 2) = 2.0e-3f;
    s.dzb(i) = 1.0e-3f;
    sed_bed_set(i, s.zbd1(i) + 1.0e-3);
  }
  f.iwet(5) = 0;
  testing::internal::CaptureStdout();
  sed_balance();
  sed_balance();
  const std::string console = testing::internal::GetCapturedStdout();
  const std::string golden =
      test_read(std::string(ZEFRIN_TEST_SOURCE_DIR) + "/tests/unit/sediment/golden/budget_two_classes.txt");
  EXPECT_EQ(console, golden);
  const std::string log = test_take_log();
  EXPECT_NE(log.find(golden), std::string::npos) << log;
}

// docs/OUTPUTS.md's sum of the table, Balance = Storage + Net Efflux + (Erosion + Deposition) / f, holds on
// every printed row with MORPH_ACCEL_FACTOR 10, to the three digits printed, and the plain sum of the
// columns does not. The sums are set by hand: the "Current" row is the harbour of the page (39 m^3 stored,
// 430 in through the boundary, 1090 eroded, 5000 deposited: balance 0), class 1 balances at -55, class 2
// at +55.
TEST_F(test_sed_balance, the_page_sum_of_the_table_holds_with_a_factor_of_10) {
  basin(3, 100.0, 2.0,
        std::string(vanrijn) + "MULTIPLE_GRAIN_SIZES 2 0.1 0.2\nSEDIMENT_SIZE_CLASS_FRACTIONS 2 1 1\nMORPH_ACCEL_FACTOR 10\n");
  const std::string page = test_read(std::string(ZEFRIN_TEST_SOURCE_DIR) + "/docs/OUTPUTS.md");
  ASSERT_NE(page.find("Balance = Storage + Net Efflux + (Erosion + Deposition) / f"), std::string::npos);
  std::vector<sed_balance_sums> cur(3), net(3);
  auto set = [](sed_balance_sums& x, double storage, double efflux, double erosion, double deposition) {
    x.storage = storage;
    x.efflux = efflux;
    x.add_bed(erosion);
    x.add_bed(deposition);
  };
  set(cur[1], 25.0, -300.0, -800.0, 3000.0);
  set(cur[2], 14.0, -130.0, -290.0, 2000.0);
  set(cur[0], 39.0, -430.0, -1090.0, 5000.0);
  set(net[0], 39.0, 0.0, -1090.0, 5000.0);
  testing::internal::CaptureStdout();
  sed_balance_report(cur, net);
  const std::string console = testing::internal::GetCapturedStdout();
  std::istringstream in(console);
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.size() < 15 + 6 * 10 || line.rfind(" Sediment", 0) == 0 || line.rfind("   ", 0) == 0) continue;
    double v[6];
    for (int k = 0; k < 6; ++k) v[k] = std::stod(line.substr(15 + 10 * static_cast<std::size_t>(k), 10));
    // Each printed value is within half a unit of its third digit.
    auto half = [](double x) { return x == 0.0 ? 0.0 : 0.005 * std::pow(10.0, std::floor(std::log10(std::fabs(x)))); };
    const double sum = v[0] + v[1] + (v[2] + v[3]) / 10.0;
    const double tol = half(v[0]) + half(v[1]) + (half(v[2]) + half(v[3])) / 10.0 + half(v[4]);
    EXPECT_LE(std::fabs(v[4] - sum), tol) << line;
    EXPECT_GT(std::fabs(v[4] - (v[0] + v[1] + v[2] + v[3])), 100.0) << line;
    ++rows;
  }
  EXPECT_EQ(rows, 7) << console;  // Current, its two classes, Cumulative and its two, Net
  EXPECT_NE(console.find(" Current         3.90E+01 -4.30E+02 -1.09E+03  5.00E+03"), std::string::npos) << console;
}

// In a closed basin the step's budget balances: a gyre eroding its bed over 200 steps keeps the "Current"
// error below 1e-3 % (measured 4.8e-4 % at factor 1, 4.3e-5 % at 10), with no efflux; a basin at rest
// reports zeros. The "Net" row compares the bed the step advances in 8 bytes, so it closes as "Current"
// does whatever the datum (with the bed held in 4 bytes its rounding of each step's small change at 10 m
// lost 0.048 %), and its storage and bed volume are the cumulative rows' within 1e-3 % of their gross. The
// same 10 m of water over a bed at 0.5, 10 and 100 m below the datum.
// label: simulation
TEST_F(test_sed_balance, a_closed_basin_balances_at_every_datum) {
  struct run {
    const char* factor;
    double bed;
  };
  for (const run r : {run{"1", 0.5}, run{"1", 10.0}, run{"1", 100.0}, run{"10", 10.0}}) {
    SCOPED_TRACE(std::string("factor ") + r.factor + ", bed " + std::to_string(r.bed));
    basin(40, 100.0, r.bed, vanrijn + std::string("SEDIMENT_GRAIN_SIZE 0.2 mm\nMORPH_ACCEL_FACTOR ") + r.factor + "\n");
    flow_def_t& f = flow_def;
    for (int i = 1; i <= geo_def.ncellsD; ++i) {
      f.eta(i) = static_cast<float>(10.0 - r.bed);
      f.p(i) = f.p1(i) = f.grav * f.eta(i);
    }
    uniform_flow(10.0f, 0.0f, 0.0f);
    const sed_def_t& s = sed_def;
    sediment_step();
    EXPECT_EQ(s.balcur(0).gross, 0.0f);
    EXPECT_EQ(s.balcur(0).perror, 0.0f);
    EXPECT_EQ(s.balnet(0).perror, 0.0f);
    test_sed_gyre(4000.0, 100.0);
    float worst_current = 0.0f, worst_net = 0.0f;
    double worst_apart = 0.0;
    for (int n = 1; n <= 200; ++n) {
      sediment_step();
      worst_current = std::max(worst_current, std::fabs(s.balcur(0).perror));
      worst_net = std::max(worst_net, std::fabs(s.balnet(0).perror));
      const double gross = static_cast<double>(s.balcum(0).gross);
      worst_apart = std::max({worst_apart, std::fabs(static_cast<double>(s.balnet(0).bedvol) - s.balcum8(0, 2)) / gross,
                              std::fabs(static_cast<double>(s.balnet(0).storage) - s.balcum8(0, 1)) / gross});
      EXPECT_EQ(s.balcur(0).efflux, 0.0f);
    }
    EXPECT_GT(s.balcum(0).gross, 0.0f);
    EXPECT_EQ(s.balcum(0).efflux, 0.0f);
    EXPECT_LT(worst_current, 1.0e-3f);
    EXPECT_LT(worst_net, 1.0e-3f);
    EXPECT_LT(worst_apart, 1.0e-5);
    test_reset_keeping_log();
  }
}

}  // namespace
}  // namespace zefrin
