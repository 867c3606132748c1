// The convergence test on residual histories, and the divergence path of the step: halving, recalculating
// and stopping.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "flow_step/test_flow_imp_fixture.h"
#include "output/out_def.h"
#include "solvers/solv_def.h"
#include "utilities/diag_def.h"
#include "utilities/run_stopped.h"

namespace zefrin {

TEST_F(test_flow_imp, check_conv_decides_by_the_residual_history) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct history {
    const char* what;
    int iter;
    float r1, r2, r3;   // norms of this iteration
    float o1, o2;       // norms of the last stagnation test (o2 for both momentum norms)
    bool adaptdt, debug;
    float umax;         // largest u of the step (debug mode only)
    int solstat, code;
  };
  // maxit 20; reference norms 1e-3 (pressure) and 1 (momentum) unless the iteration sets them.
  const history table[] = {
      {"first iterations go on", 1, 0.1f, 0.1f, 0.1f, 0, 0, true, false, 0, 1, 0},
      {"a norm above 5 diverges at once", 3, 6.0f, 0.0f, 0.0f, 0, 0, true, false, 0, 0, 0},
      {"no decision before iteration 6", 5, 1e-3f, 1e-9f, 1e-9f, 0, 0, true, false, 0, 1, 0},
      {"a norm that is not a number fails", 8, 1e-9f, nan, 1e-9f, 0, 0, true, false, 0, 0, 0},
      {"tenfold growth diverges", 8, 1e-2f, 1e-3f, 1e-3f, 0, 0, true, false, 0, 0, 2},
      {"last iteration far off", 20, 2e-3f, 1e-3f, 1e-3f, 0, 0, true, false, 0, 0, 4},
      {"last iteration slow, adaptive", 20, 5e-4f, 1e-3f, 1e-3f, 0, 0, true, false, 0, 3, 12},
      {"last iteration slow, fixed step", 20, 5e-4f, 1e-3f, 1e-3f, 0, 0, false, false, 0, 0, 12},
      {"converged", 8, 1e-9f, 1e-8f, 1e-8f, 0, 0, true, false, 0, 2, 5},
      {"last iteration, momentum above its maximum", 20, 1e-9f, 2e-2f, 1e-3f, 0, 0, true, false, 0, 0, 8},
      {"last iteration, momentum above its target", 20, 1e-9f, 5e-3f, 1e-3f, 0, 0, true, false, 0, 3, 13},
      {"first half goes on", 10, 5e-5f, 1e-4f, 1e-4f, 0, 0, true, false, 0, 1, 0},
      {"odd iterations skip the stagnation test", 13, 5e-5f, 1e-4f, 1e-4f, 0, 0, true, false, 0, 1, 0},
      {"stagnated", 12, 1.5e-8f, 1.5e-7f, 1.5e-7f, 2e-8f, 2e-7f, true, false, 0, 2, 9},
      {"risen since the last test", 12, 5e-5f, 1e-4f, 1e-4f, 4e-5f, 2e-4f, true, false, 0, 1, 0},
      {"still falling", 12, 5e-5f, 1e-4f, 1e-4f, 6e-5f, 2e-4f, true, false, 0, 1, 0},
      {"debug: a velocity above the maximum", 8, 1e-5f, 1e-4f, 1e-4f, 0, 0, true, true, 11.0f, 0, 0},
      {"debug: a norm above 0.1", 8, 0.2f, 1e-4f, 1e-4f, 0, 0, true, true, 0, 0, 0},
  };
  for (const history& c : table) {
    SCOPED_TRACE(c.what);
    flow_def_t& f = flow_def;
    solv_def_t& s = solv_def;
    f.maxit = 20;
    f.iter = c.iter;
    f.adaptdt = c.adaptdt;
    diag_def.debug_mode = c.debug;
    f.umaxstep = c.umax;
    s.rnorm(1) = c.r1;
    s.rnorm(2) = c.r2;
    s.rnorm(3) = c.r3;
    s.rnorm0(1) = 1e-3f;
    s.rnorm0(2) = s.rnorm0(3) = 1.0f;
    s.rnormold(1) = c.o1;
    s.rnormold(2) = s.rnormold(3) = c.o2;
    testing::internal::CaptureStdout();
    const int code = check_conv();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(s.solstat, c.solstat);
    EXPECT_EQ(code, c.code);
    if (c.iter <= 2) {
      EXPECT_EQ(s.rnorm0(1), c.r1);
    }
    if (std::string(c.what) == "still falling") {
      EXPECT_EQ(s.rnormold(1), c.r1);
    }
    if (std::string(c.what) == "risen since the last test") {
      EXPECT_EQ(s.rnormold(1), c.o1);
    }
  }
}

// In debug mode a velocity limit that no step meets diverges every attempt: the step is halved and
// recalculated seven times, and the eighth halving (1/256 of the step) stops the run.
TEST_F(test_flow_imp, a_step_that_always_diverges_is_halved_seven_times_then_stops) {
  test_write_cart(20, 3, 100.0, 100.0, [](int, int) { return 10.0; });
  test_setup("AVERAGE_LATITUDE 0.0\nHYDRO_TIMESTEP 20.0 sec\nDURATION_RUN 1.0 hrs\nDURATION_RAMP 0.0 hrs\n"
             "DEBUG_MODE ON\nVELOCITY_MAX 1.0e-12 m/s\nHYDRO_MAX_ITERATIONS 10\n");
  test_start_level([](double x, double) { return 0.05 * std::cos(3.14159265 * x / 2000.0); });
  testing::internal::CaptureStdout();
  timing();
  EXPECT_THROW(flow_imp(), run_stopped);
  const std::string out = testing::internal::GetCapturedStdout();
  int n = 0;
  for (std::size_t p = out.find(" Time Step Reduced. Recalculating ..."); p != std::string::npos;
       p = out.find(" Time Step Reduced. Recalculating ...", p + 1))
    ++n;
  EXPECT_EQ(n, 7);
  EXPECT_NE(log().find("ERROR: Model is divergent\n  Please check model setup and restart run"), std::string::npos);
  EXPECT_EQ(zefrin_def.ndtred, 8);
  // The diverged attempts and the stop wrote the solver fields' debug dump beside the output.
  EXPECT_FALSE(out_def.diagh5file.empty());
  EXPECT_TRUE(std::filesystem::exists(out_def.diagh5file)) << out_def.diagh5file;
}

// The debug check of the assembled momentum terms: clean after a step at rest; a not-a-number source and
// a flux through a face of a dry cell each warn with the cell's dump, set the failure status and write the
// debug dump of the solver fields.
TEST_F(test_flow_imp, check_momentum_reports_not_a_number_sources_and_flow_at_dry_faces) {
  test_write_cart(4, 3, 100.0, 100.0, [](int, int) { return 2.0; });
  test_setup("AVERAGE_LATITUDE 0.0\nHYDRO_TIMESTEP 20.0 sec\nDURATION_RUN 1.0 hrs\nDURATION_RAMP 0.0 hrs\n");
  test_start_level([](double, double) { return 0.0; });
  test_steps(1);
  testing::internal::CaptureStdout();
  check_momentum();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(solv_def.solstat, solstat_ok);
  EXPECT_EQ(log().find("WARNING"), std::string::npos) << log();
  ASSERT_FALSE(out_def.diagh5file.empty());
  EXPECT_FALSE(std::filesystem::exists(out_def.diagh5file));

  flow_def.sv(2) = std::numeric_limits<float>::quiet_NaN();
  flow_def.iwet(7) = 0;
  const int k = 1;
  flow_def.flux(k, 7) = 0.25f;
  testing::internal::CaptureStdout();
  check_momentum();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(solv_def.solstat, solstat_failed);
  const std::string l = log();
  EXPECT_NE(l.find("Source term sv(2) = NaN"), std::string::npos) << l;
  EXPECT_NE(l.find("for V velocity component"), std::string::npos);
  EXPECT_NE(l.find("Non-zero flux between at dry boundary"), std::string::npos);
  EXPECT_EQ(l.find("Source term su("), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(out_def.diagh5file)) << "the debug dump";
}

TEST_F(test_flow_imp, velocity_relaxation_outside_zero_to_one_stops_at_the_card) {
  for (const char* value : {"0.0", "1.5", "-0.2"}) {
    SCOPED_TRACE(value);
    test_write_cart(4, 3, 100.0, 100.0, [](int, int) { return 2.0; });
    EXPECT_THROW(test_setup(std::string("VELOCITY_RELAXATION ") + value + "\n"), run_stopped);
    EXPECT_NE(log().find("VELOCITY_RELAXATION must lie above 0 and at most 1"), std::string::npos);
    testing::internal::GetCapturedStdout();
  }
}

}  // namespace zefrin
