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
