// Statistics accumulation on a two-cell grid, read back from the statistics file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "derivatives/derivatives.h"
#include "interpolation/dataset_readers.h"
#include "interpolation/interpolation.h"
#include "main/zefrin_def.h"
#include "output/stat.h"
#include "output/stat_def.h"
#include "output/test_h5_read.h"
#include "output/test_out_fixture.h"
#include "salinity/sal_def.h"
#include "sediment/sed_def.h"
#include "steering/wave_flowgrid_def.h"

namespace zefrin {

class test_stat : public test_out {
 protected:
  void SetUp() override {
    test_out::SetUp();
    test_grid(2, 1);
    test_walls();
    test_alloc();
    interp_init();
    der_default();
    der_init();
    zefrin_def.dtime0 = zefrin_def.dtimed = 10.0;
    zefrin_def.dtime = 10.0f;
    stat_default();
    stat_def.statfile = test_path("case_stat.h5");
    for (int i = 1; i <= geo_def.ncellsD; ++i) flow_def.h(i) = 1.0f;
  }
  static void step(double t) {
    zefrin_def.timesecd = t;
    zefrin_def.timesec = static_cast<float>(t);
    zefrin_def.timehrs = zefrin_def.timesec / 3600.0f;
    stat_update();
  }
  static float read(const std::string& name, int cell) {
    array1<float> v("stat.read");
    v.allocate(geo_def.ncellsD);
    int nt = 0, status = 0;
    double reftime = 0.0;
    float t = 0.0f;
    in_lib::readscallasth5(stat_def.statfile, "Simulation/" + name, nt, v, reftime, t, status);
    EXPECT_GE(status, 0) << name;
    return v(cell);
  }
};

// Cell 1 wet in three of four updates; cell 2 always flowing west.
TEST_F(test_stat, hydroperiod_and_signed_froude_maximum) {
  stat_def.flow_stat = true;
  stat_def.flow_stat_time = {10.0f, 50.0f, 10.0f};  // a period of 40 s from 10 s: updates at 20 .. 50 s
  stat_init();
  flow_def_t& f = flow_def;
  const float levels[4] = {0.1f, 0.3f, 0.2f, 0.9f};
  for (int n = 0; n < 4; ++n) {
    f.iwet(1) = n == 3 ? 0 : 1;
    f.eta(1) = levels[n];
    f.u(2) = -0.5f - 0.1f * static_cast<float>(n);
    f.uv(2) = std::fabs(f.u(2));
    step(20.0 + 10.0 * n);
  }
  // One period, ended by the 50 s update: the wet levels summed and divided by all four updates.
  EXPECT_FLOAT_EQ(read("Hydroperiod", 1), 0.75f);
  EXPECT_FLOAT_EQ(read("Water_Elevation_Avg", 1), (0.1f + 0.3f + 0.2f) * 0.25f);
  EXPECT_FLOAT_EQ(read("Water_Elevation_Max", 1), 0.3f);
  EXPECT_EQ(read("Froude_Max_X", 2), 0.0f);
  EXPECT_FLOAT_EQ(read("Current_Velocity_Max_Mag", 2), 0.8f);
}

// The mean wave height is the length of the averaged direction-weighted vector.
TEST_F(test_stat, mean_wave_height) {
  wave_flowgrid_def_t& w = wave_flowgrid_def;
  for (array1<float>* a : {&w.Whgt, &w.Wper, &w.Wlen, &w.wavediss, &w.wunitx, &w.wunity}) {
    a->allocate(geo_def.ncellsD);
    a->fill(0.0f);
  }
  zefrin_def.noptset = optset_inline_waves;
  stat_def.wave_stat = true;
  stat_def.wave_stat_time = {0.0f, 20.0f, 10.0f};
  stat_init();
  w.Whgt(1) = 1.0f;
  w.Wper(1) = 8.0f;
  w.wunitx(1) = 1.0f;
  step(10.0);
  w.wunitx(1) = 0.0f;
  w.wunity(1) = 1.0f;
  w.Wper(1) = 10.0f;
  step(20.0);
  EXPECT_FLOAT_EQ(read("Wave_Height_Mean", 1), std::sqrt(0.5f));
  EXPECT_FLOAT_EQ(read("Wave_Period_Mean", 1), 9.0f);
  EXPECT_FLOAT_EQ(read("Wave_Height_Max", 1), 1.0f);
}

// The period-end writers on their own: each group's message and datasets, the accumulators as they stand,
// one step each, and nothing reset.
TEST_F(test_stat, group_writers_on_their_own) {
  wave_flowgrid_def_t& w = wave_flowgrid_def;
  for (array1<float>* a : {&w.Whgt, &w.Wper, &w.Wlen, &w.wavediss, &w.wunitx, &w.wunity}) a->allocate(geo_def.ncellsD);
  zefrin_def.noptset = optset_inline_waves;
  sed_def.sedtrans = true;
  sal_def.calcsal = true;
  stat_def_t& st = stat_def;
  st.flow_stat = st.sed_stat = st.sal_stat = st.wave_stat = true;
  st.flow_stat_time = st.sed_stat_time = st.sal_stat_time = st.wave_stat_time = {0.0f, 3600.0f, 60.0f};
  stat_init();
  st.wse_max(1) = 0.42f;
  st.qs_net_x(2) = -0.03f;
  st.sal_min(1) = 12.5f;
  st.whgt_max(2) = 1.75f;
  zefrin_def.timehrs = 2.5f;
  test_take_log();
  stat_write_flow();
  stat_write_sed();
  stat_write_sal();
  stat_write_wave();
  const std::string log = test_take_log();
  for (const char* g : {"Flow", "Sediment", "Salinity", "Wave"})
    EXPECT_NE(log.find(std::string("Writing ") + g + " Statistics at:    2.50 hrs"), std::string::npos) << g;
  EXPECT_FLOAT_EQ(read("Water_Elevation_Max", 1), 0.42f);
  EXPECT_FLOAT_EQ(read("Water_Elevation_Min", 1), 1.0e20f);
  EXPECT_EQ(read("Ones", 2), 1.0f);
  EXPECT_FLOAT_EQ(read("Salinity_Min", 1), 12.5f);
  EXPECT_FLOAT_EQ(read("Wave_Height_Max", 2), 1.75f);
  const test_dataset net = test_read_h5(stat_def.statfile, "Simulation/Sed_Transp_Net", 1, 2);
  ASSERT_EQ(net.nsteps, 1);
  EXPECT_EQ(net.times[0], 2.5);
  EXPECT_FLOAT_EQ(net.values[2], -0.03f);  // cell 2, x
  EXPECT_FLOAT_EQ(st.wse_max(1), 0.42f);   // nothing reset
}

}  // namespace zefrin
