// Constant waves through run set-up: the cards and their defaults, the fields of the wave start-up on a
// grid at rest, and the precedence over inline waves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flow_step/test_flow_imp_fixture.h"
#include "steering/steering.h"
#include "steering/steering_def.h"
#include "steering/wave_flowgrid_def.h"
#include "test_close.h"
#include "test_grid.h"

namespace zefrin {

namespace {

class test_wave_const : public test_flow_imp {
 protected:
  // ni x 1 cells of 20 m, column i at depth(i), on a grid turned by angle degrees (0: unrotated), then run
  // set-up with the cards.
  void test_case(const std::string& cards, const std::function<double(int)>& depth, int ni = 3, float angle = 0.0f) {
    test_grid_options o;
    o.ni = ni;
    o.nj = 1;
    o.dx = o.dy = 20.0f;
    o.angle = 360.0f - angle;  // the file gives 360 minus the grid's angle
    o.depth = [&](int i, int) { return depth(i); };
    zefrin::test_write_cart(dir_ / "case.cart", o);
    test_setup("HYDRO_TIMESTEP 20.0 sec\nDURATION_RUN 1.0 hrs\n" + cards);
  }
};

double test_ten(int) { return 10.0; }

}  // namespace

TEST_F(test_wave_const, cards_switch_constant_waves_on_with_the_defaults_of_the_others) {
  struct row {
    const char* cards;
    bool on;
    float hgt, per, dir;
  };
  for (const row& c : {row{"", false, 0.08f, 1.5f, 0.0f},
                       row{"PEAK_WAVE_PERIOD_CONSTANT 8.0\n", true, 0.08f, 8.0f, 0.0f},
                       row{"CONSTANT_WAVE_HEIGHT 1.2\nWAVE_PERIOD_CONSTANT 6 s\n", true, 1.2f, 6.0f, 0.0f},
                       row{"MEAN_WAVE_DIRECTION_CONSTANT 0.5 rad\n", true, 0.08f, 1.5f, 28.64789f},
                       row{"SIGNIFICANT_WAVE_HEIGHT_CONSTANT 60 cm\nWAVE_DIRECTION_CONSTANT 45\n", true, 0.6f, 1.5f,
                           45.0f}}) {
    SCOPED_TRACE(c.cards);
    test_reset_keeping_log();
    test_case(c.cards, test_ten);
    const steering_def_t& s = steering_def;
    EXPECT_EQ(s.wavconst, c.on);
    EXPECT_FLOAT_EQ(s.Whgt_const, c.hgt);
    EXPECT_FLOAT_EQ(s.Wper_const, c.per);
    EXPECT_NEAR(s.Wdir_const, c.dir, 1e-4);
    EXPECT_FALSE(zefrin_def.waveflag);
    const wave_flowgrid_def_t& w = wave_flowgrid_def;
    if (!c.on) {
      EXPECT_EQ(zefrin_def.noptset, 2);
      EXPECT_FALSE(w.Whgt.allocated());
      continue;
    }
    EXPECT_EQ(zefrin_def.noptset, 5);
    const float a = c.dir * 0.017453292f;
    for (int i = 1; i <= geo_def.ncellsD; ++i) {
      EXPECT_EQ(w.Whgt(i), s.Whgt_const);
      EXPECT_EQ(w.Wper(i), s.Wper_const);
      EXPECT_NEAR(w.wunitx(i), std::cos(a), 1e-6);
      EXPECT_NEAR(w.wunity(i), std::sin(a), 1e-6);
      EXPECT_NEAR(w.waveangle(i), a, 1e-6);
      EXPECT_EQ(w.wavestrx(i), 0.0f);
      EXPECT_EQ(w.wavestry(i), 0.0f);
      EXPECT_EQ(w.wavediss(i), 0.0f);
      EXPECT_EQ(w.Eroller(i), 0.0f);
    }
    // The fields no constant wave fills exist all the same, zero, for whatever reads them.
    for (const array1<float>* f : {&w.wavebrk, &w.Whgt1, &w.Whgt2, &w.wavestrx2, &w.wavediss1, &w.ucurfl})
      EXPECT_EQ(f->size(), geo_def.ncellsD);
    EXPECT_EQ(w.wavebrk(1), 0.0f);
  }
}

// Linear dispersion sigma^2 = g k tanh(k h) at 8 s: the wavelengths 34.69, 53.08 and 70.90 m at 2, 5 and
// 10 m; at 10 m the bottom orbital velocity of a 1 m wave is pi H / (T sinh(k h)) = 0.390 m/s.
TEST_F(test_wave_const, wavelength_and_orbital_velocity_follow_linear_theory_at_each_depth) {
  test_case("CONSTANT_WAVE_HEIGHT 1.0\nCONSTANT_WAVE_PERIOD 8.0\n", [](int i) { return i == 1 ? 2.0 : i == 2 ? 5.0 : 10.0; });
  const wave_flowgrid_def_t& w = wave_flowgrid_def;
  ASSERT_EQ(geo_def.ncells, 3);
  const double expect[] = {34.69, 53.08, 70.90};
  for (int i = 1; i <= 3; ++i) {
    const double h = -static_cast<double>(geo_def.zb(i));
    EXPECT_TRUE(test_close(w.Wlen(i), expect[i - 1], 0.0, 0.005)) << "depth " << h << ": " << w.Wlen(i);
    const double k = 2.0 * M_PI / w.Wlen(i);
    EXPECT_TRUE(test_close(w.Worb(i), M_PI * std::min(1.0, 0.78 * h) / (8.0 * std::sinh(k * h)), 1e-5)) << w.Worb(i);
    EXPECT_GT(w.Worbrep(i), 0.0f);
  }
  EXPECT_TRUE(test_close(w.Worb(3), 0.390, 0.0, 0.0005)) << w.Worb(3);
}

TEST_F(test_wave_const, height_zero_gives_ten_metre_waves_without_orbital_velocity) {
  test_case("CONSTANT_WAVE_HEIGHT 0.0\nCONSTANT_WAVE_PERIOD 8.0\n", test_ten);
  const wave_flowgrid_def_t& w = wave_flowgrid_def;
  for (int i = 1; i <= geo_def.ncells; ++i) {
    EXPECT_EQ(w.Whgt(i), 0.0f);
    EXPECT_EQ(w.Wlen(i), 10.0f);
    EXPECT_EQ(w.Worb(i), 0.0f);
    EXPECT_EQ(w.Worbrep(i), 0.0f);
  }
}

// Directions are given in degrees of the projection; on a grid turned 30 degrees a wave from 90 degrees
// runs at 60 degrees to the grid's x axis, and the current along that direction shortens the wave.
TEST_F(test_wave_const, a_turned_grid_takes_its_angle_off_the_direction) {
  test_case("CONSTANT_WAVE_HEIGHT 1.0\nCONSTANT_WAVE_PERIOD 8.0\nCONSTANT_WAVE_DIRECTION 90.0\n", test_ten, 3, 30.0f);
  ASSERT_FLOAT_EQ(geo_def.gridangle, 30.0f);
  wave_flowgrid_def_t& w = wave_flowgrid_def;
  const float a = 60.0f * 0.017453292f;
  EXPECT_NEAR(w.wunitx(1), std::cos(a), 1e-6);
  EXPECT_NEAR(w.wunity(1), std::sin(a), 1e-6);
  EXPECT_NEAR(w.waveangle(1), a, 1e-6);
  // A following current of 0.5 m/s along the waves' own direction, and the same current across them.
  const float still = w.Wlen(1);
  flow_def.u(1) = 0.5f * std::cos(a);
  flow_def.v(1) = 0.5f * std::sin(a);
  flow_def.u(2) = 0.5f * std::cos(a + 1.5707964f);
  flow_def.v(2) = 0.5f * std::sin(a + 1.5707964f);
  wave_const_update();
  EXPECT_GT(w.Wlen(1), still * 1.03f);
  EXPECT_NEAR(w.Wlen(2), still, 1e-3f);
}

// Constant waves win over a wave simulation file: no wave run (the file does not even exist), the wave
// flag off so that the steering cycle never runs, and a warning naming what is ignored.
TEST_F(test_wave_const, constant_waves_win_over_a_wave_simulation_file_with_a_warning) {
  test_case("WAVE_SIM_FILE \"absent.sim\"\nSTEERING_INTERVAL 1.0\nCONSTANT_WAVE_HEIGHT 0.5\n", test_ten);
  EXPECT_EQ(zefrin_def.noptset, 5);
  EXPECT_FALSE(zefrin_def.waveflag);
  EXPECT_EQ(wave_flowgrid_def.Whgt(1), 0.5f);
  EXPECT_NE(log().find("WARNING: Constant waves are used; ignored:\n  WAVE_SIM_FILE absent.sim and the steering interval\n"),
            std::string::npos)
      << log();
  test_steps(2);
  EXPECT_EQ(wave_flowgrid_def.Whgt(1), 0.5f);  // no cycle, no ramp
  EXPECT_EQ(steering_def.nsteer, 0);
}

TEST_F(test_wave_const, wave_datasets_are_ignored_with_the_cards_named) {
  test_case("WAVE_HEIGHT_DATASET w.h5 Hs\nWAVE_DISS_DATASET w.h5 D\nCONSTANT_WAVE_PERIOD 5.0\n", test_ten);
  EXPECT_EQ(zefrin_def.noptset, 5);
  EXPECT_FALSE(zefrin_def.waveflag);
  EXPECT_NE(log().find("WARNING: Constant waves are used; ignored:\n  WAVE_HEIGHT_DATASET, WAVE_DISS_DATASET\n"),
            std::string::npos)
      << log();
}

// The summary exists for whoever wants it; set-up does not print it.
TEST_F(test_wave_const, summary_block) {
  test_case("CONSTANT_WAVE_HEIGHT 1.25\nCONSTANT_WAVE_PERIOD 8.0\nCONSTANT_WAVE_DIRECTION 270.0\n", test_ten);
  EXPECT_EQ(log().find("Constant Waves:"), std::string::npos);
  std::filesystem::remove(diag_def.dgfile);
  testing::internal::CaptureStdout();
  wave_print();
  const std::string console = testing::internal::GetCapturedStdout();
  const std::string block =
      "\nConstant Waves:\n"
      "  Significant wave height:       1.25 m\n"
      "  Peak wave period:              8.00 s\n"
      "  Mean wave direction:         270.00 deg\n";
  EXPECT_EQ(console, block);
  EXPECT_EQ(log(), block);
  steering_def.wavconst = false;
  testing::internal::CaptureStdout();
  wave_print();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace zefrin
