// The convergence test on residual histories, and the divergence path of the step: halving, recalculating
// and stopping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "boundaries/bnd_def.h"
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
    float l1 = -1.0f, luv = -1.0f;  // norms of the previous iteration; below 0: those of this one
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
      {"stagnated", 12, 1.5e-8f, 1.5e-7f, 1.5e-7f, 2e-8f, 2e-7f, true, false, 0, 2, 9, 3e-8f, 3e-7f},
      // Settled: each residual below its tolerance, or within twice it and down by less than half since the
      // last iteration, from iteration 6 on (the pressure floor of a 10^5-cell basin at 5 s steps).
      {"settled just above the pressure tolerance", 6, 1.1e-8f, 4.4e-8f, 1e-9f, 0, 0, true, false, 0, 2, 9,
       1.3e-8f, 2.2e-7f},
      {"settled, both within the band", 7, 1.9e-8f, 1.9e-7f, 1e-9f, 0, 0, true, false, 0, 2, 9, 1.8e-8f, 2.1e-7f},
      {"within the band, pressure still halving", 7, 1.1e-8f, 4e-8f, 1e-9f, 0, 0, true, false, 0, 1, 0,
       2.3e-8f, 2e-7f},
      {"within the band, momentum still halving", 7, 1.1e-8f, 1.5e-7f, 1e-9f, 0, 0, true, false, 0, 1, 0,
       1.1e-8f, 3.1e-7f},
      {"stopped above the band", 7, 2.1e-8f, 4e-8f, 1e-9f, 0, 0, true, false, 0, 1, 0},
      {"settled, but not before iteration 6", 5, 1.1e-8f, 4e-8f, 1e-9f, 0, 0, true, false, 0, 1, 0},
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
    testing::internal::CaptureStdout();
    // The previous iteration's norms: a test of iteration 1 (which decides nothing) leaves them.
    f.iter = 1;
    s.rnorm(1) = c.l1 < 0.0f ? c.r1 : c.l1;
    s.rnorm(2) = s.rnorm(3) = c.luv < 0.0f ? std::max(c.r2, c.r3) : c.luv;
    check_conv();
    f.iter = c.iter;
    s.rnorm(1) = c.r1;
    s.rnorm(2) = c.r2;
    s.rnorm(3) = c.r3;
    s.rnorm0(1) = 1e-3f;
    s.rnorm0(2) = s.rnorm0(3) = 1.0f;
    s.rnormold(1) = c.o1;
    s.rnormold(2) = s.rnormold(3) = c.o2;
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

// The reference norms are those of iteration 2; when cross-shore strings first fix their velocity at an
// inflow face later in the step, they are taken again at that iteration and the next, and only then.
TEST_F(test_flow_imp, check_conv_takes_the_reference_again_where_cross_shore_strings_first_impose) {
  flow_def_t& f = flow_def;
  solv_def_t& s = solv_def;
  f.maxit = 20;
  f.adaptdt = true;
  struct row {
    int first, iter;
    bool taken;
  };
  for (const row& c : {row{0, 2, true}, row{0, 3, false}, row{1, 3, false}, row{3, 3, true}, row{3, 4, true},
                       row{3, 5, false}, row{12, 13, true}}) {
    SCOPED_TRACE("first imposition " + std::to_string(c.first) + ", iteration " + std::to_string(c.iter));
    bnd_def.xshore_first_inflow = c.first;
    f.iter = c.iter;
    s.rnorm0(1) = 7.0f;
    s.rnorm(1) = s.rnorm(2) = s.rnorm(3) = 1e-6f;
    testing::internal::CaptureStdout();
    check_conv();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(s.rnorm0(1), c.taken ? 1e-6f : 7.0f);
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

// A step that diverges once and converges at half the step: the repeat starts from the step's start
// state (clock at the start plus the half step, levels, currents, depths, wet flags and every face flux of
// the previous level, the correction zeroed, gradients and face depths rebuilt) and runs as a two-level
// step, so it ends bit for bit where a run started with the half step from the same state ends. The
// debug-mode velocity limit lies between the largest current of the half step and that of the full step.
TEST_F(test_flow_imp, a_recalculated_step_equals_a_step_started_with_the_half_step) {
  const std::string cards = "AVERAGE_LATITUDE 0.0\nDURATION_RUN 1.0 hrs\nDURATION_RAMP 0.0 hrs\nDEBUG_MODE ON\n"
                            "HYDRO_MAX_ITERATIONS 20\n";
  struct state {
    std::vector<float> u, v, p, h, eta, flux;
    std::vector<int> iwet;
    double time = 0.0;
    float dtime = 0.0f;
    int ntsch = 0;
  };
  const auto run = [&](double dt, double velmax) {
    test_write_cart(20, 3, 100.0, 100.0, [](int, int) { return 10.0; });
    char limit[64];
    std::snprintf(limit, sizeof limit, "VELOCITY_MAX %.9g m/s\n", velmax);
    test_setup(cards + "HYDRO_TIMESTEP " + std::to_string(dt) + " sec\n" + limit);
    test_start_level([](double x, double) { return 0.05 * std::cos(3.14159265 * x / 2000.0); });
    testing::internal::CaptureStdout();
    timing();
    flow_imp();
    const std::string out = testing::internal::GetCapturedStdout();
    state s;
    const flow_def_t& f = flow_def;
    for (int i = 1; i <= geo_def.ncellsD; ++i) {
      s.u.push_back(f.u(i));
      s.v.push_back(f.v(i));
      s.p.push_back(f.p(i));
      s.h.push_back(f.h(i));
      s.eta.push_back(f.eta(i));
      s.iwet.push_back(f.iwet(i));
      for (int k = 1; k <= geo_def.nmaxfaces; ++k) s.flux.push_back(f.flux(k, i));
    }
    s.time = zefrin_def.timesecd;
    s.dtime = zefrin_def.dtime;
    s.ntsch = f.ntsch;
    const bool reduced = out.find(" Time Step Reduced. Recalculating ...") != std::string::npos;
    return std::pair{s, reduced};
  };
  const auto umax = [](const state& s) {
    float m = 0.0f;
    for (int i = 0; i < geo_def.ncells; ++i) m = std::max(m, std::fabs(s.u[static_cast<std::size_t>(i)]));
    return static_cast<double>(m);
  };

  const auto [full, full_reduced] = run(20.0, 100.0);
  const auto [half, half_reduced] = run(10.0, 100.0);
  ASSERT_FALSE(full_reduced);
  ASSERT_FALSE(half_reduced);
  ASSERT_GT(umax(full), 1.6 * umax(half));  // the limit below parts them
  const double limit = 1.3 * umax(half);

  const auto [reference, reference_reduced] = run(10.0, limit);
  EXPECT_FALSE(reference_reduced);
  EXPECT_EQ(reference.u, half.u);
  const auto [repeat, reduced] = run(20.0, limit);
  EXPECT_TRUE(reduced);
  EXPECT_EQ(zefrin_def.ndtred, 1);
  EXPECT_EQ(repeat.time, 10.0);
  EXPECT_EQ(repeat.dtime, 10.0f);
  EXPECT_EQ(repeat.ntsch, 1);
  EXPECT_EQ(repeat.u, reference.u);
  EXPECT_EQ(repeat.v, reference.v);
  EXPECT_EQ(repeat.p, reference.p);
  EXPECT_EQ(repeat.h, reference.h);
  EXPECT_EQ(repeat.eta, reference.eta);
  EXPECT_EQ(repeat.iwet, reference.iwet);
  EXPECT_EQ(repeat.flux, reference.flux);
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

// A fault in every cell prints the first ten reports of the step whole and counts the rest in one line; the
// next step has its own ten.
TEST_F(test_flow_imp, check_momentum_prints_ten_reports_a_step_and_counts_the_rest) {
  test_write_cart(4, 3, 100.0, 100.0, [](int, int) { return 2.0; });
  test_setup("AVERAGE_LATITUDE 0.0\nHYDRO_TIMESTEP 20.0 sec\nDURATION_RUN 1.0 hrs\nDURATION_RAMP 0.0 hrs\n");
  test_start_level([](double, double) { return 0.0; });
  test_steps(1);
  const auto count = [](const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  for (int i = 1; i <= geo_def.ncells; ++i) flow_def.su(i) = std::numeric_limits<float>::quiet_NaN();
  ASSERT_EQ(geo_def.ncells, 12);
  for (int step = 0; step < 2; ++step) {
    test_take_log();
    testing::internal::CaptureStdout();
    check_momentum();
    check_momentum();  // a second iteration of the same step prints no more reports
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(solv_def.solstat, solstat_failed);
    const std::string l = test_take_log();
    EXPECT_EQ(count(l, "Source term su("), 10) << l;
    EXPECT_NE(l.find("Momentum check: 2 more reports of time step " + std::to_string(zefrin_def.ntime) +
                     " left out (at most 10 are printed a step)"),
              std::string::npos)
        << l;
    EXPECT_NE(l.find("Momentum check: 12 more reports of time step"), std::string::npos) << l;
    zefrin_def.ntime += 1;
  }
}

TEST_F(test_flow_imp, velocity_relaxation_outside_zero_to_one_stops_at_the_card) {
  for (const char* value : {"0.0", "1.5", "-0.2"}) {
    SCOPED_TRACE(value);
    test_write_cart(4, 3, 100.0, 100.0, [](int, int) { return 2.0; });
    EXPECT_THROW(test_setup(std::string("VELOCITY_RELAXATION ") + value + "\n"), run_stopped);
    const std::string text = log();
    EXPECT_NE(text.find("VELOCITY_RELAXATION\n  Value must be a relaxation factor above 0 and at most 1\n  Line "),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("  File: "), std::string::npos) << text;
    testing::internal::GetCapturedStdout();
  }
}

}  // namespace zefrin
