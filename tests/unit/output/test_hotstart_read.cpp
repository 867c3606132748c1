// Initial conditions read from ORVID files made here with the dataset writers, and the restart
// initialisation that completes them.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "main/zefrin_def.h"
#include "output/hotstart.h"
#include "output/hotstart_def.h"
#include "output/out_def.h"
#include "output/out_lib.h"
#include "output/test_out_fixture.h"
#include "utilities/run_stopped.h"

namespace zefrin {

class test_hot_read : public test_out {
 protected:
  void SetUp() override {
    test_out::SetUp();
    test_grid(3, 1);
    test_alloc();
    hot_default();
    hot_def.icfile = test_path("ic.h5");
    hot_def.coldstart = false;
    outgrp(grp_wse).file = test_path("case_wse.h5");
    n_ = geo_def.ncellsD;
    a_.allocate(n_);
    b_.allocate(n_);
  }
  void write(const char* name, float base, float time) {
    for (int i = 1; i <= n_; ++i) a_(i) = base + 0.1f * static_cast<float>(i);
    out_lib::writescalh5(hot_def.icfile, "Datasets/", name, a_, "m", time, 1);
  }
  int n_ = 0;
  array1<float> a_{"a"}, b_{"b"};
};

TEST_F(test_hot_read, water_level_alone) {
  write("Water_Level", 0.0f, 6.0f);
  hot_read();
  const flow_def_t& f = flow_def;
  for (int i = 1; i <= geo_def.ncells; ++i) {
    EXPECT_FLOAT_EQ(f.eta(i), 0.1f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(f.p(i), f.grav * f.eta(i));
    EXPECT_EQ(f.u(i), 0.0f);
  }
  EXPECT_TRUE(hot_def.icwse);
  EXPECT_FALSE(hot_def.icpres);
  EXPECT_EQ(hot_def.ictime, 6.0);
  EXPECT_EQ(hot_def.timelastout, -1.0f);
  const std::string log = test_take_log();
  EXPECT_NE(log.find("Read water level: Datasets/Water_Level"), std::string::npos) << log;
  // The message service drops trailing blanks.
  EXPECT_NE(log.find("WARNING: Unable to find current velocities\n    Use one of the following paths and names:\n"
                     "      \"Datasets\\Current_Velocity\"\n      \"Datasets\\u\"\n      \"Datasets\\v\"\n"
                     "   Setting current velocities to zero"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find(" Solution file is missing\n  Will create new solution file"), std::string::npos) << log;
}

TEST_F(test_hot_read, pressure_alone_then_the_clock_and_dry_cells) {
  // Cell 3 is left with a depth below the drying depth: bed at -1 m, pressure of a level at -0.99 m.
  for (int i = 1; i <= n_; ++i) a_(i) = flow_def.grav * (i == 3 ? -0.99f : 0.25f);
  out_lib::writescalh5(hot_def.icfile, "Datasets/", "Water_Pressure", a_, "m^2/s^2", 1.5f, 1);
  for (int i = 1; i <= n_; ++i) a_(i) = b_(i) = 0.5f;
  out_lib::writevech5(hot_def.icfile, "Datasets/", "Current_Velocity", a_, b_, "m/s", 1.5f, 1);
  // A solution file of the run that reaches 2 h: the continued run drops its step after the start and
  // writes it again.
  out_lib::writescalh5(outgrp(grp_wse).file, "Simulation/", "Water_Elevation", a_, "m", 2.0f, 1);
  // Flux1 .. Flux3 of four faces: not all of them, so the run set-up computes them all.
  for (const char* k : {"Flux1", "Flux2", "Flux3"}) write(k, 1.0f, 1.5f);
  zefrin_def.dtimed = 600.0;
  hot_read();
  EXPECT_TRUE(hot_def.icpres);
  EXPECT_FALSE(hot_def.icflux);
  EXPECT_FLOAT_EQ(flow_def.eta(1), 0.25f);
  EXPECT_EQ(hot_def.timelastout, 2.0f);
  const std::string log = test_take_log();
  EXPECT_NE(log.find("Read water pressure: Datasets/Water_Pressure\n   Water level calculated from water pressure"),
            std::string::npos)
      << log;

  hot_init();
  const flow_def_t& f = flow_def;
  EXPECT_EQ(zefrin_def.timesecd, 5400.0);
  EXPECT_EQ(zefrin_def.timehrs, 1.5f);
  EXPECT_EQ(f.iwet(1), 1);
  EXPECT_EQ(f.iwet(3), 0);
  EXPECT_EQ(f.eta(3), -999.0f);
  EXPECT_EQ(f.u(3), 0.0f);
  EXPECT_EQ(f.h(3), f.hmin);
  EXPECT_FLOAT_EQ(f.p(3), flow_def.grav * -0.99f);  // a pressure read is kept
  EXPECT_FLOAT_EQ(f.uv(1), std::sqrt(0.5f));
  EXPECT_EQ(f.u1(1), 0.5f);
  const std::string init = test_take_log();
  EXPECT_NE(init.find("   Hot Start Time:        1.500 hours\n   Last Output Time:      1.500 hours"),
            std::string::npos)
      << init;
}

TEST_F(test_hot_read, a_file_that_is_not_orvid_stops) {
  std::ofstream(hot_def.icfile) << "not an ORVID file";
  EXPECT_THROW(hot_read(), run_stopped);
  hot_def.icfile = test_path("missing.h5");
  EXPECT_THROW(hot_read(), run_stopped);
  const std::string log = test_take_log();
  EXPECT_NE(log.find("ERROR: Could not open initial condition file:\n" + test_path("ic.h5")), std::string::npos)
      << log;
  EXPECT_NE(log.find("ERROR: Unable to find Initial Condition File:\n" + test_path("missing.h5")), std::string::npos)
      << log;
}

}  // namespace zefrin
