// Output cards and time lists: every keyword is claimed (and nothing else), card values, the merging of
// time-list rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "output/test_out_fixture.h"

namespace zefrin {

namespace {

// The output keywords as the control files spell them, written out independently of the card table.
const std::vector<std::string> test_keywords = {
    "END", "OUTPUT_PATH", "SIMULATION_LABEL", "ORVID_COMPRESSION", "OUTPUT_GLOBAL_ORVID", "GLOBAL_ORVID",
    "GLOBAL_ORVID_OUTPUT", "GLOBAL_TECPLOT_FILES", "GLOBAL_SUPER_FILES", "GLOBAL_SUPER_ASCII",
    "USE_COMMON_SOLUTION_FILE", "WRITE_ASCII_INPUT_FILES", "OUTPUT_ASCII_INPUT", "OUTPUT_WAVE_DETAILS",
    "WAVE_OUTPUT_DETAILS", "CELL_AREA_OUTPUT", "OUTPUT_CELL_AREA", "OUTPUT_AREA", "AREA_OUTPUT",
    "GEOMETRY_OUTPUT", "OUTPUT_GEOMETRY", "GEO_CELLS_OUTPUT", "OUTPUT_GEO_CELLS", "NODE_TO_CELL_OUTPUT",
    "OUTPUT_NODE_TO_CELL", "CELL_TO_NODE_OUTPUT", "OUTPUT_CELL_TO_NODE", "CELL_TO_CELL_OUTPUT",
    "OUTPUT_CELL_TO_CELL", "ELAPSED_TIME_INTERVAL", "WSE_OUT_TIMES_LIST", "GLOBAL_WATER_LEVEL_OUTPUT",
    "WSE_OUT_FILE", "WSE_SOL_FILE", "VEL_OUT_TIMES_LIST", "GLOBAL_VELOCITY_OUTPUT", "VEL_OUT_FILE",
    "VEL_SOL_FILE", "EDDY_OUT_TIMES_LIST", "VISC_OUT_TIMES_LIST", "EDDY_VISCOSITY_OUT_TIMES_LIST",
    "GLOBAL_EDDY_VISCOSITY_OUTPUT", "EDDY_VISCOSITY_OUT_FILE", "EDDY_OUT_FILE", "VISC_OUT_FILE",
    "VISC_SOL_FILE", "SED_OUT_TIMES_LIST", "SED_OUT_FILE", "SED_SOL_FILE", "SEDIMENT_OUTPUT_FILE",
    "MORPH_OUT_TIMES_LIST", "GLOBAL_MORPHOLOGY_OUTPUT", "MORPH_OUT_FILE", "MORPHOLOGY_OUTPUT_FILE",
    "GLOBAL_SALINITY_OUTPUT", "SAL_OUT_FILE", "SALT_OUT_FILE", "SALINITY_OUTPUT_FILE", "WAVE_OUT_TIMES_LIST",
    "WAVES_OUT_TIMES_LIST", "GLOBAL_WAVES_OUTPUT", "GLOBAL_WAVE_OUTPUT", "WAVE_OUT_FILE", "WAVES_OUT_FILE",
    "WAVE_SOL_FILE", "GLOBAL_WIND_OUTPUT", "WIND_OUT_FILE", "WIND_SOL_FILE", "WIND_OUTPUT_FILE",
    "TRANS_OUT_TIMES_LIST", "GLOBAL_TRANS_RATE_OUTPUT", "TRANS_OUT_FILE", "TRANSPORT_OUTPUT_FILE",
    "BED_OUT_TIMES_LIST", "BEDCOMP_OUT_TIMES_LIST", "BED_OUT_FILE", "BED_SOL_FILE", "BEDCOMP_OUT_FILE",
    "BEDCOMP_SOL_FILE", "SEDMIX_OUT_TIMES_LIST", "FRAC_OUT_TIMES_LIST", "SEDMIX_OUT_FILE",
    "WAVE_DETAILS_OUT_TIMES_LIST", "WAVEADV_OUT_FILE", "WAVEADV_OUTPUT_FILE", "STRESS_OUT_TIMES_LIST",
    "BED_SHEAR_STRESS_OUT_TIMES_LIST", "ROUGHNESS_OUT_TIMES_LIST", "ROUGH_OUT_TIMES_LIST",
    "ROUGHNESS_STRESS_OUT_TIMES_LIST", "FRICTION_OUT_TIMES_LIST", "FRIC_OUT_TIMES_LIST",
    "BED_SHEAR_STRESS_OUT_FILE", "SHEAR_OUT_FILE", "ROUGHNESS_OUT_FILE", "ROUGHNESS_OUTPUT_FILE",
    "GLOBAL_TEMPERATURE_OUTPUT", "HEAT_OUT_FILE", "TEMPERATURE_OUTPUT_FILE", "VEL_MAG_OUTPUT",
    "OUTPUT_VELOCITY_MAGNITUDE", "VELOCITY_MAGNITUDE_OUTPUT", "TOTAL_VEL_OUTPUT", "OUTPUT_TOTAL_VELOCITY",
    "TOTAL_FLUX_VELOCITY_OUTPUT", "TOTAL_FLUX_VEL_OUTPUT", "TOTAL_VEL_MAG_OUTPUT",
    "OUTPUT_TOTAL_VELOCITY_MAGNITUDE", "TOTAL_FLUX_VELOCITY_MAG_OUTPUT", "TOTAL_FLUX_VEL_MAG_OUTPUT",
    "PRED_CUR_VEL_OUTPUT", "PREDICTED_CURRENT_VELOCITY_OUTPUT", "VELOCITY_GRADIENT_OUTPUT",
    "OUTPUT_VELOCITY_GRADIENT", "VELOCITY_CURVATURE_OUTPUT", "OUTPUT_VELOCITY_CURVATURE",
    "STREAMWISE_CURVATURE_OUTPUT", "OUTPUT_STREAMWISE_CURVATURE", "VELOCITY_RESIDUALS_OUTPUT",
    "OUTPUT_VELOCITY_RESIDUALS", "PRESSURE_OUTPUT", "WATER_PRESSURE_OUTPUT", "OUTPUT_PRESSURE", "PRES_OUTPUT",
    "OUTPUT_WATER_PRESSURE", "PRESSURE_GRADIENT_OUTPUT", "WATER_PRES_GRAD_OUTPUT", "OUTPUT_PRESSURE_GRADIENT",
    "PRES_GRAD_OUTPUT", "TOTAL_DEPTH_OUTPUT", "WATER_DEPTH_OUTPUT", "TOTAL_WATER_DEPTH_OUTPUT",
    "OUTPUT_WATER_DEPTH", "PRED_WATER_DEPTH_OUTPUT", "PREDICTED_TOTAL_WATER_DEPTH_OUTPUT",
    "PREDICTED_WATER_DEPTH_OUTPUT", "PREDICTED_WATER_LEVEL_OUTPUT", "PREDICTED_WATER_ELEVATION_OUTPUT",
    "PRED_WATER_LEVEL_OUTPUT", "PREDICTED_WATER_SURFACE_ELEVATION_OUTPUT", "WATER_LEVEL_GRADIENT_OUTPUT",
    "OUTPUT_WATER_LEVEL_GRADIENT", "PRESSURE_CORRECTION_OUTPUT", "PRES_COR_OUTPUT", "OUTPUT_PRES_COR",
    "OUTPUT_PRESSURE_CORRECTION", "PRESSURE_CORRECTION_GRADIENT_OUTPUT", "PRES_COR_GRAD_OUTPUT",
    "OUTPUT_PRES_COR_GRAD", "OUTPUT_PRESSURE_CORRECTION_GRADIENT", "VOL_RES_OUTPUT", "VOLUME_RESIDUAL_OUTPUT",
    "OUTPUT_VOLUME_RESIDUAL", "VOLUME_BALANCE_OUTPUT", "OUTPUT_VOLUME_BALANCE", "PRESSURE_RESIDUALS_OUTPUT",
    "OUTPUT_PRESSURE_RESIDUALS", "CONC_OUTPUT", "CONCENTRATION_OUTPUT", "OUTPUT_CONC", "OUTPUT_CONCENTRATION",
    "CAPAC_OUTPUT", "CAPACITY_OUTPUT", "OUTPUT_CAPAC", "OUTPUT_CAPACITY", "CONC_FRAC_OUTPUT",
    "OUTPUT_CONC_FRAC", "OUTPUT_CONCENCTRATION_FRACTION", "FRAC_SUSP_OUTPUT", "SUSP_FRAC_OUTPUT",
    "OUTPUT_FRAC_SUSP", "FRACTION_SUSPENDED_OUTPUT", "ADAPTATION_COEFFICIENT_TOTAL_OUTPUT",
    "OUTPUT_ADAPTATION_COEFFICIENT_TOTAL", "ADAPTATION_TOTAL_OUTPUT", "OUTPUT_ADAPTATION_TOTAL", "MORPH_OUTPUT",
    "OUTPUT_MORPH", "OUTPUT_MORPHOLOGY_CHANGE", "THICKNESS_OUTPUT", "OUTPUT_THICKNESS",
    "LAYER_THICKNESS_OUTPUT", "OUTPUT_LAYER_THICKNESS", "BED_FRAC_OUTPUT", "BED_FRACTION_OUTPUT",
    "OUTPUT_BED_FRAC", "OUTPUT_BED_FRACTION", "SIZE_FRACTION_OUTPUT", "OUTPUT_SIZE_FRACTION", "SED_FRAC_OUTPUT",
    "OUTPUT_SED_FRACTION", "WAVE_DISS_OUTPUT", "WAVE_DISSIP_OUTPUT", "WAVE_BREAK_DISS_OUTPUT",
    "WAVE_DISSIPATION_OUTPUT", "WAVE_RAD_OUTPUT", "WAVE_STRESS_OUTPUT", "WAVE_RADIATION_STRESS_OUTPUT",
    "WAVE_BREAK_INDEX_OUTPUT", "WAVE_BREAKING_INDEX_OUTPUT", "WAVE_BOT_ORB_VEL_OUTPUT", "WAVE_ORB_VEL_OUTPUT",
    "WAVE_LENGTH_OUTPUT", "OUTPUT_WAVE_LENGTH", "WAVE_VELOCITY_OUTPUT", "OUTPUT_WAVE_VELOCITY",
    "WAVE_VEL_OUTPUT", "WAVE_FLUX_VELOCITY_OUTPUT", "WAVE_VELOCITY_MAGNITUDE_OUTPUT",
    "OUTPUT_WAVE_VELOCITY_MAGNITUDE", "WAVE_VEL_MAG_OUTPUT", "WAVE_FLUX_VELOCITY_MAG_OUTPUT",
    "WAVE_FLUX_VEL_MAG_OUTPUT", "ROLLER_ENERGY_OUTPUT", "OUTPUT_ROLLER_ENERGY", "ROLLER_STRESS_OUTPUT",
    "OUTPUT_ROLLER_STRESS", "ROLLER_DISSIPATION_OUTPUT", "OUTPUT_ROLLER_DISSIPATION", "WIND_MAG_OUTPUT",
    "OUTPUT_WIND_MAG", "WIND_MAGNITUDE_OUTPUT", "OUTPUT_WIND_MAGNITUDE", "WIND_STRESS_OUTPUT",
    "OUTPUT_WIND_STRESS", "WIND_STRESS_MAG_OUTPUT", "OUTPUT_WIND_STRESS_MAG", "ATM_PRESS_OUTPUT",
    "OUTPUT_ATM_PRESS", "ATM_PRES_OUTPUT", "OUTPUT_ATM_PRES", "OUTPUT_ATMOSPHERIC_PRESSURE",
    "ATM_PRESS_GRAD_OUTPUT", "OUTPUT_ATM_PRESS_GRAD", "ATM_PRES_GRAD_OUTPUT", "OUTPUT_ATM_PRES_GRAD",
    "OUTPUT_ATMOSPHERIC_PRESSURE_GRADIENT", "MEAN_BED_SHEAR_STRESS_OUTPUT", "OUTPUT_MEAN_BED_SHEAR_STRESS",
    "NORMALIZED_BED_ROUGHNESS_OUTPUT", "NORMALIZED_ROUGHNESS_OUTPUT", "NORM_BED_ROUGH_OUTPUT",
    "NORMALIZED_APPARENT_ROUGHNESS_OUTPUT", "NORM_BED_APP_ROUGH_OUTPUT", "ROUGHNESS_HEIGHT_OUTPUT",
    "OUTPUT_ROUGHNESS_HEIGHT", "RIPPLE_ROUGHNESS_HEIGHT_OUTPUT", "OUTPUT_RIPPLE_ROUGHNESS_HEIGHT",
    "MEGARIPPLE_ROUGHNESS_HEIGHT_OUTPUT", "OUTPUT_MEGARIPPLE_ROUGHNESS_HEIGHT", "DUNE_ROUGHNESS_HEIGHT_OUTPUT",
    "OUTPUT_DUNE_ROUGHNESS_HEIGHT", "GRAIN_ROUGHNESS_HEIGHT_OUTPUT", "OUTPUT_GRAIN_ROUGHNESS_HEIGHT",
    "TRANSPORT_ROUGHNESS_HEIGHT_OUTPUT", "OUTPUT_TRANSPORT_ROUGHNESS_HEIGHT", "TIME_LIST_1", "TIME_LIST_4",
    "TIME_SERIES_1", "TIME_SERIES_4", "ELEV_OBS_CELLS_END", "FLOW_OBS_CELLS_END", "Q_TRANS_OBS_CELLS_END",
    "BED_OBS_CELLS_END", "GLBL_CONC_CAPAC_OUTPUT", "GLBL_CONCENTRATION_OUTPUT", "U_TIME_SERIES_OUTPUT",
    "V_TIME_SERIES_OUTPUT", "ETA_TIME_SERIES_OUTPUT", "X_FLOW_RATE_OUTPUT", "Y_FLOW_RATE_OUTPUT",
    "QX_TRANS_RATE_OUTPUT", "QY_TRANS_RATE_OUTPUT", "CELL_FROM_CELL_OUTPUT", "OUTPUT_CELL_FROM_CELL",
    "WAVE_DISSIP_COEF_OUTPUT", "WAVE_DISSIP_COEFF_OUTPUT", "WAVE_FRAC_BREAK_OUTPUT", "BEDLOAD_VELOCITY_OUTPUT",
    "OUTPUT_BEDLOAD_VELOCITY", "BED_LOAD_VELOCITY_OUTPUT", "OUTPUT_BED_LOAD_VELOCITY",
    "SEDIMENT_CORRECTION_TOTAL_OUTPUT", "OUTPUT_SEDIMENT_CORRECTION_TOTAL",
    "SEDIMENT_CORRECTION_SUSPENDED_OUTPUT", "OUTPUT_SEDIMENT_CORRECTION_SUSPENDED",
    "ADAPTATION_LENGTH_TOTAL_OUTPUT", "OUTPUT_ADAPTATION_LENGTH_TOTAL", "ADAPTATION_LENGTH_SUSPENDED_OUTPUT",
    "OUTPUT_ADAPTATION_SUSPENDED_TOTAL", "ADAPTATION_LENGTH_BED_OUTPUT", "OUTPUT_ADAPTATION_BED_TOTAL",
    "CONC_SUSP_OUTPUT", "OUTPUT_CONC_SUSP", "OUTPUT_CONCENCTRATION_SUSPENDED", "OUTPUT_WIND_VELOCITY",
    "WIND_VELOCITY_OUTPUT", "TIME_LIST_2", "TIME_LIST_3", "TIME_SERIES_2", "TIME_SERIES_3",
};

}  // namespace

// The spellings are tested in both directions: each listed keyword must be claimed, and the
// keywords the output cards report must be as many as those listed. Near misses and cards of other
// components follow, and those must come back unclaimed.
TEST_F(test_out, every_output_keyword_is_claimed_and_nothing_else) {
  for (const std::string& kw : test_keywords) {
    // One value line that every kind of card accepts: a number, a word, a row of a time list.
    EXPECT_TRUE(test_card(kw + (kw == "ELAPSED_TIME_INTERVAL" ? " 1" : " 1 0 1 1"))) << kw;
  }
  // The loop above cannot notice a keyword that the card table has and the list lacks; the equal
  // counts do, provided neither side repeats an entry. A new output card therefore has to be added
  // to the list here as well.
  EXPECT_EQ(out_card_keywords().size(), test_keywords.size());
  // Keywords are matched by case: all three of these are claimed in upper case, as the loop above
  // has shown, and refused in any other spelling.
  for (std::string kw : {"wse_out_times_list", "Global_Tecplot_Files", "end"}) EXPECT_FALSE(test_card(kw + " 1")) << kw;
  // Cards that belong to other components and the observation-cell and save-point cards are not ours.
  for (std::string kw : {"SALT_OUT_TIMES_LIST", "WIND_OUT_TIMES_LIST", "HEAT_OUT_TIMES_LIST", "SAVE_POINT",
                         "ELEV_OBS_CELLS_BEGIN", "HYDRO_OUTPUT_INTERVAL"})
    EXPECT_FALSE(test_card(kw + " 1")) << kw;
}

// The cards act on global settings, so each case starts from the defaults, reads all its cards and
// only then looks at the result.
TEST_F(test_out, card_values) {
  // One case may hold several cards, separated by line breaks; the check sees the state after the
  // last of them.
  struct card_case {
    std::string lines;
    std::function<void()> check;
  };
  // Cases that give a card twice show that the later one wins: list 2 followed by list 0 leaves 0.
  // Values are matched by case like keywords, so a lower-case off after ON leaves compression at
  // 1. Times are stored in seconds: 2 hrs becomes 2 * 3600 = 7200.
  const std::vector<card_case> cases = {
      {"WSE_OUT_TIMES_LIST 2", [] { EXPECT_EQ(outgrp(grp_wse).itlist, 2); }},
      {"WSE_OUT_TIMES_LIST 2\nWSE_OUT_TIMES_LIST 0", [] { EXPECT_EQ(outgrp(grp_wse).itlist, 0); }},
      {"FRIC_OUT_TIMES_LIST 3", [] { EXPECT_EQ(outgrp(grp_fric).itlist, 3); }},
      {"GLOBAL_WATER_LEVEL_OUTPUT \"my dir/levels.h5\"",
       [] {
         // The quotes keep a name with a blank together as one value, and a relative name is put
         // behind the flow path.
         EXPECT_EQ(outgrp(grp_wse).file, zefrin_def.flowpath + "my dir/levels.h5");
         // Naming a file clears the default-name flag of that group alone; the velocity group,
         // which no card named, still has it set.
         EXPECT_FALSE(outgrp(grp_wse).defname);
         EXPECT_TRUE(outgrp(grp_vel).defname);
       }},
      {"ORVID_COMPRESSION ON", [] { EXPECT_EQ(out_def.compress, 1); }},
      {"ORVID_COMPRESSION ON\nORVID_COMPRESSION OFF", [] { EXPECT_EQ(out_def.compress, 0); }},
      {"ORVID_COMPRESSION ON\nORVID_COMPRESSION off", [] { EXPECT_EQ(out_def.compress, 1); }},
      {"ORVID_COMPRESSION ONX", [] { EXPECT_EQ(out_def.compress, 0); }},
      {"GLOBAL_TECPLOT_FILES YES", [] { EXPECT_FALSE(out_def.out_tecplot); }},
      {"GLOBAL_SUPER_ASCII ON", [] { EXPECT_TRUE(out_def.out_super); }},
      {"VEL_MAG_OUTPUT OFF", [] { EXPECT_FALSE(out_def.out_velmag); }},
      {"OUTPUT_PATH \"results/\"", [] { EXPECT_EQ(out_def.outpath, "results/"); }},
      {"SIMULATION_LABEL Bay_Run", [] { EXPECT_EQ(out_def.simlabel, "Bay_Run"); }},
      {"ELAPSED_TIME_INTERVAL 2 hrs", [] { EXPECT_FLOAT_EQ(zefrin_def.telapse, 7200.0f); }},
      {"GEOMETRY_OUTPUT ON", [] { EXPECT_TRUE(out_def.out_geometry); }},
      {"END", [] {}},
      {"BED_OBS_CELLS_END", [] {}},
  };
  for (const card_case& c : cases) {
    // This has to come before the cards are read, as it would wipe what they set. Without it a
    // compression of 1 from one case would still be there in the next.
    out_default();
    card_file f = card_file::from_text("case.zfcards", c.lines);
    // The loop reads only the keyword; out_cards gets the same card file and takes the card's
    // values from it, so the next pass finds the next keyword. It ends at the first read that does
    // not return io_ok, such as at the end of the text.
    for (std::string kw; list_read(f, text_item{kw, 37}) == io_ok;) {
      // Declared anew for each keyword, so that a claim of the card before cannot pass for a claim
      // of this one.
      bool found = false;
      out_cards(f, kw, found);
      EXPECT_TRUE(found) << c.lines;
    }
    // The checks do not know which case they belong to; the trace adds the card text to any
    // failure reported from inside them.
    SCOPED_TRACE(c.lines);
    c.check();
  }
  // The value YES is neither ON nor OFF. It leaves the setting false and gives a warning, but does
  // not stop the run, so the message is looked for after all cases have run.
  EXPECT_NE(test_take_log().find("WARNING: Invalid value for card:\nGLOBAL_TECPLOT_FILES"), std::string::npos);
}

// The second line announces two rows, which need six numbers (start, end and increment of each),
// and gives five. The third names a file card without a file.
TEST_F(test_out, card_errors_stop_the_run) {
  // A time-list number outside the four lists, and a time list with a row cut short.
  for (std::string line : {"WSE_OUT_TIMES_LIST 5", "TIME_LIST_1 2 0 24 6 12 48", "WSE_OUT_FILE"}) {
    out_default();
    // A stop arrives here as an exception and does not end the process, so all three lines are
    // tried in one test.
    EXPECT_THROW(test_card(line), run_stopped) << line;
  }
  const std::string log = test_take_log();
  // List number 5 can be read as a number, yet it is reported with the same message as a value
  // that cannot be read. The keyword stands on the line after the message.
  EXPECT_NE(log.find("ERROR: Could not read ZEFRIN-Flow Control file card:\nWSE_OUT_TIMES_LIST"), std::string::npos)
      << log;
  EXPECT_NE(log.find("ERROR: Could not read ZEFRIN-Flow Control file card:\nTIME_LIST_1"), std::string::npos) << log;
}

// A list row is start, end and increment, and a number of rows comes before the first. The rows
// are expanded and merged into one rising list of hours.
TEST_F(test_out, time_lists_merge_their_rows) {
  // The expected times are in hours, whatever unit the card gives.
  struct list_case {
    std::string card;
    std::vector<double> hours;
  };
  // Gives 0 to n - 1, so the hourly row from 0 to 720 needs 721 entries, both ends included.
  auto seq = [](int n) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(i);
    return v;
  };
  // In the two-row case, 0 to 24 by 6 and 12 to 48 by 12 share 12 and 24, so 5 + 4 times become 7.
  // Steps of 3.3337 reach 10.0011, past the end by less than 0.033, and 10 is stored. Steps of
  // 3.333 reach 9.999, which is short of the end and stays as it is. A second card for the same
  // list replaces the first, as the last case shows.
  const std::vector<list_case> cases = {
      {"TIME_LIST_1 1 0 720 1", seq(721)},
      // Equal times come from the later row; the earlier row's copies are then dropped.
      {"TIME_LIST_1 2 0 24 6 12 48 12", {0, 6, 12, 18, 24, 36, 48}},
      {"TIME_LIST_1 1 0 10 3", {0, 3, 6, 9}},
      // An end missed by less than 1 % of the increment is the row's last time, stored as the end itself.
      {"TIME_LIST_1 1 0 1 0.1666667", {0, 0.1666667, 0.3333334, 0.5000001, 0.6666668, 0.8333335, 1}},
      {"TIME_LIST_1 1 0 10 3.3337", {0, 3.3337, 6.6674, 10}},
      {"TIME_LIST_1 1 0 10 3.333", {0, 3.333, 6.666, 9.999}},
      {"TIME_LIST_1 1 5 5 1", {5}},
      {"TIME_LIST_1 1 0 3600 1800 sec", {0, 0.5, 1}},
      {"TIME_LIST_1, 1, 0, 3600, 1800, sec", {0, 0.5, 1}},
      // The first time is always kept, also 0 s with an increment of 1800 s.
      {"TIME_LIST_1 1 -1 1 1", {-1, 0, 1}},
      // A negative increment keeps the start.
      {"TIME_LIST_1 2 4 4 -1 4 4 1", {4, 4}},
      // Single times are kept as given, equal ones too; a count below 0 is taken as 0.
      {"TIME_SERIES_1 3 1 1 5", {1, 1, 5}},
      {"TIME_SERIES_1 0", {}},
      {"TIME_SERIES_1 -2 1", {}},
      {"TIME_LIST_1 1 0 2 1\nTIME_LIST_1 1 5 6 1", {5, 6}},
  };
  for (const list_case& c : cases) {
    // Cases that expect an empty list depend on this, since every case fills the same list 1.
    out_default();
    card_file f = card_file::from_text("case.zfcards", c.card);
    for (std::string kw; list_read(f, text_item{kw, 37}) == io_ok;) {
      bool found = false;
      // The claim is not checked here; only the resulting times matter in this test.
      out_cards(f, kw, found);
    }
    // Lists are numbered from 1 on the cards and from 0 in the array.
    const timelist_type& tl = out_def.timelist[0];
    // This must be an ASSERT: the loop below indexes the stored times by the expected count and
    // could run past their end if the counts differed. A mismatch ends the whole test, not just
    // this case.
    ASSERT_EQ(tl.ntimes, static_cast<int>(c.hours.size())) << c.card;
    // Hours from another unit carry the 4-byte conversion factor.
    for (std::size_t k = 0; k < c.hours.size(); ++k)
      EXPECT_NEAR(tl.times[k], c.hours[k], 1e-7 * (1.0 + c.hours[k])) << c.card;
  }
  // A row that runs backwards or has no increment would leave its list's outputs missing: it stops; so does
  // a single time before the start or below the one before it, which the output would pass over.
  for (const char* card : {"TIME_LIST_1 1 7 100 0", "TIME_LIST_1 1 10 9.5 1", "TIME_LIST_1 2 10 7 1 1 3 1",
                           "TIME_LIST_1 1 0 1 -0.5", "TIME_SERIES_1 3 5 1 3", "TIME_SERIES_1 2 -1 1"}) {
    out_default();
    card_file f = card_file::from_text("case.zfcards", card);
    std::string kw;
    // The keyword is read outside the expected throw, so that only out_cards can satisfy it.
    ASSERT_EQ(list_read(f, text_item{kw, 37}), io_ok);
    bool found = false;
    // Only one capture of standard output may be open at a time, so each pass must close its own
    // before the next begins. EXPECT_THROW catches the stop, which is why the closing call is
    // still reached.
    testing::internal::CaptureStdout();
    // One bad row is enough: in the card with rows 10 to 7 and 1 to 3, the second row is in order
    // and the run still stops. A single time of -1 stops it too, although a list row may start at
    // -1, as a case above shows.
    EXPECT_THROW(out_cards(f, kw, found), run_stopped) << card;
    testing::internal::GetCapturedStdout();
  }
  // The lists are independent.
  out_default();
  test_card("TIME_LIST_3 1 1 2 1");
  // The row from 1 to 2 by 1 gives the times 1 and 2, stored under index 2 for list 3.
  EXPECT_EQ(out_def.timelist[2].ntimes, 2);
  // The zero relies on the reset just above, because the earlier cases filled list 1.
  EXPECT_EQ(out_def.timelist[0].ntimes, 0);
}

}  // namespace zefrin
