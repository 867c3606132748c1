// The wind field of a pass: each record turned into the local frame of every origin corner (positions and
// vectors by the corner table written out here), the pass wind from the field, the records taken in turn
// and started over, the cycles already done passed over, wind alone drying the first column, and a
// damaged record stopping the run with its file and line.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "main/zefrin_def.h"
#include "steering/steering_def.h"
#include "test_wave_fixture.h"
#include "utilities/math_const.h"
#include "utilities/run_stopped.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

using namespace zefrin;

namespace {

constexpr int nx = 3, ny = 2;

// Grid cell (i, j) blows (10 i + j + 100 r, -(10 i + j)) in record r (1 or 2).
std::string record(int r) {
  std::string s = std::to_string(r) + " index line\n";
  for (int j = ny; j >= 1; --j) {
    for (int i = 1; i <= nx; ++i) {
      const int u = 10 * i + j + 100 * r, v = -(10 * i + j);
      s += " " + std::to_string(u) + " " + std::to_string(v);
    }
    s += "\n";
  }
  return s;
}

class wave_wind : public test_wave_fixture {
 protected:
  // A 3 x 2 grid of 5 m water in the local frame of corner imod, with the wind file open past its header.
  void start(int imod, const std::string& text, float hs) {
    wave_def = wave_def_t{};
    zefrin_def.noptset = optset_wave_only;
    wave_def_t& w = wave_def;
    wave_lib::allocate_grid(nx, ny);
    w.imod = imod;
    if (imod % 2 == 1) {
      std::swap(w.NI, w.NJ);
      w.turned = true;
    }
    w.dtot.fill(5.0f);
    w.hs_in = hs;
    w.windfile_on = 1;
    w.wind_in = card_file::from_text("wind.dat", text);
    float a = 0.0f, b = 0.0f;
    ASSERT_EQ(list_read(w.wind_in, a, b), io_ok);
  }
  // Passes the record index that the console reports.
  static std::string pass() {
    testing::internal::CaptureStdout();
    wave_lib::current_fields();
    return testing::internal::GetCapturedStdout();
  }
};

}  // namespace

TEST_F(wave_wind, each_corner_turns_the_field_into_its_local_frame) {
  for (int imod = 0; imod <= 3; ++imod) {
    start(imod, "3 2\n" + record(1), 1.0f);
    const std::string out = pass();
    EXPECT_NE(out.find("Wind Index =           1"), std::string::npos) << out;
    const wave_def_t& w = wave_def;
    for (int j = 1; j <= ny; ++j) {
      for (int i = 1; i <= nx; ++i) {
        const float u = static_cast<float>(10 * i + j + 100), v = -static_cast<float>(10 * i + j);
        const int il[4] = {i, j, nx + 1 - i, ny + 1 - j};
        const int jl[4] = {j, nx + 1 - i, ny + 1 - j, i};
        const float ul[4] = {u, v, -u, -v}, vl[4] = {v, -u, -v, u};
        EXPECT_EQ(w.wx_loc(il[imod], jl[imod]), ul[imod]) << imod << ": " << i << " " << j;
        EXPECT_EQ(w.wy_loc(il[imod], jl[imod]), vl[imod]) << imod << ": " << i << " " << j;
      }
    }
    // Half the mean speed; the strongest cell is (3, 2) with (132, -32).
    float sum = 0.0f;
    for (int j = 1; j <= ny; ++j)
      for (int i = 1; i <= nx; ++i) sum += std::hypot(static_cast<float>(10 * i + j + 100), static_cast<float>(10 * i + j));
    EXPECT_NEAR(w.wind_speed, sum / 12.0f, 1.0e-4f) << imod;
    const float dir = std::atan2(-32.0f, 132.0f) / deg2rad_f - 90.0f * static_cast<float>(imod);
    EXPECT_NEAR(std::remainder(w.wind_dir - dir, 360.0f), 0.0f, 1.0e-3f) << imod;
    EXPECT_EQ(w.dtot(1, 1), 5.0f);  // waves come in: the first column stays wet
  }
}

TEST_F(wave_wind, uniform_wind_and_the_second_view) {
  // 10 m/s towards 30 degrees everywhere: the pass wind is 5 m/s towards 30 degrees (-60 in corner 1's
  // frame).
  std::string text = "3 2\n7\n";
  for (int j = 1; j <= ny; ++j) text += " 8.660254 5 8.660254 5 8.660254 5\n";
  for (int imod : {0, 1}) {
    start(imod, text, 1.0f);
    pass();
    EXPECT_NEAR(wave_def.wind_speed, 5.0f, 1.0e-5f);
    EXPECT_NEAR(wave_def.wind_dir, imod == 0 ? 30.0f : -60.0f, 1.0e-3f);
  }
  // The second view reads nothing: it takes the first view's field half a turn round, as corner 2 would
  // read it from the file.
  start(0, "3 2\n" + record(1), 1.0f);
  pass();
  wave_def.iview_pass = view_pass_second;
  wave_def.imod = 2;
  EXPECT_EQ(pass().find("Wind Index"), std::string::npos);
  EXPECT_EQ(wave_def.wx_loc(3, 2), -111.0f);  // grid cell (1, 1)
  EXPECT_EQ(wave_def.wy_loc(3, 2), 11.0f);
  EXPECT_EQ(wave_def.wx_loc(1, 1), -132.0f);  // grid cell (3, 2)
}

TEST_F(wave_wind, records_in_turn_cycles_passed_over_and_wind_alone) {
  const std::string text = "3 2\n" + record(1) + record(2);
  start(0, text, 1.0f);
  for (int r : {1, 2, 1, 2}) {
    pass();
    EXPECT_EQ(wave_def.wx_loc(1, 1), static_cast<float>(11 + 100 * r)) << r;
  }
  // One cycle done: every pass passes over one record first.
  start(0, text, 1.0f);
  wave_def.ncycle_wind = 1;
  for (int r : {2, 2}) {
    pass();
    EXPECT_EQ(wave_def.wx_loc(1, 1), static_cast<float>(11 + 100 * r)) << r;
  }
  // A later call of a coupled run passes over none.
  start(0, text, 1.0f);
  wave_def.ncycle_wind = 1;
  zefrin_def.noptset = optset_inline_waves;
  const int nsteer = steering_def.nsteer;
  steering_def.nsteer = 2;
  pass();
  steering_def.nsteer = nsteer;
  zefrin_def.noptset = optset_wave_only;
  EXPECT_EQ(wave_def.wx_loc(1, 1), 111.0f);
  // No incident waves: the first local column is left dry and the waves start in the wind's direction.
  start(1, text, 0.0f);
  pass();
  for (int j = 1; j <= wave_def.NJ; ++j) EXPECT_EQ(wave_def.dtot(1, j), -100.0f);
  EXPECT_EQ(wave_def.dtot(2, 1), 5.0f);
  EXPECT_NEAR(wave_def.peak_dir, wave_def.wind_dir * deg2rad_f, 1.0e-6f);
  EXPECT_EQ(wave_def.peak_dir_out, wave_def.peak_dir);
}

TEST_F(wave_wind, a_damaged_or_short_record_names_the_file_and_line) {
  struct row {
    const char* text;
    const char* error;
    const char* where;
  };
  const row rows[] = {{"3 2\n1\n1 2 3 4 5 6\n1 2 x 4 5 6\n", "wind (2, 1)", "line 4"},
                      {"3 2\n1\n1 2 3 4 5 6\n1 2 3\n", "wind (2, 1)", "line 4"},
                      {"3 2\nend\n", "wind field index", "line 2"}};
  for (const row& r : rows) {
    start(0, r.text, 1.0f);
    testing::internal::CaptureStdout();
    EXPECT_THROW(wave_lib::current_fields(), run_stopped) << r.text;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(std::string("ERROR: Could not read wave input value: ") + r.error), std::string::npos) << out;
    EXPECT_NE(out.find(std::string("  File: wind.dat, ") + r.where + "\n"), std::string::npos) << out;
  }
}
