// The explicit card pass (its cards read from the whole control file, every other line warned about), its
// errors, the derived settings and the set-up summary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "explicit/boundaries/exp_bndcond_def.h"
#include "explicit/exp_global_def.h"
#include "explicit/boundaries/exp_structures_def.h"
#include "explicit/transport/exp_transport_def.h"
#include "explicit/explicit.h"
#include "flow/flow_def.h"
#include "flow/flow_settings.h"
#include "geospatial/geo_def.h"
#include "input/card_values.h"
#include "main/zefrin_def.h"
#include "output/hotstart_def.h"
#include "utilities/test_diag_fixture.h"

namespace zefrin {

// Feeds small control files to the explicit solver's card pass and checks what it leaves in the
// shared settings objects, the console and the log. A test writes its text through the helper,
// which points the global control file and flow path at the fixture's directory and runs the pass
// with standard output captured. The later tests go on from those settings to the summary and to
// the step that derives the working switches. Because the settings are globals, tests that loop
// over several inputs reset or empty what the previous round left before they compare.
class test_exp_cards : public test_diag_fixture {
 protected:
  // Runs the pass over a control file of these lines; returns the console.
  std::string test_pass(const std::string& text) {
    zefrin_def.ctlfile = test_write("exp.zfcards", text);
    // File names given on cards are looked up under this path, so the trailing slash is needed:
    // rain.txt becomes the directory, a slash and rain.txt.
    zefrin_def.flowpath = dir_.string() + "/";
    testing::internal::CaptureStdout();
    // GoogleTest allows one standard output capture at a time, so a stop inside the pass must end
    // this one before it travels on. Otherwise the next capture would abort the test program.
    try {
      readcardfile_exp();
    } catch (...) {
      testing::internal::GetCapturedStdout();
      throw;
    }
    return testing::internal::GetCapturedStdout();
  }
};

TEST_F(test_exp_cards, cards_words_counts_and_the_lines_after_the_end) {
  // The time step and drying depth are set before the pass because no card below gives them: the
  // pass takes 2.5 and 0.02 over from here.
  zefrin_def.dtime = 2.5f;
  flow_def.hmin = 0.02f;
  const std::string console = test_pass(
      "GRID_FILE \"case.cart\"\n"
      "! a comment\n"
      "\n"
      "# another\n"
      "USE_ADVECTION_TERMS OFFLINE\n"
      "USE_MIXING_TERMS off\n"
      "BOUND_ADVECTION_EXTRAP_COEFFICIENT 0.5\n"
      "SED_TRAN_FORMULATION EXNER\n"
      "STRUCT_CUL_DIA 1.5\n"
      "STRUCT_RM 3 17\n"
      "  18, 19\n"
      "STRUCT_RM_POR 0.3\n"
      "STRUCT_CUL 2 1 2 3 4\n"
      "STRUCT_CUL_LEN 7.0 m\n"
      "END_PARAMETERS\n"
      "THETA_CRITICAL 0.06\n");
  const exp_global_def_t& e = exp_global_def;
  const exp_structures_def_t& s = exp_structures_def;
  EXPECT_EQ(e.dt, 2.5f);
  EXPECT_EQ(e.drydep, 0.02f);
  EXPECT_EQ(e.advterms, 0);                   // "OFF" begins the word
  EXPECT_EQ(e.mixterms, 1);                   // lower case does not count
  EXPECT_EQ(e.bndadvcoef, 0.5f);              // the card word is compared on 30 characters
  EXPECT_EQ(e.isedform, 2);                   // EXNER is LUND_KAMO
  EXPECT_EQ(e.thetacr, 0.06f);                // read after END_PARAMETERS
  EXPECT_EQ(s.nrm, 3);
  // The count 3 is filled across the line break, and a comma separates like a blank: 17 from the
  // card's own line, then 18 and 19 from the next.
  EXPECT_EQ(std::vector<int>(s.rmcell.begin(), s.rmcell.end()), (std::vector<int>{17, 18, 19}));
  // One porosity serves the whole list, so 0.3 is expected three times.
  EXPECT_EQ(std::vector<float>(s.rmpor.begin(), s.rmpor.end()), (std::vector<float>{0.3f, 0.3f, 0.3f}));
  EXPECT_EQ(s.ncul, 2);
  // After the count 2 come four numbers, two cells for each culvert, and the last of them is the
  // second culvert's second cell.
  EXPECT_EQ(s.culcell2(2), 4);
  EXPECT_EQ(s.culdia(1), 0.67f);  // the diameter card came before the count, and says so
  const std::string text = log();
  EXPECT_NE(text.find("WARNING: STRUCT_CUL_DIA before STRUCT_CUL is read, not used: the culverts keep their default "
                      "(give it after STRUCT_CUL)\n  Line 9: STRUCT_CUL_DIA 1.5\n  File: " +
                      zefrin_def.ctlfile),
            std::string::npos)
      << text;
  // Unlike the diameter, the length follows the count, so its single value reaches the second
  // culvert as well; the unit after it does no harm.
  EXPECT_EQ(s.cullen(2), 7.0f);
  EXPECT_NE(console.find(" WARNING: UNRECOGNIZED CARD: GRID_FILE\n"), std::string::npos) << console;
  // Only the exclamation mark opens a comment here. A line starting with # is taken as a card and
  // warned about.
  EXPECT_NE(console.find(" WARNING: UNRECOGNIZED CARD: #\n"), std::string::npos);
  EXPECT_EQ(console.find("UNRECOGNIZED CARD: !"), std::string::npos);
  EXPECT_EQ(console.find("UNRECOGNIZED CARD: END_PARAMETERS"), std::string::npos);
  EXPECT_NE(console.find("number of RM cells = 3"), std::string::npos);
}

TEST_F(test_exp_cards, formulation_words) {
  // Each card is paired with the formulation number it must leave. COHESIVE_E selects 5 without a
  // formulation card, and the unknown word leaves the 0 it found.
  const std::vector<std::pair<std::string, int>> rows = {
      {"SED_TRAN_FORMULATION WATANABE\n", 1}, {"SED_TRAN_FORMULATION A-D\n", 3}, {"SED_TRAN_FORMULATION COHES\n", 5},
      {"COHESIVE_E 0.002\n", 5}, {"SED_TRAN_FORMULATION VAN_RIJN\n", 0}};
  for (const auto& [card, form] : rows) {
    // The settings go back to their defaults so that no row inherits a number from the one before,
    // while the log is kept because the checks after the loop search the warnings of all rows.
    test_reset_keeping_log();
    test_pass(card);
    EXPECT_EQ(exp_global_def.isedform, form) << card;
  }
  // Only the word of no formulation warns, naming the words taken; so does a density word neither ON nor OFF.
  std::string text = log();
  EXPECT_NE(text.find("WARNING: SED_TRAN_FORMULATION VAN_RIJN is not a formulation of the explicit solver, nothing "
                      "changed, line 1 of "),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("; the formulations: WATANABE LUND_KAMO EXNER A-D COHES\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("SED_TRAN_FORMULATION WATANABE"), std::string::npos) << text;
  // OFF comes first so that the final true can only come from the second line.
  test_pass("SALINITY_DENSITY OFF\nSALINITY_DENSITY YES\n");
  EXPECT_TRUE(exp_global_def.saldensity);
  text = log();
  EXPECT_NE(text.find("WARNING: SALINITY_DENSITY YES is not one of its words, taken as ON, line 2 of "),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("SALINITY_DENSITY OFF"), std::string::npos) << text;
}

TEST_F(test_exp_cards, boundary_modification_series_and_rainfall_files) {
  // The middle pair is written with a comma to show that both separators are read.
  test_write("mod.txt", "0.0 0.1\n2.0, 0.3\n5.0 -0.2\n");
  test_write("rain.txt", "0.0 0.0\n");
  test_pass("MODIFY_BC_VARIABLE mod.txt\nRF_FILENAME rain.txt\nRF_FRAC_RO 1.0\n");
  const exp_bndcond_def_t& b = exp_bndcond_def;
  EXPECT_TRUE(b.modbc);
  EXPECT_EQ(std::vector<float>(b.modbctime.begin(), b.modbctime.end()), (std::vector<float>{0.0f, 2.0f, 5.0f}));
  // The arrays count from 1, so index 3 is the last of the three pairs.
  EXPECT_EQ(b.modbcval(3), -0.2f);
  EXPECT_TRUE(exp_transport_def.rfon);
  EXPECT_EQ(exp_transport_def.rffile, dir_.string() + "/rain.txt");
  EXPECT_EQ(exp_transport_def.rffracro, 1.0f);
}

TEST_F(test_exp_cards, errors_name_the_card_line_and_file) {
  struct row {
    std::string text, expect;
  };
  // Some rows look for the reason and others for the echoed line with its number. The fraction is
  // tried beyond both ends, 1.5 and -0.1, and zero is refused for a porosity and a diameter.
  const std::vector<row> rows = {
      {"STRUCT_RM 1 5\nSTRUCT_RM 1 6\n", "The card may be given only once"},
      {"MODIFY_BC_CONSTANT 0.1\nMODIFY_BC_CONSTANT 0.2\n", "Line 2: MODIFY_BC_CONSTANT 0.2"},
      {"THETA_CRITICAL high\n", "Value must be a number"},
      {"STRUCT_CUL 2 1 2 3\n", "Values must be numbers, as many as the count asks for"},
      {"RF_FRAC_RO 1.5\n", "Value must be a fraction from 0 to 1"},
      {"RF_FRAC_RO -0.1\n", "Line 1: RF_FRAC_RO -0.1"},
      {"STRUCT_RM_POR 0\n", "Value must be a porosity above 0 and at most 1"},
      {"STRUCT_RM 1 5\nSTRUCT_RM_B -3\n", "Line 2: STRUCT_RM_B -3"},
      {"STRUCT_CUL_DIA 0\n", "Value must be a diameter above 0 and at most 10000 m"},
      {"STRUCT_CUL_LEN -5\n", "Value must be a length of 0 m or more"},
      {"STRUCT_CUL_FRIC -0.02\n", "Value must be a Manning coefficient of 0 or more"},
      {"MODIFY_BC_VARIABLE missing.txt\n", "Boundary modification file not found: " + dir_.string() + "/missing.txt"},
      {"RF_FILENAME nowhere.txt\n", "Rainfall file not found"},
  };
  for (const row& r : rows) {
    test_reset_keeping_log();
    // The helper rethrows after closing its capture, so the stop reaches this call and its text
    // can be searched.
    const std::string log = test_error_of([&] { test_pass(r.text); });
    EXPECT_NE(log.find(r.expect), std::string::npos) << r.text << log;
    EXPECT_NE(log.find("File: " + dir_.string() + "/exp.zfcards"), std::string::npos) << log;
  }
}

TEST_F(test_exp_cards, set_up_summary) {
  exp_global_def_t& e = exp_global_def;
  // The summary prints what is in force: on a telescoping grid the two switches act.
  geo_def.igridtype = 1;
  // Both derived switches are on while the mixing card is off, so the expected "Mixing - OFF"
  // shows that the card's value decides on this grid.
  e.advon = e.mixon = true;
  e.mixterms = 0;
  e.advterms = 1;
  // These values have more digits than the summary prints: 0.4567 appears as 0.457, 1234.56 as
  // 1234.6 and 7.89 as 7.9.
  e.cour_start = 0.4567f;
  e.guard_vol0 = 1234.56;
  e.film_vol0 = 7.89;
  e.bndadvcoef = 1.0f;
  e.dt = 0.5f;
  zefrin_def.rampdur = 0.0f;
  hot_def.coldstart = true;
  struct row {
    float tdurhrs;
    std::string duration;
  };
  // A run of 24 hours is still printed in hours. Above that the line changes to days and whole
  // hours, so 24.5 shows as 1 day and 0 hours.
  const std::vector<row> rows = {
      {24.0f, "  Run Duration    - 24.000 hrs         Ramp Duration          -   0.000 hrs\n"},
      {24.5f, "  Run Duration    - 1 days, 0 hrs      Ramp Duration   - 0.000 hrs\n"}};
  for (const row& r : rows) {
    zefrin_def.tdurhrs = r.tdurhrs;
    // The log must be empty here, since it is compared whole with one summary below.
    test_take_log();
    testing::internal::CaptureStdout();
    print_status();
    const std::string console = testing::internal::GetCapturedStdout();
    const std::string expect =
        "\n"
        " *********************\n"
        " * SETUP INFORMATION *\n"
        " *********************\n"
        "\n"
        " HYDRODYNAMICS\n"
        "  Wall Friction   - OFF                Mixing                 - OFF\n"
        "  Advection       - ON                 Advection Extrap Coeff -    1.000\n" +
        r.duration +
        "  Run type        - COLDSTART\n"
        "  Solution scheme - EXPLICIT           Timestep               -  0.500 secs\n"
        "  Courant number  - 0.457 (largest of the start state, (|u| + sqrt(gh)) dt/dx)\n"
        "  Water           - 1234.6 m^3 at the start, 7.9 m^3 of it in the dry cells (their film)\n"
        "  Structures      - OFF\n"
        "\n";
    EXPECT_EQ(console, expect);
    EXPECT_EQ(test_take_log(), expect);
  }
  // A warm start has no run-type line. On a Cartesian grid the mixing is on whatever its switch says.
  hot_def.coldstart = false;
  // The mixing card is still 0 from above, so the ON expected below comes from the derived switch.
  geo_def.igridtype = 0;
  testing::internal::CaptureStdout();
  print_status();
  const std::string warm = testing::internal::GetCapturedStdout();
  EXPECT_EQ(warm.find("Run type"), std::string::npos);
  EXPECT_NE(warm.find("Mixing                 - ON \n"), std::string::npos) << warm;
}

// USE_ADVECTION_TERMS OFF and USE_MIXING_TERMS OFF act on the Cartesian grid too, through the common flow
// cards (advection NONE, an eddy viscosity of 0): the set-up has nothing to warn about them.
TEST_F(test_exp_cards, term_switches_act_on_a_cartesian_grid) {
  const std::string text = "USE_ADVECTION_TERMS OFF\nUSE_MIXING_TERMS OFF\n";
  card_file ctl = card_file::from_text("terms.zfcards", text);
  std::string keyword;
  testing::internal::CaptureStdout();
  // The same two cards go first through the common flow reader, which must claim both, and then
  // through the explicit pass, as each keeps its own settings.
  while (read_keyword(ctl, keyword)) {
    bool found = false;
    flow_cards(ctl, keyword, found);
    EXPECT_TRUE(found) << keyword;
  }
  testing::internal::GetCapturedStdout();
  test_pass(text);
  geo_def.igridtype = 0;
  // Emptied after both readings, so the last check sees only what the set-up and the inactive-card
  // check write.
  test_take_log();
  testing::internal::CaptureStdout();
  prestart_exp();
  exp_warn_inactive_cards();
  testing::internal::GetCapturedStdout();
  const exp_global_def_t& e = exp_global_def;
  EXPECT_FALSE(e.advon);
  EXPECT_EQ(flow_def.mturb, turb_constant);
  EXPECT_EQ(flow_def.visconst, 0.0f);
  EXPECT_EQ(test_take_log().find("does not act"), std::string::npos);
}

TEST_F(test_exp_cards, derived_settings) {
  // Advection scheme 0 turns the derived advection switch off, while mixing stays on by default.
  flow_def.iadvsch = 0;
  zefrin_def.timehrs = 3.0f;
  exp_global_def.bndadvcoef = 0.7f;
  prestart_exp();
  const exp_global_def_t& e = exp_global_def;
  EXPECT_FALSE(e.advon);
  EXPECT_TRUE(e.mixon);
  EXPECT_EQ(e.extrapcoef, 0.7f);
  EXPECT_EQ(zefrin_def.timehrs, 0.0f);  // a cold start begins at 0
  EXPECT_EQ(e.tstarthrs, 0.0f);
  EXPECT_FALSE(e.legacysed);
  hot_def.coldstart = false;
  // The cold start above set the clock to 0, so it is given again before the second call. The
  // reference e shows the new results because it refers to the global itself.
  zefrin_def.timehrs = 3.0f;
  prestart_exp();
  EXPECT_EQ(e.tstarthrs, 3.0f);  // a continued run starts at its restored clock
  EXPECT_EQ(zefrin_def.timehrs, 3.0f);
}

}  // namespace zefrin
