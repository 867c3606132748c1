// The time loop's step control, driven by a scripted solution status in place of the flow step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "salinity/sal_def.h"
#include "sediment/sed_def.h"
#include "temperature/heat_def.h"
#include "solvers/solv_def.h"
#include "utilities/run_stopped.h"
#include "stacking/zefrin_flow.h"
#include "utilities/test_diag_fixture.h"
#include "test_fixture.h"

using namespace zefrin;

namespace {

class timing_test : public test_diag_fixture {
 protected:
  void start(double dt0) {
    zefrin_def.dtime0 = zefrin_def.dtimed = dt0;
    zefrin_def.dtime = zefrin_def.dtime1 = static_cast<float>(dt0);
    zefrin_def.tdursec = 1.0e7f;
  }
  // One step as the loop makes it: timing at the start, the step's own status, the copy at the end.
  void step(int status, float residual = 1.0f) {
    timing();
    solv_def.solstat = status;
    solv_def.rnorm(1) = residual;
    flow_update();
  }
  static int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
  }
};

}  // namespace

TEST_F(timing_test, slow_convergence_halves_the_step_four_times_at_most) {
  start(600.0);
  const double expected[] = {600.0, 300.0, 150.0, 75.0, 37.5, 37.5, 37.5};
  double t = 0.0;
  for (double dt : expected) {
    step(solstat_slow);
    t += dt;
    EXPECT_EQ(zefrin_def.dtimed, dt);
    EXPECT_EQ(zefrin_def.timesecd, t);
  }
  EXPECT_EQ(zefrin_def.ndtred, 4);
  // Still slow at the shortest step: said once, with the residual and the target it missed.
  const std::string text = log();
  EXPECT_EQ(count(text, "WARNING: Residual target not met at the shortest time step"), 1) << text;
  EXPECT_NE(text.find("WARNING: Residual target not met at the shortest time step: the step stays at 37.5 s (600 s "
                      "halved 4 times)\n  Pressure residual reached: 1, target 0.0001\n  Card: PRESSURE_TARGET_RESIDUAL"),
            std::string::npos)
      << text;
}

TEST_F(timing_test, the_step_doubles_back_only_on_the_grid_of_the_longer_step) {
  start(7200.0);
  zefrin_def.ndtred = 2;
  zefrin_def.dtimed = 1800.0;
  zefrin_def.dtime = zefrin_def.dtime1 = 1800.0f;
  zefrin_def.ndtsteps = 5;
  const float tiny = flow_def.prtarget / 1000.0f;
  solv_def.rnorm(1) = tiny;
  zefrin_def.timesecd = 1800.0;  // 1800 + 3600 is off the 3600 s grid: no change
  timing();
  EXPECT_EQ(zefrin_def.dtimed, 1800.0);
  EXPECT_EQ(zefrin_def.timesecd, 3600.0);
  flow_update();
  timing();  // starts at 3600 s: on the grid
  EXPECT_EQ(zefrin_def.dtimed, 3600.0);
  EXPECT_EQ(zefrin_def.ndtred, 1);
  EXPECT_EQ(zefrin_def.ndtsteps, 1);
  EXPECT_EQ(zefrin_def.timesecd, 7200.0);
}

TEST_F(timing_test, recovery_needs_a_small_residual_and_settled_steps) {
  struct row {
    int ndtsteps;
    float residual_fraction;  // of prtarget
    bool doubles;
  };
  const row rows[] = {{1, 1e-3f, false}, {2, 1e-3f, true}, {2, 0.05f, false}, {4, 0.05f, true}, {4, 0.5f, false}};
  for (const row& r : rows) {
    SCOPED_TRACE(std::to_string(r.ndtsteps) + " steps, residual " + std::to_string(r.residual_fraction));
    reset_all_blocks();
    start(600.0);
    zefrin_def.ndtred = 1;
    zefrin_def.dtimed = 300.0;
    zefrin_def.ndtsteps = r.ndtsteps;
    zefrin_def.timesecd = 600.0;
    solv_def.rnorm(1) = r.residual_fraction * flow_def.prtarget;
    timing();
    EXPECT_EQ(zefrin_def.dtimed, r.doubles ? 600.0 : 300.0);
  }
}

TEST_F(timing_test, progress_reports_at_step_11_and_every_nscreen_steps) {
  start(60.0);
  zefrin_def.telapse = 1.0f;
  zefrin_def.nscreen = 20;
  for (int k = 0; k < 60; ++k) step(solstat_ok);
  const std::string text = log();
  EXPECT_EQ(count(text, " Elapsed Simulation Time:  "), 4);  // steps 11, 20, 40 and 60
  EXPECT_NE(text.find(" Elapsed Simulation Time:  10 min,   0.000 s\n"), std::string::npos) << text;
  EXPECT_EQ(count(text, "Computational Speed:      "), 4);
  test_reset_keeping_log();
  test_write(dir_ / "ZEFRIN_DIAG.txt", "");
  diag_def.dgfile = (dir_ / "ZEFRIN_DIAG.txt").string();
  start(60.0);
  zefrin_def.telapse = 0.0f;
  for (int k = 0; k < 40; ++k) step(solstat_ok);
  EXPECT_EQ(count(log(), "Elapsed Simulation Time"), 0);
}

TEST_F(timing_test, a_step_after_a_change_of_length_is_two_level) {
  start(600.0);
  flow_def.wtsch = 0.5f;
  step(solstat_ok);
  EXPECT_EQ(flow_def.ntsch, 1);  // first step
  step(solstat_slow);
  EXPECT_EQ(flow_def.ntsch, 2);
  step(solstat_ok);  // this step was halved
  EXPECT_EQ(flow_def.ntsch, 1);
  step(solstat_ok);
  EXPECT_EQ(flow_def.ntsch, 2);
  flow_def.wtsch = 0.0f;
  step(solstat_ok);
  EXPECT_EQ(flow_def.ntsch, 1);
}

TEST_F(timing_test, ramp_follows_the_cosine_and_no_ramp_is_full_forcing) {
  start(1800.0);
  zefrin_def.rampdur = 2.0f;
  step(solstat_ok);  // 0.5 h of 2 h
  EXPECT_NEAR(zefrin_def.ramp, 0.5f - 0.5f * std::cos(3.14159265f * 0.25f), 1e-6f);
  for (int k = 0; k < 4; ++k) step(solstat_ok);
  EXPECT_EQ(zefrin_def.ramp, 1.0f);
  zefrin_def.rampdur = 0.0f;
  step(solstat_ok);
  EXPECT_EQ(zefrin_def.ramp, 1.0f);
}

// The loop's end test on the clock the steps build: the run ends on its duration, not one step past it, and a
// duration that is no multiple of the step takes the step that reaches past it.
TEST_F(timing_test, the_run_ends_at_its_duration) {
  struct row {
    double dt, duration;
    int steps;
    double end;
  };
  for (const row r : {row{4.0, 1000.0, 250, 1000.0}, row{0.1, 1.0, 10, 1.0}, row{600.0, 172800.0, 288, 172800.0},
                      row{7.0, 1000.0, 143, 1001.0}}) {
    SCOPED_TRACE(r.dt);
    zefrin_def.ntime = 0;
    zefrin_def.timesecd = 0.0;
    start(r.dt);
    zefrin_def.tdursec = r.duration;
    int n = 0;
    while (run_continues(zefrin_def.timesecd, zefrin_def.tdursec, zefrin_def.dtimed) && n < 1000000) {
      step(solstat_ok);
      ++n;
    }
    EXPECT_EQ(n, r.steps);
    EXPECT_NEAR(zefrin_def.timesecd, r.end, 1.0e-9 * r.end);
  }
  EXPECT_FALSE(run_continues(1000.0, 1000.0, 4.0));
  EXPECT_TRUE(run_continues(996.0, 1000.0, 4.0));
}

// After the last step a level, current, salinity, temperature, concentration or bed that is not a number
// stops the run naming the field and the cell; dry cells (level -999, no current) and finite values pass.
TEST_F(timing_test, the_run_does_not_end_as_a_success_over_values_that_are_not_numbers) {
  geo_def.ncells = 4;
  geo_def.active2full.deallocate();
  const std::vector<array1<float>*> fields = {&flow_def.eta, &flow_def.u,  &flow_def.v, &sal_def.sal,
                                              &heat_def.heat, &sed_def.Ct, &geo_def.zb};
  for (auto* a : fields) {
    a->allocate(6);
    a->fill(0.0f);
  }
  sed_def.Ctk.allocate(6, 2);
  flow_def.eta(2) = -999.0f;
  flow_def.eta(5) = std::nanf("");  // a ghost cell: not a result of the run
  EXPECT_NO_THROW(check_final_state());
  struct row {
    array1<float>* field;
    int cell;
    float value;
    const char* expected;
  };
  for (const row r : {row{&flow_def.eta, 3, std::nanf(""), "ERROR: Water level is not a finite number at the end of the run\n  Cell: 3\n  Value: nan\n"},
                      row{&flow_def.u, 4, INFINITY, "ERROR: Current velocity u is not a finite number at the end of the run\n  Cell: 4\n  Value: inf\n"},
                      row{&flow_def.v, 1, -INFINITY, "ERROR: Current velocity v is not a finite number at the end of the run\n  Cell: 1\n  Value: -inf\n"},
                      row{&sal_def.sal, 2, std::nanf(""), "ERROR: Salinity is not a finite number at the end of the run\n  Cell: 2\n"},
                      row{&heat_def.heat, 1, INFINITY, "ERROR: Water temperature is not a finite number at the end of the run\n  Cell: 1\n"},
                      row{&sed_def.Ct, 4, std::nanf(""), "ERROR: Sediment concentration is not a finite number at the end of the run\n  Cell: 4\n"},
                      row{&geo_def.zb, 3, -INFINITY, "ERROR: Bed elevation is not a finite number at the end of the run\n  Cell: 3\n"}}) {
    const float kept = (*r.field)(r.cell);
    (*r.field)(r.cell) = r.value;
    EXPECT_THROW(check_final_state(), run_stopped);
    EXPECT_NE(test_take_log().find(r.expected), std::string::npos) << r.expected;
    (*r.field)(r.cell) = kept;
  }
  sed_def.Ctk(3, 2) = std::nanf("");
  EXPECT_THROW(check_final_state(), run_stopped);
  EXPECT_NE(test_take_log().find("ERROR: Sediment concentration of size class 2 is not a finite number at the end of the run\n  Cell: 3\n"),
            std::string::npos);
  geo_def.ncells = 0;
  for (auto* a : fields) a->deallocate();
  sed_def.Ctk.deallocate();
}
