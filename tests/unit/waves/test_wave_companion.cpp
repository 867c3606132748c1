// Companion files of the working folder: steering names, cycle files and the output files of set-up.
#include <gtest/gtest.h>

#include <filesystem>

#include "test_wave_fixture.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

using namespace zefrin;

using wave_companion = test_wave_fixture;

TEST_F(wave_companion, steering_names) {
  struct row {
    const char* name;
    bool steer, first, second;
    int cycle;
  };
  const row rows[] = {{"1swsteer.sim", true, true, false, 1},     {"runs/3swsteer.sim", true, false, false, 3},
                      {"C:\\runs\\2swsteer.sim", true, false, true, 2}, {"runs/11swsteer.sim", true, false, false, 11},
                      {"bay.sim", false, false, false, 0},        {"x1swsteer.sim", true, false, false, 1}};
  for (const row& r : rows) {
    EXPECT_EQ(wave_lib::steering_name(r.name), r.steer) << r.name;
    EXPECT_EQ(wave_lib::cycle_name(r.name, '1'), r.first) << r.name;
    EXPECT_EQ(wave_lib::cycle_name(r.name, '2'), r.second) << r.name;
    EXPECT_EQ(wave_lib::steering_cycle(r.name), r.cycle) << r.name;
  }
}

TEST_F(wave_companion, wind_cycle_file) {
  wave_def.windfile = "absent.wind";
  test_write("wind1.dat", "7\n");
  wave_def.simname = "1swsteer.sim";
  testing::internal::CaptureStdout();
  wave_lib::wind_probe();
  EXPECT_NE(testing::internal::GetCapturedStdout().find("*** Wind Steering No.1 Cycle ***"), std::string::npos);
  // The count is written once the set-up has passed: a run that stops in it leaves the file as it was.
  EXPECT_EQ(test_read("wind1.dat"), "7\n");
  wave_lib::write_cycle_counts();
  EXPECT_EQ(test_read("wind1.dat"), " 1\n");

  test_write("wind1.dat", "2\n");
  wave_def.simname = "runs/3swsteer.sim";
  testing::internal::CaptureStdout();
  wave_lib::wind_probe();
  testing::internal::GetCapturedStdout();
  wave_lib::write_cycle_counts();
  EXPECT_EQ(test_read("wind1.dat"), " 3\n");
  EXPECT_EQ(wave_lib::steering_cycle(wave_def.simname), 3);
}

TEST_F(wave_companion, result_files_follow_the_options_and_the_folder) {
  wave_def.NI = 4;
  wave_def.NJ = 3;
  wave_def.dx_in = 25.0f;
  wave_def.wavefile = "field.wav";
  wave_def.radsfile = "rads.out";
  wave_def.obsefile = "obs.out";
  wave_def.selhtfile = "sel.out";
  wave_def.simname = "bay.sim";
  test_write("total.wav", "old\n");
  wave_def.iwet = 0;
  wave_def.irs = 1;
  wave_def.kout = -3;
  wave_lib::selected_files();
  wave_lib::result_files();
  EXPECT_EQ(wave_def.iwet, -2);
  EXPECT_TRUE(wave_def.total_out && !wave_def.swell_out && !wave_def.sea_out);
  EXPECT_TRUE(wave_def.selht_out && !wave_def.obse_out && !wave_def.rads_out);
  EXPECT_FALSE(std::filesystem::exists("obs.out"));
  wave_def = wave_def_t{};  // closes the files
  EXPECT_EQ(test_read("total.wav"), " 4 3 25\n");
  EXPECT_EQ(test_read("field.wav"), " 4 3 25\n");
}

// A continued coupled run carries its result files on: the header it writes at opening is the one the file
// holds, and its first block goes after the header and the blocks of the runs before the restart, as many
// lines each as it has; the blocks of later runs go (the run it continues went on past its restart), and a
// file that holds fewer keeps them all. A file not there is started with its header.
TEST_F(wave_companion, a_continued_run_keeps_the_blocks_of_the_runs_before_its_restart) {
  wave_def.NI = 2;
  wave_def.NJ = 1;
  wave_def.dx_in = 10.0f;
  wave_def.wavefile = "field.wav";
  wave_def.radsfile = "rads.out";
  wave_def.simname = "bay.sim";
  wave_def.iwet = 0;
  wave_def.irs = 1;
  wave_def.kout = 0;
  const std::string head = " 2 1 10\n";
  test_write("field.wav", head + "       1\n 0.1\n       2\n 0.2\n       3\n 0.3\n");
  test_write("rads.out", head + "       1\n 0.1\n");
  wave_def.continued_runs = 2;
  wave_lib::result_files();
  wave_lib::wave_headers_taken();
  for (const wave_out_file* f : {&wave_def.wave_out, &wave_def.rads_out, &wave_def.brk_out})
    if (*f) wave_lib::wave_write(*f, "       3\n 0.9\n");
  // Nothing changes until the run's block is whole.
  EXPECT_EQ(test_read("field.wav"), head + "       1\n 0.1\n       2\n 0.2\n       3\n 0.3\n");
  wave_lib::wave_end_blocks();
  wave_def = wave_def_t{};
  EXPECT_EQ(test_read("field.wav"), head + "       1\n 0.1\n       2\n 0.2\n       3\n 0.9\n");
  EXPECT_EQ(test_read("rads.out"), head + "       1\n 0.1\n       3\n 0.9\n");
}
