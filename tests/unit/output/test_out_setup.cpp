// Output set-up, the due test of the time lists and the summary.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "friction/fric_def.h"
#include "output/obs.h"
#include "output/obs_def.h"
#include "output/stat.h"
#include "output/stat_def.h"
#include "steering/wave_flowgrid_def.h"
#include "output/test_out_fixture.h"
#include "salinity/sal_def.h"
#include "sediment/sed_def.h"
#include "utilities/run_stopped.h"

namespace zefrin {

namespace {

// The text as the run's control file, read as the card loop reads it (the file becomes an input of the run).
void test_cards(const std::string& text) {
  std::ofstream(zefrin_def.ctlfile, std::ios::binary) << text;
  card_file f;
  ASSERT_TRUE(f.open(zefrin_def.ctlfile));
  for (std::string kw; list_read(f, text_item{kw, 37}) == io_ok;) {
    bool found = false;
    out_cards(f, kw, found);
    ASSERT_TRUE(found) << kw;
  }
}

}  // namespace

TEST_F(test_out, set_up_names_files_and_groups) {
  test_grid(3, 2);
  test_alloc();
  const std::string p = dir_.string() + "/";

  // No output cards: every group off, the derived names still built.
  out_init();
  for (int g = 1; g <= out_ngroups; ++g) EXPECT_FALSE(outgrp(g).on) << g;
  EXPECT_EQ(out_def.solfile, p + "case_sol.h5");
  EXPECT_EQ(out_def.tecfilehis, p + "case_tecplot.his");
  EXPECT_EQ(out_def.tecfiledat, p + "case_tecplot.dat");
  EXPECT_EQ(out_def.diagh5file, p + "case_diag.h5");
  EXPECT_EQ(outgrp(grp_wse).file, p + "case_wse.h5");
  EXPECT_EQ(outgrp(grp_temp).code, "TEMPERATUR");
  EXPECT_EQ(outgrp(grp_wave).file, outgrp(grp_waveadv).file);

  // A file a card names lies in the control file's folder; default names use the output folder.
  std::filesystem::create_directories(dir_ / "out");
  out_default();
  test_cards("OUTPUT_PATH \"" + p +
             "out/\"\nTIME_LIST_2 1 0 15 5\nWSE_OUT_TIMES_LIST 2\nVEL_OUT_TIMES_LIST 2\n"
             "WSE_OUT_FILE levels.h5\nEDDY_OUT_FILE eddy.h5");
  zefrin_def.timehrs = 10.0f;
  out_init();
  EXPECT_EQ(outgrp(grp_wse).file, p + "levels.h5");
  EXPECT_EQ(outgrp(grp_vel).file, p + "out/case_vel.h5");
  EXPECT_EQ(outgrp(grp_eddy).file, p + "eddy.h5");  // off, but named as every card's file is
  // Started at 10 h: the next time is 10 h itself.
  EXPECT_TRUE(outgrp(grp_wse).on);
  EXPECT_EQ(outgrp(grp_wse).icur, 3);
  zefrin_def.timehrs = 20.0f;
  out_init();
  EXPECT_EQ(outgrp(grp_wse).icur, 5);  // past the end: nothing more to write
  EXPECT_FALSE(check_time_list(grp_wse));

  // An old control file, or the common-file card: one file for every group.
  zefrin_def.timehrs = 0.0f;
  zefrin_def.input_version = 3.7f;
  out_init();
  EXPECT_EQ(outgrp(grp_wse).file, p + "out/case_sol.h5");
  EXPECT_EQ(outgrp(grp_vel).file, p + "out/case_sol.h5");
}

TEST_F(test_out, set_up_matches_the_run) {
  test_grid(3, 2);
  test_alloc();
  const std::string cards =
      "TIME_LIST_1 1 0 2 1\nTIME_LIST_2 1 0 4 2\nSED_OUT_TIMES_LIST 1\nSALT_OUT_FILE s.h5\n"
      "TRANS_OUT_TIMES_LIST 2\nMEAN_BED_SHEAR_STRESS_OUTPUT ON\nVEL_OUT_TIMES_LIST 1\n"
      "VOL_RES_OUTPUT ON\nPRED_WATER_DEPTH_OUTPUT ON\nPRED_WATER_LEVEL_OUTPUT ON\nPRED_CUR_VEL_OUTPUT ON";
  // Without the friction component's fields the friction group stays off, and the user is told; the
  // predicted fields never exist (the implicit step has no predictor stage).
  test_cards(cards);
  out_init();
  EXPECT_FALSE(outgrp(grp_fric).on);
  EXPECT_FALSE(out_def.out_preddepth || out_def.out_predwse || out_def.out_predvel);
  EXPECT_NE(test_take_log().find("WARNING: Output not available in this build, not written:\n"
                                 "  Pred_Water_Depth\n  Pred_Water_Elevation\n  Predicted_Current_Velocity\n"
                                 "  Bed_Shear_Stress_Mean\n"),
            std::string::npos);
  EXPECT_TRUE(out_def.out_volres);  // the volume residual is written on the implicit road
  out_default();
  test_cards(cards);
  fric_def.taubm.allocate(geo_def.ncellsD);
  out_init();
  // Without sediment and salinity their groups and the transport group stay off.
  EXPECT_FALSE(outgrp(grp_sed).on);
  EXPECT_FALSE(outgrp(grp_trans).on);
  // Friction takes the velocity group's list and file.
  EXPECT_TRUE(outgrp(grp_fric).on);
  EXPECT_EQ(outgrp(grp_fric).file, outgrp(grp_vel).file);
  EXPECT_TRUE(out_def.out_manning);
  // The explicit road keeps its own face discharges: the residual of the implicit fluxes is not written.
  out_default();
  test_cards(cards);
  flow_def.isolscheme = solscheme_explicit;
  test_take_log();
  out_init();
  EXPECT_FALSE(out_def.out_volres);
  EXPECT_NE(test_take_log().find("  Vol_Per_Err\n"), std::string::npos);
  flow_def.isolscheme = solscheme_implicit;

  // Salinity on: the salinity group takes the transport group's record.
  reset_all_blocks();
  SetUp();
  test_grid(3, 2);
  test_alloc();
  sal_def.calcsal = true;
  test_cards("TIME_LIST_2 1 0 4 2\nTRANS_OUT_TIMES_LIST 2");
  out_init();
  EXPECT_TRUE(outgrp(grp_salt).on);
  EXPECT_EQ(outgrp(grp_salt).file, outgrp(grp_trans).file);
  EXPECT_EQ(outgrp(grp_salt).ntimes, 3);
}

// The wave start-up allocates the wave fields after set-up, so the coupling mode alone decides whether the
// wave groups, the wave save points and the wave statistics stay on.
TEST_F(test_out, wave_output_follows_the_coupling_mode) {
  for (const int mode : {3, 2}) {
    reset_all_blocks();
    SetUp();
    test_grid(3, 2);
    test_alloc();
    zefrin_def.noptset = mode;
    zefrin_def.waveflag = mode == 3;
    test_cards("TIME_LIST_1 1 0 2 1\nWAVE_OUT_TIMES_LIST 1\nWAVE_OUTPUT_DETAILS ON");
    out_init();
    ASSERT_FALSE(wave_flowgrid_def.Whgt.allocated());
    EXPECT_EQ(outgrp(grp_wave).on, mode == 3) << mode;
    EXPECT_EQ(out_def.out_waveorb, mode == 3) << mode;
    obs_def.saveptgrp[3].on = true;
    save_point_init();
    EXPECT_EQ(obs_def.saveptgrp[3].on, mode == 3) << mode;
    stat_def.glob_stat = true;
    stat_def.statfile = test_path("case_stat.h5");
    stat_init();
    EXPECT_EQ(stat_def.wave_stat, mode == 3) << mode;
  }
}

TEST_F(test_out, set_up_refuses_output_it_cannot_write) {
  test_grid(3, 2);
  test_alloc();
  const std::string p = dir_.string() + "/";
  { std::ofstream(p + "plain") << "x"; }
  std::filesystem::create_directories(p + "results");
  struct bad_case {
    std::string cards;
    std::string message;  // the error's first lines
  };
  const std::string list = "\nTIME_LIST_1 1 0 1 1\nWSE_OUT_TIMES_LIST 1";
  const std::vector<bad_case> cases = {
      // The output folder: through a regular file, a regular file, missing (with or without its separator,
      // relative to the control file's folder); the card and its line are named.
      {"OUTPUT_PATH \"" + p + "plain/\"" + list, "ERROR: Output folder of OUTPUT_PATH is a file, not a folder: " + p +
                                                     "plain/\n  Line 1: OUTPUT_PATH \"" + p +
                                                     "plain/\"\n  File: " + p + "case.zfcards\n"},
      {"OUTPUT_PATH \"" + p + "plain/results\"" + list,
       "ERROR: Output folder of OUTPUT_PATH is missing: " + p + "plain/results/\n"},
      {"OUTPUT_PATH \"none\"" + list, "ERROR: Output folder of OUTPUT_PATH is missing: " + p + "none/\n"},
      {"OUTPUT_PATH \"results/none/\"" + list,
       "ERROR: Output folder of OUTPUT_PATH is missing: " + p + "results/none/\n"},
      // The run's own input as output: a cold start would delete it.
      {"TIME_LIST_1 1 0 1 1\nWSE_OUT_TIMES_LIST 1\nWSE_OUT_FILE case.zfcards",
       "ERROR: Could not access output file\n" + p + "case.zfcards\n"},
  };
  for (const bad_case& c : cases) {
    out_default();
    test_cards(c.cards);
    EXPECT_THROW(out_init(), run_stopped) << c.cards;
    const std::string log = test_take_log();
    EXPECT_NE(log.find(c.message), std::string::npos) << c.cards << "\n" << log;
  }
  // A folder given with or without its separator, absolute or relative to the control file's folder.
  for (const std::string& folder : {std::string("results"), std::string("results/"), p + "results"}) {
    out_default();
    test_cards("OUTPUT_PATH \"" + folder + "\"" + list);
    out_init();
    EXPECT_EQ(outgrp(grp_wse).file, p + "results/case_wse.h5") << folder;
  }
  EXPECT_TRUE(std::filesystem::exists(p + "case.zfcards"));

  // A cold start removes the old files of the groups that write and the old debug file, once the whole
  // set-up has checked its outputs (out_start() at its end).
  out_default();
  test_cards("TIME_LIST_1 1 0 1 1\nWSE_OUT_TIMES_LIST 1");
  for (const char* f : {"case_wse.h5", "case_vel.h5", "case_diag.h5"}) std::ofstream(p + f) << "old";
  out_init();
  EXPECT_TRUE(std::filesystem::exists(p + "case_wse.h5"));
  out_start();
  EXPECT_FALSE(std::filesystem::exists(p + "case_wse.h5"));
  EXPECT_TRUE(std::filesystem::exists(p + "case_vel.h5"));
  EXPECT_FALSE(std::filesystem::exists(p + "case_diag.h5"));
}

TEST_F(test_out, time_list_due_test) {
  auto& g = outgrp(grp_wse);
  auto reset = [&](int scheme) {
    g.on = true;
    g.ntimes = 3;
    g.times = {1.0, 2.0, 3.0};
    g.icur = 1;
    flow_def.isolscheme = scheme;
    zefrin_def.dtime = 30.0f;
  };
  struct due_case {
    int scheme;
    float seconds_off;  // model time minus the listed time 2 h
    bool due;
  };
  // Tolerances: 10 s for the implicit scheme, 15 s for the others.
  const std::vector<due_case> cases = {
      {0, 9.0f, true},  {0, -9.0f, true},  {0, 11.0f, false}, {0, -11.0f, false},
      {1, 14.0f, true}, {1, 16.0f, false}, {2, -14.0f, true},
  };
  for (const due_case& c : cases) {
    reset(c.scheme);
    g.icur = 2;
    zefrin_def.timehrs = (7200.0f + c.seconds_off) / 3600.0f;
    EXPECT_EQ(check_time_list(grp_wse), c.due) << c.scheme << " " << c.seconds_off;
    if (c.due) {
      EXPECT_EQ(zefrin_def.timehrs, 2.0f);  // the clock shows the listed time
      EXPECT_EQ(zefrin_def.timesec, 7200.0f);
      EXPECT_EQ(check_time_list(grp_wse), true);  // a second writer in the same step
    }
  }
  // Exactly the tolerance away is not due: a step of 2700 s gives 0.25 h, exact in 4 bytes.
  reset(0);
  g.icur = 2;
  zefrin_def.dtime = 2700.0f;
  zefrin_def.timehrs = 2.25f;
  EXPECT_FALSE(check_time_list(grp_wse));
  // Passed times are skipped, an off group does not move, the last time is not passed over.
  reset(0);
  zefrin_def.timehrs = 2.5f;
  EXPECT_FALSE(check_time_list(grp_wse));
  EXPECT_EQ(g.icur, 3);
  zefrin_def.timehrs = 9.0f;
  EXPECT_FALSE(check_time_list(grp_wse));
  EXPECT_EQ(g.icur, 3);
  reset(0);
  g.on = false;
  zefrin_def.timehrs = 2.5f;
  EXPECT_FALSE(check_time_list(grp_wse));
  EXPECT_EQ(g.icur, 1);
}

// The set-up names the times the set step misses; a time a shortened step passes later is named once, for
// its list, however many groups follow it; times before the run's first output are not the run's.
TEST_F(test_out, output_times_no_step_meets_are_named_once) {
  test_grid(3, 2);
  test_alloc();
  zefrin_def_t& z = zefrin_def;
  const auto at = [&](double seconds, double step) {
    z.timesecd = seconds;
    z.timesec = static_cast<float>(seconds);
    z.timehrs = z.timesec / 3600.0f;
    z.dtimed = step;
    z.dtime = static_cast<float>(step);
  };
  test_cards(
      "TIME_LIST_1 1 0 2 0.5\nWSE_OUT_TIMES_LIST 1\nVEL_OUT_TIMES_LIST 1\nTIME_LIST_2 1 0 1 0.25\n"
      "EDDY_OUT_TIMES_LIST 2");
  at(0.0, 600.0);
  z.tdursec = 7200.0;
  out_init();
  out_start();
  std::string log = test_take_log();
  EXPECT_NE(log.find("WARNING: 2 of the 5 output times of TIME_LIST_2 in the run fall between time steps: they are "
                     "not written\n  Times (hrs): 0.25, 0.75\n  A time is written at a step that ends within 200 s "
                     "of it (a third of the 600 s step)\n  Line 4: TIME_LIST_2 1 0 1 0.25\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("TIME_LIST_1 in the run"), std::string::npos) << log;
  // The run: 600 s steps to 3000 s, then 420 s steps, which pass 1 h (3600 s) at 3420 and 3840 s.
  for (double t = 0.0; t <= 3840.0; t += t < 3000.0 ? 600.0 : 420.0) {
    at(t, t <= 3000.0 ? 600.0 : 420.0);
    for (const int g : {grp_wse, grp_vel, grp_eddy}) check_time_list(g);
  }
  log = test_take_log();
  const std::string warning = "WARNING: Output time 1 hrs of TIME_LIST_1 falls between time steps: it is not written";
  const std::size_t first = log.find(warning);
  EXPECT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find(warning, first + 1), std::string::npos) << log;
  EXPECT_NE(log.find("  The step that passed it was 420 s; a time is written at a step that ends within 140 s of it"),
            std::string::npos)
      << log;
  // The times the set-up named are not named again; time list 2 also passed 1 h: named once for it.
  EXPECT_EQ(log.find("0.25 hrs"), std::string::npos) << log;
  EXPECT_NE(log.find("Output time 1 hrs of TIME_LIST_2"), std::string::npos) << log;
}

TEST_F(test_out, summary_matches_its_golden_text_on_console_and_in_the_log) {
  test_grid(3, 2);
  test_alloc();
  test_cards(
      "TIME_LIST_1 1 0 1 1\nEDDY_OUT_TIMES_LIST 1\nGLOBAL_TECPLOT_FILES ON\nSIMULATION_LABEL Bay\n"
      "FRIC_OUT_TIMES_LIST 1");
  diag_def.debug_mode = true;
  fric_def.taubm.allocate(geo_def.ncellsD);  // as the friction component leaves it
  out_init();
  testing::internal::CaptureStdout();
  out_print();
  std::string console = testing::internal::GetCapturedStdout();
  std::string log = test_take_log();
  // The folder depends on the test's run; the golden text has <dir>.
  for (std::string* s : {&console, &log})
    for (std::size_t k; (k = s->find(dir_.string())) != std::string::npos;)
      s->replace(k, dir_.string().size(), "<dir>");
  const std::string golden = test_read(std::string(ZEFRIN_TEST_SOURCE_DIR) + "/tests/unit/output/golden/out_print.txt");
  EXPECT_EQ(console, golden);
  EXPECT_EQ(log, golden);
}

// The summary names the files the run writes: the sediment and salinity groups' files (the transport
// file when they follow the transport list), never the transport group's own; a common file once.
TEST_F(test_out, summary_lists_the_files_written) {
  test_grid(3, 2);
  test_alloc();
  struct summary_case {
    std::string cards;
    std::vector<std::string> lines, absent;
  } cases[] = {
      {"SED_OUT_TIMES_LIST 1\n",
       {"  Water Level File:             case_wse.h5", "  Sediment File:                case_sed.h5"},
       {"Transport", "Salinity", "case_vel.h5"}},
      {"TRANS_OUT_TIMES_LIST 1\n",
       {"  Sediment File:                case_trans.h5", "  Salinity File:                case_trans.h5"},
       {"Transport", "case_sed.h5"}},
      {"TRANS_OUT_TIMES_LIST 1\nUSE_COMMON_SOLUTION_FILE ON\n", {"  Solution File:                case_sol.h5"},
       {"Water Level File", "Sediment File"}},
  };
  for (const summary_case& c : cases) {
    out_default();
    test_cards("TIME_LIST_1 1 0 1 1\nWSE_OUT_TIMES_LIST 1\n" + c.cards);
    sed_def.sedtrans = true;
    sed_def.singlesize = true;
    sal_def.calcsal = true;
    out_init();
    std::string text;
    for (const std::string& l : out_summary_lines()) text += l + "\n";
    for (const std::string& l : c.lines) EXPECT_NE(text.find("\n" + l + "\n"), std::string::npos) << l << text;
    for (const std::string& a : c.absent) EXPECT_EQ(text.find(a), std::string::npos) << a << text;
  }
}

}  // namespace zefrin
