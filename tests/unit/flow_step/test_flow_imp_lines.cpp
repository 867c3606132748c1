// The console and log lines of a step, character for character.
#include <gtest/gtest.h>

#include <string>

#include "flow_step/test_flow_imp_fixture.h"
#include "solvers/solv_def.h"

namespace zefrin {

// One step of a small basin at rest with the water balance on: the header, the residual lines (console
// only, the final one also in the log), the extremes line and the balance block.
TEST_F(test_flow_imp, a_step_writes_its_header_residuals_extremes_and_balance) {
  test_write_cart(4, 3, 10.0, 10.0, [](int, int) { return 2.0; });
  test_setup("AVERAGE_LATITUDE 0.0\nHYDRO_TIMESTEP 600.0 sec\nDURATION_RUN 1.0 hrs\nWATER_BALANCE ON\n");
  test_start_level([](double, double) { return 0.0; });
  const std::size_t logstart = log().size();
  testing::internal::CaptureStdout();
  timing();
  flow_imp();
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string balance =
      "  WSE(     1)=   0.0000, U(     1)=  0.000, V(     1)=  0.000\n"
      "\n"
      "              Storage, Net Efflux, Evaporation, Precipitation, Balance\n"
      " Current     0.000E+00   0.000E+00   0.000E+00     0.000E+00   0.000E+00\n"
      " Cumulative  0.000E+00   0.000E+00   0.000E+00     0.000E+00   0.000E+00\n"
      " Cumulative  0.000E+00   0.000E+00   0.000E+00     0.000E+00   0.000E+00\n"
      " Current Water Percent Mass Error:  0.000E+00\n"
      " Cumulative Water Percent Mass Error:  0.000E+00\n";
  const std::string header =
      "\n"
      "ntime=       1,  dt= 600.000, time= 6.00000E+02, Active Cells=12\n"
      " Flow: iter    p_res          U_res          V_res\n";
  // At rest every norm is 0: the line numbered 1 at iteration 2, then convergence at iteration 6.
  const std::string residuals = "        1     0.0000E+00     0.0000E+00     0.0000E+00\n"
                                "        6     0.0000E+00     0.0000E+00     0.0000E+00\n";
  EXPECT_EQ(out, header + residuals + balance);
  EXPECT_EQ(log().substr(logstart), header + "        6     0.0000E+00     0.0000E+00     0.0000E+00\n" + balance);
  EXPECT_EQ(flow_def.iter, 6);
  EXPECT_EQ(solv_def.solstat, solstat_converged);
}

}  // namespace zefrin

namespace zefrin {

// What the balance's two percentages are percentages of: the step's error of the step's gross exchange,
// the cumulative error of the largest cumulative storage change so far, each at least a ten-millionth of the
// water volume. The levels are set by hand around the balance, so the storage of each step is known: a
// basin of 12 cells of 100 m^2, 2 m deep (2400 m^3), closed (no face flux).
TEST_F(test_flow_imp, the_balance_percentages_and_what_they_divide_by) {
  test_write_cart(4, 3, 10.0, 10.0, [](int, int) { return 2.0; });
  test_setup("AVERAGE_LATITUDE 0.0\nHYDRO_TIMESTEP 600.0 sec\nDURATION_RUN 1.0 hrs\nWATER_BALANCE ON\n");
  test_start_level([](double, double) { return 0.0; });
  flow_def_t& f = flow_def;
  f.flux.fill(0.0f);
  // A step from the levels held to the levels now: the storage change is sum(now - was) A.
  auto step = [&](double was, double now, double one_cell = 0.0) {
    for (int i = 1; i <= geo_def.ncells; ++i) {
      f.phold(i) = f.grav * static_cast<float>(was);
      f.p(i) = f.grav * static_cast<float>(now + (i == 1 ? one_cell : 0.0));
    }
    test_take_log();
    testing::internal::CaptureStdout();
    flow_balance();
    testing::internal::GetCapturedStdout();
    const std::string log = test_take_log();
    const std::size_t cur = log.find(" Current Water Percent Mass Error:");
    return cur == std::string::npos ? log : log.substr(cur);
  };
  // +12 m^3: both errors are the whole storage change, 100 %.
  EXPECT_EQ(step(0.0, 0.01), " Current Water Percent Mass Error:  1.000E+02\n"
                             " Cumulative Water Percent Mass Error:  1.000E+02\n");
  // -6 m^3: the cumulative 6 m^3 of the largest cumulative change so far, 12 m^3: 50 %.
  EXPECT_EQ(step(0.01, 0.005), " Current Water Percent Mass Error: -1.000E+02\n"
                               " Cumulative Water Percent Mass Error:  5.000E+01\n");
  // 1e-4 m^3 in one cell, below a ten-millionth of the 2400 m^3 (2.4e-4 m^3): the step's error is counted
  // against that floor, 41.7 %, however small the step's own exchange.
  f.volstor = 0.0f;
  f.volstormax = 0.0f;
  EXPECT_EQ(step(0.0, 0.0, 1.0e-6), " Current Water Percent Mass Error:  4.167E+01\n"
                                   " Cumulative Water Percent Mass Error:  4.167E+01\n");
}

}  // namespace zefrin
