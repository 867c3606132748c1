// The simulation file: grid placement, every file name placed in its folder (the folders its lines write
// dropped, with a note), and the output file's name.
#include <gtest/gtest.h>

#include <cmath>

#include "test_wave_fixture.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

using namespace zefrin;

using wave_files = test_wave_fixture;

TEST_F(wave_files, none_keeps_every_default_in_the_working_folder) {
  wave_lib::pelkinfiles("none");
  EXPECT_EQ(wave_def.optsfile, "options.std");
  EXPECT_EQ(wave_def.depfile, "dep.in");
  EXPECT_EQ(wave_def.spec2file, "wave.spc");
  EXPECT_EQ(wave_def.orvidfile, "zefrin-wave_out.h5");
  EXPECT_EQ(wave_def.setupfile, "setup.wav");
}

TEST_F(wave_files, keywords_names_and_folders) {
  const std::string f = dir_.string() + "/";
  test_write("bay.sim",
             "ZEFRIN    100.0 200.0 90.0\n"
             "DEP   ../grids/bay.dep\n"
             "SPEC2 second.spc\n"
             "SPECIN first.spc\n"
             "SURGE sub/levels.eta\n"
             "STRUCT walls.str\n"
             "MUD   /data/mud.dat\n"
             "FRIC  ..\\grids\\bay.fric\n"
             "OBSE  C:\\runs\\bay.obs\n"
             "XXXX  ignored.dat\n"
             "WIND  bay.wind\n");
  test_take_log();
  wave_lib::pelkinfiles(f + "bay.sim");
  // Every file beside the simulation file: the folder a line writes ("../", a sub-folder, an absolute one,
  // one of another system written with backslashes) is dropped, and the run says so.
  EXPECT_EQ(wave_def.depfile, f + "bay.dep");
  EXPECT_EQ(wave_def.mudfile, f + "mud.dat");
  EXPECT_EQ(wave_def.fricfile, f + "bay.fric");
  EXPECT_EQ(wave_def.obsefile, f + "bay.obs");
  EXPECT_EQ(wave_def.spec2file, f + "second.spc");
  EXPECT_EQ(wave_def.specfile, f + "first.spc");
  EXPECT_EQ(wave_def.etafile, f + "levels.eta");
  const std::string log = test_take_log();
  EXPECT_NE(log.find("The wave model takes every file from the folder of its simulation file: 5 folders written in "
                     "it not used\n  Simulation file: " + f + "bay.sim\n  line 2: ../grids/bay.dep\n"
                     "  line 5: sub/levels.eta\n  line 7: /data/mud.dat\n  line 8: ..\\grids\\bay.fric\n"
                     "  line 9: C:\\runs\\bay.obs\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(wave_def.strucfile, f + "walls.str");
  EXPECT_EQ(wave_def.optsfile, f + "options.std");
  EXPECT_EQ(wave_def.orvidfile, f + "bay_out.h5");  // after the last line's file
  EXPECT_EQ(wave_def.setupfile, "setup.wav");
  EXPECT_FLOAT_EQ(wave_def.x0_wav, 100.0f);
  EXPECT_FLOAT_EQ(wave_def.sinazim_wav, 1.0f);
  EXPECT_LT(std::fabs(wave_def.cosazim_wav), 1e-6f);
}

TEST_F(wave_files, last_line_without_a_dot_and_unknown_header) {
  const std::string f = dir_.string() + "/";
  test_write("a.sim", "ZEFRIN    0 0 0\nOPTS  opts.txt\n\n");
  wave_lib::pelkinfiles(f + "a.sim");
  EXPECT_EQ(wave_def.orvidfile, f + "_out.h5");
  EXPECT_EQ(wave_def.optsfile, f + "opts.txt");

  test_write("b.sim", "OTHER     0 0 0\nOPTS  opts.txt\n");
  wave_lib::pelkinfiles(f + "b.sim");
  EXPECT_EQ(wave_def.optsfile, f + "options.std");  // no keyword line is read
  EXPECT_EQ(wave_def.orvidfile, f + "b_out.h5");
}

// The four file-name helpers nothing calls: only the backslash separates in them.
TEST_F(wave_files, name_helpers) {
  test_write("there.txt", "x\n");
  EXPECT_TRUE(wave_lib::existfile(dir_.string() + "/there.txt   "));
  EXPECT_FALSE(wave_lib::existfile(dir_.string() + "/absent.txt"));

  struct path_case {
    std::string name, path, stripped;
  };
  const std::string long_name = std::string(178, 'a') + "\\b";  // a backslash at column 179
  const std::string past = std::string(179, 'a') + "\\";        // ... and at column 180
  for (const path_case& c :
       {path_case{"C:\\runs\\bay\\bay.sim", "C:\\runs\\bay\\", "bay.sim"}, path_case{"  \tplain.dep", "", "plain.dep"},
        path_case{"unix/style/x.dat", "", "unix/style/x.dat"}, path_case{"dir\\  spaced ", "dir\\", "  spaced"},
        path_case{long_name, long_name.substr(0, 179), "b"}, path_case{past, past, past}}) {
    std::string path = "old", name = c.name;
    wave_lib::getpath(c.name, path);
    EXPECT_EQ(path, c.path) << c.name;
    wave_lib::strippath(name);
    EXPECT_EQ(name, c.stripped) << c.name;
  }

  std::string name = "   bay.dep";
  wave_lib::setpath("C:\\runs\\   ", name);
  EXPECT_EQ(name, "C:\\runs\\bay.dep");  // no separator added, no blanks kept
  name = "    ";
  wave_lib::setpath("only/", name);
  EXPECT_EQ(name, "only/");
  name = std::string(100, 'n');
  wave_lib::setpath(std::string(100, 'p'), name);
  EXPECT_EQ(name, std::string(100, 'p') + std::string(80, 'n'));  // cut to 180
}
