// The command line and console prompts: coupling mode, steering settings and derived names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geospatial/geo_def.h"
#include "main/get_com_arg.h"
#include "main/zefrin_def.h"
#include "steering/steering_settings.h"
#include "utilities/run_stopped.h"
#include "utilities/test_diag_fixture.h"
#include "test_fixture.h"

using namespace zefrin;

namespace {

class command_line : public test_diag_fixture {
 protected:
  void SetUp() override {
    test_diag_fixture::SetUp();
    folder = dir_.string() + "/";
    test_write(dir_ / "bay.zfcards", "GRID_FILE grid.cart\n");
    test_write(dir_ / "coupled.zfcards", "WAVE_SIM_FILE \"" + folder + "waves.sim\"\n");
    test_write(dir_ / "timed.zfcards", "WAVE_SIM_FILE waves.sim\nSTEERING_INTERVAL 2 hrs\n");
    test_write(dir_ / "waves.sim", "ZEFRIN\n");
    steering_default();
  }
  void run(const std::vector<std::string>& args, const std::string& replies = "") {
    keys.str(replies);
    keys.clear();
    get_com_arg(args);
  }
  std::string folder;
};

}  // namespace

TEST_F(command_line, one_control_file_is_a_flow_run_with_default_names) {
  run({folder + "bay.zfcards"});
  EXPECT_EQ(zefrin_def.noptset, 2);
  EXPECT_EQ(zefrin_def.ctlfile, folder + "bay.zfcards");
  EXPECT_EQ(zefrin_def.flowpath, folder);
  EXPECT_EQ(zefrin_def.casename, "bay");
  EXPECT_EQ(geo_def.grdfile, folder + "bay_grid.h5");
  EXPECT_EQ(zefrin_def.mpfile, folder + "bay_mp.h5");
  EXPECT_EQ(geo_def.telfile, folder + "bay.tel");
  EXPECT_EQ(diag_def.dgfile, folder + "ZEFRIN_DIAG.txt");
  EXPECT_EQ(zefrin_def.wavepath, folder);
}

TEST_F(command_line, coupling_modes_and_steering_intervals) {
  struct row {
    std::vector<std::string> args;
    int mode;
    float dtsteer;
  };
  const std::string f = folder;
  const row rows[] = {
      {{f + "coupled.zfcards"}, 3, 10800.0f},
      {{f + "timed.zfcards"}, 3, 7200.0f},
      {{f + "bay.zfcards", f + "waves.sim"}, 3, 10800.0f},
      {{f + "waves.sim", f + "bay.zfcards"}, 3, 10800.0f},
      {{f + "bay.zfcards", f + "waves.sim", "-1"}, 3, 10800.0f},
      {{f + "bay.zfcards", f + "waves.sim", "1.5", "7", "-1", "2"}, 3, 5400.0f},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.args.front() + " + " + std::to_string(r.args.size() - 1));
    reset_all_blocks();
    diag_lib::diag_set_key_input(&keys);
    steering_default();
    run(r.args);
    EXPECT_EQ(zefrin_def.noptset, r.mode);
    EXPECT_EQ(zefrin_def.dtsteer, r.dtsteer);
    EXPECT_TRUE(zefrin_def.flowflag);
    EXPECT_TRUE(zefrin_def.waveflag);
  }
  // Arguments 4 to 6 are taken as given, not clamped.
  EXPECT_EQ(zefrin_def.iwse_f2w, 7);
  EXPECT_EQ(zefrin_def.ivel_f2w, -1);
  EXPECT_EQ(zefrin_def.izb_f2w, 2);
}

TEST_F(command_line, prompts_take_whole_lines_and_clamp_the_menus) {
  run({}, folder + "bay.zfcards\n" + folder + "waves.sim\n2\n7\n-1\n1\n");
  EXPECT_EQ(zefrin_def.noptset, 3);
  EXPECT_EQ(zefrin_def.dtsteer, 7200.0f);
  EXPECT_EQ(zefrin_def.iwse_f2w, 3);
  EXPECT_EQ(zefrin_def.ivel_f2w, 0);
  EXPECT_EQ(zefrin_def.izb_f2w, 1);
}

TEST_F(command_line, a_reply_of_none_leaves_one_model) {
  run({}, folder + "bay.zfcards\nnonexistent.sim\n");
  EXPECT_EQ(zefrin_def.noptset, 2);
  EXPECT_FALSE(zefrin_def.waveflag);
  test_reset_keeping_log();
  diag_lib::diag_set_key_input(&keys);
  steering_default();
  run({}, "  " + folder + "waves.sim  \n0\n");
  EXPECT_EQ(zefrin_def.noptset, 1);
  EXPECT_EQ(zefrin_def.casename, "waves");
  EXPECT_EQ(diag_def.dgfile, folder + "ZEFRIN_DIAG.txt");
}

TEST_F(command_line, bad_names_stop_on_the_console) {
  testing::internal::CaptureStdout();
  EXPECT_THROW(run({folder + "BAY.ZFCARDS"}), run_stopped);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("File not found: " + folder + "BAY.ZFCARDS\nPress any key to continue.\n"), std::string::npos)
      << out;
  testing::internal::CaptureStdout();
  EXPECT_THROW(run({folder + "absent.zfcards"}), run_stopped);
  out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("ERROR: " + folder + "absent.zfcards does not exist\n"), std::string::npos) << out;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "absent.zfcards"));
  testing::internal::CaptureStdout();
  EXPECT_THROW(run({folder + "bay.zfcards", folder + "waves.sim", "three"}), run_stopped);
  testing::internal::GetCapturedStdout();
}
