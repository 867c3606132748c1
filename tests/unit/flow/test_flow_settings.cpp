/*
 * Checks what control-file cards do to the flow settings, what they write to the log and when they
 * stop the run. Card text goes line by line through flow_cards, and the tests then read the global
 * blocks flow_def, zefrin_def, solv_def, rol_def and heat_def. As those blocks outlive a card,
 * every test starts from flow_default, and the large table of cards also resets all blocks before
 * each row. The log is shared in the same way: test_take_log returns what has gathered and empties
 * it, so a test takes the log before it looks at the next message.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "flow/flow_def.h"
#include "flow/flow_settings.h"
#include "input/card_file.h"
#include "main/zefrin_def.h"
#include "roller/rol_def.h"
#include "solvers/solv_def.h"
#include "stacking/reset_all_blocks.h"
#include "temperature/heat_def.h"
#include "test_fixture.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "utilities/run_stopped.h"
#include "utilities/time_lib.h"
#include "utilities/zefrin_omp.h"

using namespace zefrin;

namespace {

// Fixture that puts the default settings in force before each test, after the base class has done
// its own set-up. Its two helpers divide the work: test_read_cards expects each card to be
// accepted, and test_error_of wraps it for text that must end in run_stopped.
class test_flow_settings : public test_in_folder {
 protected:
  test_flow_settings() : test_in_folder("zefrin_flow_settings_") {}
  void SetUp() override {
    test_in_folder::SetUp();
    flow_default();
  }

  // Offers every line of the text to flow_cards as the card loop does (keyword only, then the call) and
  // checks that each card is claimed and that the file stands after its line.
  void test_read_cards(const std::string& text) {
    // The name given here is the one that warnings and errors quote, and line numbers start at 1
    // again with every call.
    card_file f = card_file::from_text("test.zfcards", text);
    while (!f.at_end()) {
      std::string keyword;
      list_read(f, text_item{keyword, 37});
      // Reading the keyword has already moved the file past the card's line. A card that goes back
      // for its value must end at this same number; one that ran on into the next line would leave
      // a larger one.
      const int next = f.next_line_number();
      // Starts as false, so a true after the call can only come from flow_cards claiming the card.
      bool found = false;
      flow_cards(f, keyword, found);
      EXPECT_TRUE(found) << keyword;
      EXPECT_EQ(f.next_line_number(), next) << keyword;
    }
  }

  // Runs the cards, which must stop the run, and returns the log they wrote.
  std::string test_error_of(const std::string& text) {
    // Drops messages of earlier cards, so the returned log belongs to this text alone.
    test_take_log();
    // The exception leaves the card loop at once, so cards after the failing one are not read.
    EXPECT_THROW(test_read_cards(text), run_stopped) << text;
    return test_take_log();
  }
};

TEST_F(test_flow_settings, defaults_and_their_reset) {
  const auto& fd = flow_def;
  EXPECT_EQ(fd.iadvsch, 4);
  EXPECT_EQ(fd.mturb, 5);
  // The weighting cards can only give values from 0 to 1, so -1 cannot be mistaken for a value
  // from a card.
  EXPECT_EQ(fd.wtsch, -1.0f);
  EXPECT_EQ(fd.isolscheme, 0);
  EXPECT_FLOAT_EQ(fd.gravinv, 1.0f / 9.81f);
  EXPECT_FLOAT_EQ(fd.sqrtgrav, 3.1320919f);
  // The limit is held as a level times gravity: 20 * 9.81 = 196.2.
  EXPECT_FLOAT_EQ(fd.pmax, 196.2f);
  EXPECT_FLOAT_EQ(fd.hdryone, 0.25f);
  EXPECT_FLOAT_EQ(fd.hdrytwo, 0.1f);
  EXPECT_TRUE(fd.skewcor);
  EXPECT_TRUE(fd.adaptdt);
  EXPECT_FALSE(fd.ponding);
  EXPECT_EQ(fd.nthreads, 1);
  EXPECT_EQ(fd.nprocs, 0);
  EXPECT_EQ(zefrin_def.telapse, 21600.0f);
  EXPECT_EQ(zefrin_def.nscreen, 20);

  // A second pass over the control file starts from the defaults again; the flow state is kept.
  flow_def.iwet.allocate(3);
  // Each value set from here on differs from its default, so a field that flow_default forgot
  // would show up in the checks below.
  flow_def.grav = 1.0f;
  flow_def.mturb = turb_constant;
  flow_def.watbal = true;
  zefrin_def.rampdur = 5.0f;
  zefrin_def.nspinup = 9;
  solv_def.relax(8) = 0.3f;
  solv_def.relax(3) = 0.1f;
  solv_def.nitsolv0(1) = 7;
  solv_def.rnorm(2) = 0.5f;
  flow_default();
  EXPECT_EQ(flow_def.grav, 9.81f);
  EXPECT_EQ(flow_def.mturb, 5);
  EXPECT_FALSE(flow_def.watbal);
  // The array must survive: flow_default puts settings back but may not free the allocated flow
  // state.
  EXPECT_TRUE(flow_def.iwet.allocated());
  EXPECT_EQ(zefrin_def.rampdur, 0.0f);
  EXPECT_EQ(zefrin_def.nspinup, 0);
  // The C array counts from 0 and relax from 1, hence the ieq - 1 below. All eight entries are
  // compared, not just the two changed above.
  const float relax[] = {1.0f, 0.8f, 0.8f, 0.8f, 0.8f, 0.6f, 0.6f, 1.0f};
  for (int ieq = 1; ieq <= 8; ++ieq) EXPECT_EQ(solv_def.relax(ieq), relax[ieq - 1]) << ieq;
  EXPECT_EQ(solv_def.nitsolv0(1), 0);
  EXPECT_EQ(solv_def.rnorm(2), 0.0f);
}

// One row of the table: one or more cards, separated by line breaks, and the check to run after
// all of them have been read.
struct card_case {
  const char* cards;
  std::function<void()> check;
};

TEST_F(test_flow_settings, cards_set_their_values) {
  // The checks hold these references, not copies, so each one sees the blocks as they stand after
  // its own row's cards and not as they were when the table was built.
  const auto& fd = flow_def;
  const auto& z = zefrin_def;
  // Names the same block as z; the rows use either.
  const auto& zp = zefrin_def;
  const auto& sd = solv_def;
  // Where a card's result equals the default, an earlier card first moves the setting away, so
  // that the check proves something: TURBULENCE_MODEL CONSTANT gives 0, and subgrid must then
  // bring back 5. Values with units are checked after conversion: 0.5 ft * 0.3048 = 0.1524 m, and
  // 68 F gives (68 - 32) * 5 / 9 = 20 degrees Celsius.
  const std::vector<card_case> cases = {
      // Water properties, wetting and drying, Coriolis
      {"GRAVITY 9.7", [&] { EXPECT_FLOAT_EQ(fd.grav, 9.7f); }},
      {"GRAVITATIONAL_CONSTANT 9.8 m/s^2", [&] { EXPECT_FLOAT_EQ(fd.grav, 9.8f); }},
      {"WATER_DENSITY 1000", [&] { EXPECT_FLOAT_EQ(fd.rhow, 1000.0f); EXPECT_EQ(fd.irhow, 0); }},
      {"WATER_DENSITY 1.02 g/cm^3", [&] { EXPECT_FLOAT_EQ(fd.rhow, 1020.0f); }},
      {"WATER_TEMPERATURE 68 F", [&] { EXPECT_NEAR(fd.wtemp, 20.0f, 1e-4f); EXPECT_NEAR(heat_def.heatic, 20.0f, 1e-4f); }},
      {"WATER_KINMATIC_VISCOSITY 1.0e-6", [&] { EXPECT_FLOAT_EQ(fd.viskin, 1.0e-6f); EXPECT_EQ(fd.iviskin, 0); }},
      {"WATER_VISCOSITY_KINEMATIC 1.2d-6", [&] { EXPECT_FLOAT_EQ(fd.viskin, 1.2e-6f); }},
      {"MINIMUM_WATER_DEPTH 0.1", [&] { EXPECT_FLOAT_EQ(fd.hmin, 0.1f); }},
      {"DRYING_DEPTH 0.5 ft", [&] { EXPECT_FLOAT_EQ(fd.hdry, 0.1524f); }},
      {"ONE_CELL_DRYING_DEPTH 0.3\nDRYING_DEPTH_TWO_CELL 0.2",
       [&] { EXPECT_FLOAT_EQ(fd.hdryone, 0.3f); EXPECT_FLOAT_EQ(fd.hdrytwo, 0.2f); }},
      {"WATER_PONDING ON\nNARROW_CHANNELS on", [&] { EXPECT_TRUE(fd.ponding); EXPECT_TRUE(fd.narrowchan); }},
      {"ONE-CELL-WIDE_CHANNELS ON", [&] { EXPECT_TRUE(fd.narrowchan); }},
      {"CORIOLIS_PLANE BETA", [&] { EXPECT_EQ(fd.icoriolis, 2); }},
      {"CORIOLIS_APPROXIMATION beta\nCORIOLIS_PLANE F", [&] { EXPECT_EQ(fd.icoriolis, 1); }},
      {"2D_MODE", [] {}},
      // Time
      {"HYDRO_TIMESTEP 0.5 min", [&] {
         // 0.5 min * 60 = 30 s. The step is kept in four fields, and the card has to set them all
         // alike.
         EXPECT_EQ(z.dtime, 30.0f);
         EXPECT_EQ(z.dtimed, 30.0);
         EXPECT_EQ(z.dtime0, 30.0);
         EXPECT_EQ(z.dtime1, 30.0f);
       }},
      {"ADAPTATIVE_TIMESTEP OFF", [&] { EXPECT_FALSE(fd.adaptdt); }},
      {"STARTING_DATE_TIME 2012-01-15 06:30:00", [&] {
         EXPECT_EQ(zp.iyr, 2012);
         EXPECT_EQ(zp.imon, 1);
         EXPECT_EQ(zp.iday, 15);
         EXPECT_EQ(zp.ihr, 6);
         EXPECT_EQ(zp.imin, 30);
         EXPECT_EQ(zp.isec, 0);
         // 1 January 2012 is day 40909 after 30 December 1899.
         EXPECT_EQ(zp.jhryear, 24.0f * 40909.0f);
         // Counts the whole days since 1 January, so the 15th gives 14. The hours of the year
         // follow from it: 14 * 24 + 6.5 = 342.5.
         EXPECT_EQ(zp.jday, 14);
         EXPECT_EQ(zp.hrsofyear, 14.0f * 24.0f + 6.5f);
         EXPECT_EQ(zp.jhrstart, 24.0f * zp.jdstart);
       }},
      // Hours of the year from the calendar fields: a 4-byte day count would be minutes off by December.
      {"STARTING_DATE_TIME 2016-12-31 23:59:00", [&] {
         // 2016 is a leap year, so 365 full days lie before 31 December: 8760 + 23 + 59/60, about
         // 8783.983 hours. The sum is formed in double and rounded to float once, and the
         // comparison is exact.
         EXPECT_EQ(zp.hrsofyear, static_cast<float>(365.0 * 24.0 + 23.0 + 59.0 / 60.0));
       }},
      // The hour card keeps the date and the day of the year and recomputes the rest.
      {"STARTING_DATE_TIME 2012-01-15 06:30:10\nSTARTING_JDATE_HOUR 12", [&] {
         // The first card set 06:30:10, so the minutes and seconds checked next must have been
         // cleared, not kept. The hours of the year become 14 * 24 + 12 = 348.
         EXPECT_EQ(zp.ihr, 12);
         EXPECT_EQ(zp.imin, 0);
         EXPECT_EQ(zp.isec, 0);
         EXPECT_EQ(zp.jday, 14);
         EXPECT_EQ(zp.hrsofyear, 14.0f * 24.0f + 12.0f);
       }},
      {"STARTING_JDATE 08123", [&] {
         // The first two digits are the year and the last three the day. The rows below fix where
         // the century turns: 20 becomes 2020, but 21 becomes 1921.
         EXPECT_EQ(zp.iyr, 2008);
         EXPECT_EQ(zp.jday, 123);
         EXPECT_EQ(zp.imon, 5);  // 2008 is a leap year: day 123 is 2 May
         EXPECT_EQ(zp.iday, 2);
         EXPECT_EQ(zp.jdstart, 0.0f);
       }},
      {"STARTING_JDATE 95001", [&] { EXPECT_EQ(zp.iyr, 1995); EXPECT_EQ(zp.jday, 1); EXPECT_EQ(zp.imon, 1); }},
      {"STARTING_JDATE 20123", [&] { EXPECT_EQ(zp.iyr, 2020); }},
      {"STARTING_JDATE 21123", [&] { EXPECT_EQ(zp.iyr, 1921); }},
      {"SIMULATION_DURATION 2 days", [&] { EXPECT_EQ(zp.tdurhrs, 48.0f); EXPECT_EQ(z.tdursec, 172800.0f); }},
      {"DURATION_RUN 12", [&] { EXPECT_EQ(zp.tdurhrs, 12.0f); EXPECT_EQ(z.tdursec, 43200.0f); }},
      // Seconds stay exact: through 4-byte hours 1000 s became 1000.00006 s.
      {"DURATION_RUN 1000 sec", [&] { EXPECT_EQ(z.tdursec, 1000.0); EXPECT_EQ(zp.tdurhrs, 1000.0 / 3600.0); }},
      {"DURATION_RAMP 2", [&] { EXPECT_EQ(z.rampdur, 48.0f); }},
      {"RAMP_DURATION 6 hrs", [&] { EXPECT_EQ(z.rampdur, 6.0f); }},
      {"SPIN_UP_ITERATIONS -5", [&] { EXPECT_EQ(zp.nspinup, 0); }},
      {"SPINUP_ITERATIONS 7", [&] { EXPECT_EQ(zp.nspinup, 7); }},
      // Turbulence and wave terms
      {"PREDICTOR_CORRECTOR ON", [&] { EXPECT_TRUE(fd.predcor); }},
      {"USE_ADVECTION_TERMS ON", [&] { EXPECT_EQ(fd.iadvsch, 4); }},
      {"USE_ADVECTION_TERMS OFF", [&] { EXPECT_EQ(fd.iadvsch, 0); }},
      {"USE_MIXING_TERMS OFF", [&] { EXPECT_EQ(fd.mturb, 0); EXPECT_EQ(fd.visconst, 0.0f); }},
      {"USE_MIXING_TERMS OFF\nEDDY_VISCOSITY_CONSTANT 0.01", [&] { EXPECT_FLOAT_EQ(fd.visconst, 0.01f); }},
      {"TURBULENCE_MODEL CONSTANT", [&] { EXPECT_EQ(fd.mturb, 0); }},
      {"TURBULENCE_MODEL FALCONER", [&] { EXPECT_EQ(fd.mturb, 1); }},
      {"TURBULENCE_MODEL PARABOLIC", [&] { EXPECT_EQ(fd.mturb, 2); }},
      {"TURBULENCE_MODEL SUBGRID_WU", [&] { EXPECT_EQ(fd.mturb, 3); }},
      {"TURBULENCE_MODEL MIXING", [&] { EXPECT_EQ(fd.mturb, 4); }},
      {"TURBULENCE_MODEL CONSTANT\nTURBULENCE_MODEL SUBGRID-V2", [&] { EXPECT_EQ(fd.mturb, 5); }},
      {"TURBULENCE_MODEL CONSTANT\nTURBULENCE_MODEL subgrid", [&] { EXPECT_EQ(fd.mturb, 5); }},
      {"EDDY_VISCOSITY_BOTTOM 0.1\nEDDY_VISCOSITY_HORIZ 0.3\nEDDY_VISCOSITY_WAVE 0.6\n"
       "VISCOSITY_COEF_WAVE_BREAKING 0.2\nEDDY_VISCOSITY_MAXIMUM 5",
       [&] {
         // The five cards carry five different values, so a card that wrote to another one's field
         // would be noticed.
         EXPECT_FLOAT_EQ(fd.visbot, 0.1f);
         EXPECT_FLOAT_EQ(fd.vishor, 0.3f);
         EXPECT_FLOAT_EQ(fd.viswave, 0.6f);
         EXPECT_FLOAT_EQ(fd.visbrk, 0.2f);
         EXPECT_FLOAT_EQ(fd.vismax, 5.0f);
       }},
      {"CROSS_DIFFUSION ON\nSTOKES_VELOCITIES ON\nROLLER_VOLUME_FLUX ON", [&] {
         EXPECT_TRUE(fd.crossdiff);
         EXPECT_TRUE(fd.waveflux);
         EXPECT_TRUE(rol_def.roller_mass_flux);
       }},
      // Numerical method, solver and convergence
      {"SOLUTION_SCHEME EXPLICIT", [&] { EXPECT_EQ(fd.isolscheme, 1); }},
      {"SOLUTION_SCHEME SEMI-IMPLICIT", [&] { EXPECT_EQ(fd.isolscheme, 2); }},
      {"SOLUTION_SCHEME EXPLICIT\nSOLUTION_SCHEME IMPLICIT", [&] { EXPECT_EQ(fd.isolscheme, 0); }},
      {"SOLUTION_SCHEME explicit", [&] { EXPECT_EQ(fd.isolscheme, 0); }},
      {"RIEMANN_SOLVER HLLC", [&] { EXPECT_EQ(fd.iriemann, 3); }},
      {"RIEMANN_SOLVER ROE\nRIEMANN_SOLVER HLLX", [&] { EXPECT_EQ(fd.iriemann, 1); }},
      {"EXPLICIT_ORDER 0", [&] { EXPECT_EQ(fd.iexporder, 1); }},
      {"EXPLICIT_SOLUTION_ORDER 5", [&] { EXPECT_EQ(fd.iexporder, 2); }},
      {"SOLVER_MAX_ITER 50", [&] { EXPECT_EQ(fd.maxit, 50); EXPECT_EQ(fd.maxit0, 50); }},
      {"MATRIX_SOLVER ICCG", [&] { EXPECT_EQ(fd.isolver, 7); }},
      {"SOLVER_TYPE BICGSTAB\nMATRIX_SOLVER gmres", [&] { EXPECT_EQ(fd.isolver, 3); }},
      {"PRES_CORR_FAC 0.3\nSOR_CONSTANT 1.5", [&] { EXPECT_FLOAT_EQ(fd.ppfac, 0.3f); EXPECT_FLOAT_EQ(fd.wsor, 1.5f); }},
      {"PRES_RELAX 0.5\nVEL_RELAX 0.6", [&] {
         // Pressure relaxation sits in entry 8, not in entry 1, while the velocity card fills
         // entries 2 and 3. The last check makes sure entry 1 still has its default of 1.0.
         EXPECT_FLOAT_EQ(sd.relax(8), 0.5f);
         EXPECT_FLOAT_EQ(sd.relax(2), 0.6f);
         EXPECT_FLOAT_EQ(sd.relax(3), 0.6f);
         EXPECT_FLOAT_EQ(sd.relax(1), 1.0f);
       }},
      {"PRESS_ITER 20\nVEL_ITER 15", [&] {
         // Unlike the relaxation factors, the iteration count for pressure does go into entry 1.
         // Both nitsolv and nitsolv0 must receive it.
         EXPECT_EQ(sd.nitsolv(1), 20);
         EXPECT_EQ(sd.nitsolv0(1), 20);
         for (int ieq = 2; ieq <= 3; ++ieq) {
           EXPECT_EQ(sd.nitsolv(ieq), 15);
           EXPECT_EQ(sd.nitsolv0(ieq), 15);
         }
         // Entry 4 belongs to neither card, so a loop running one entry too far would be caught
         // here.
         EXPECT_EQ(sd.nitsolv0(4), 0);
       }},
      {"PRES_MAX_RES 1e-2\nPRES_TARGET_RES 1e-3\nPRES_MIN_RES 1e-9\nVEL_MAX_RES 0.1\n"
       "VEL_TARGET_RES 1e-2\nVEL_MIN_RES 1e-6",
       [&] {
         // Six different limits again, so that maximum, target and minimum cannot be exchanged
         // unnoticed, nor pressure with velocity.
         EXPECT_FLOAT_EQ(fd.prmax, 1e-2f);
         EXPECT_FLOAT_EQ(fd.prtarget, 1e-3f);
         EXPECT_FLOAT_EQ(fd.prmin, 1e-9f);
         EXPECT_FLOAT_EQ(fd.uvmax, 0.1f);
         EXPECT_FLOAT_EQ(fd.uvtarget, 1e-2f);
         EXPECT_FLOAT_EQ(fd.uvmin, 1e-6f);
       }},
      {"VELOCITY_MAX -4", [&] { EXPECT_EQ(fd.velmax, 4.0f); }},
      {"WSE_MAX -3", [&] { EXPECT_FLOAT_EQ(fd.pmax, 3.0f * 9.81f); }},
      // The level is scaled by the gravity in force when the card is read.
      {"GRAVITY 10\nWATER_LEVEL_MAXIMUM 2\nGRAVITY 9", [&] { EXPECT_FLOAT_EQ(fd.pmax, 20.0f); }},
      {"ADVECTION_SCHEME SMART", [&] { EXPECT_EQ(fd.iadvsch, 18); }},
      {"ADVECTION_SCHEME NONE", [&] { EXPECT_EQ(fd.iadvsch, 0); }},
      {"ADVECTION_SCHEME FOO", [&] { EXPECT_EQ(fd.iadvsch, 4); }},
      {"TEMPORAL_SCHEME THREE-LEVEL", [&] { EXPECT_EQ(fd.wtsch, 1.0f); }},
      {"IMPLICIT_SCHEME TWO-LEVEL", [&] { EXPECT_EQ(fd.wtsch, 0.0f); }},
      {"IMPLICIT_WEIGHTING_FACTOR 1.5", [&] { EXPECT_EQ(fd.wtsch, 1.0f); }},
      {"IMPLICIT_WEIGHTING_FACTOR -0.5", [&] { EXPECT_EQ(fd.wtsch, 0.0f); }},
      {"IMPLICIT_WEIGHTING_FACTOR 0.25", [&] { EXPECT_EQ(fd.wtsch, 0.25f); }},
      {"NUM_THREADS 100000", [&] { EXPECT_EQ(fd.nprocs, processor_count()); EXPECT_EQ(fd.nthreads, fd.nprocs); }},
      {"OPENMP_THREADS 1", [&] { EXPECT_EQ(fd.nthreads, 1); EXPECT_EQ(fd.nprocs, processor_count()); }},
      {"NUM_THREADS 0", [&] { EXPECT_EQ(fd.nthreads, 1); }},
      {"SKEWNESS_CORRECTION OFF\nVOLUME_CORRECTION ON\nMAKE_FLOW_1D 1\nWATER_VOLUME_BALANCE ON", [&] {
         EXPECT_FALSE(fd.skewcor);
         EXPECT_TRUE(fd.volcorr);
         EXPECT_EQ(fd.iflow1d, 1);
         EXPECT_TRUE(fd.watbal);
       }},
      // A relative name, with a folder or without, is taken from the control file's folder.
      {"PARAMS_FILE bay_mp.h5", [&] { EXPECT_EQ(z.mpfile, "/runs/bay/bay_mp.h5"); }},
      {"PARAMS_FILE \"data/bay_mp.h5\"", [&] { EXPECT_EQ(z.mpfile, "/runs/bay/data/bay_mp.h5"); }},
      {"PARAMS_FILE \"../data/bay_mp.h5\"", [&] { EXPECT_EQ(z.mpfile, "/runs/bay/../data/bay_mp.h5"); }},
      {"PARAMS_FILE /data/bay_mp.h5", [&] { EXPECT_EQ(z.mpfile, "/data/bay_mp.h5"); }},
  };
  for (const card_case& c : cases) {
    SCOPED_TRACE(c.cards);
    // flow_default keeps the flow state, so it is not enough to separate the rows. Resetting all
    // blocks first and then setting the defaults lets each row start alike, whatever the row
    // before it changed.
    reset_all_blocks();
    flow_default();
    // Must be set after the reset and before the cards are read, because the PARAMS_FILE rows
    // expect relative names to be joined to this folder.
    zefrin_def.flowpath = "/runs/bay/";
    test_read_cards(c.cards);
    c.check();
  }
}

TEST_F(test_flow_settings, long_file_names_are_kept_whole) {
  // 6 + 240 + 6 = 252 characters, and absolute, so no folder is put in front and the stored name
  // must equal the card's.
  const std::string name = "/data/" + std::string(240, 'a') + "_mp.h5";
  test_read_cards("PARAMS_FILE " + name);
  EXPECT_EQ(zefrin_def.mpfile, name);
}

TEST_F(test_flow_settings, other_cards_are_left_to_the_next_reader) {
  // Names are compared exactly: case and a longer or shorter spelling count.
  for (const char* line : {"GRID_FILE bay_grid.h5", "gravity 9", "VELOCITY_MAXIMUMS 3", "WSE_MA 3", "! GRAVITY 3"}) {
    card_file f = card_file::from_text("test.zfcards", std::string(line) + "\nGRAVITY 5\n");
    std::string keyword;
    list_read(f, text_item{keyword, 37});
    // Starts as true, the opposite of test_read_cards, so flow_cards has to clear the flag itself
    // for a card it does not know.
    bool found = true;
    flow_cards(f, keyword, found);
    EXPECT_FALSE(found) << line;
    EXPECT_EQ(f.next_line_number(), 2) << line;
  }
  EXPECT_EQ(flow_def.grav, 9.81f);
}

TEST_F(test_flow_settings, warnings_keep_the_run_going) {
  test_read_cards("USE_ADVECTION_TERMS OFF");
  EXPECT_EQ(test_take_log(),
            "\nWARNING: Turning off advection\n  Only recomended for testing or idealized cases\n\n");
  // OFFLINE has the effect of OFF, so this card goes by the beginning of the word and not by the
  // whole of it.
  test_read_cards("USE_MIXING_TERMS OFFLINE");
  EXPECT_EQ(test_take_log(),
            "\nWARNING: Turning off diffusion\n  Only recomended for testing or idealized cases\n\n");
  // Lower case is not recognised here. The card falls back to the subgrid model, which is the
  // default anyway, so only the warning tells the two apart.
  test_read_cards("TURBULENCE_MODEL subgrid");
  EXPECT_EQ(test_take_log(),
            "\nWARNING: Invalid turbulence model\n  Check ZEFRIN-Flow Card File\n  Using Subgrid model\n\n");
  // An unknown scheme keeps the one in force and says so, naming the word, the line and the words taken;
  // once the scheme is 0, every unknown word warns of it again.
  flow_default();
  // The scheme in force is the default 4, which the warning has to name as EXPONENTIAL.
  test_read_cards("ADVECTION_SCHEME FOO");
  std::string log = test_take_log();
  EXPECT_NE(log.find("WARNING: ADVECTION_SCHEME FOO is not a scheme, kept EXPONENTIAL, line 1 of test.zfcards; "
                     "the schemes: NONE UPWIND HYBRID"),
            std::string::npos)
      << log;
  // The message about advection being off depends on the scheme being 0, and here it is still 4.
  EXPECT_EQ(log.find("Turning off advection"), std::string::npos) << log;
  EXPECT_EQ(flow_def.iadvsch, 4);
  // Schemes without a correction of their own run as UPWIND, and say so; cross diffusion is stored only.
  test_read_cards("ADVECTION_SCHEME HLPA\nADVECTION_SCHEME KOREN\nCROSS_DIFFUSION OFF\nCROSS_DIFFUSION ON");
  log = test_take_log();
  // HLPA is taken without a word, so its name may not appear anywhere in the log of the four
  // cards.
  EXPECT_EQ(log.find("HLPA"), std::string::npos) << log;
  EXPECT_NE(log.find("WARNING: ADVECTION_SCHEME KOREN is read, not used by this build: the transport runs UPWIND, "
                     "line 2 of test.zfcards"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("WARNING: CROSS_DIFFUSION ON is read, not used by this build: the eddy viscosity terms are "
                     "formed without cross diffusion, line 4 of test.zfcards"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("CROSS_DIFFUSION OFF"), std::string::npos) << log;
  test_read_cards("ADVECTION_SCHEME NONE");
  EXPECT_NE(test_take_log().find("WARNING: Turning off advection"), std::string::npos);
  test_read_cards("ADVECTION_SCHEME FOO");
  EXPECT_NE(test_take_log().find("WARNING: Turning off advection"), std::string::npos);
  EXPECT_EQ(flow_def.iadvsch, 0);
  // A word the card takes that changes nothing is silent.
  test_read_cards("USE_MIXING_TERMS ON\nUSE_ADVECTION_TERMS ON\nTEMPORAL_SCHEME TWO-LEVEL\nCORIOLIS_PLANE F");
  EXPECT_EQ(test_take_log(), "");
  // A word the card does not take: one warning, and the setting as it was (or as any word sets it).
  flow_default();
  // The text leaves out the "WARNING: " in front and the blank lines around it, which are added
  // when the log is compared.
  const struct {
    const char* card;
    const char* warning;
  } rows[] = {
      {"SOLUTION_SCHEME XYZ",
       "SOLUTION_SCHEME XYZ is not a scheme, kept IMPLICIT, line 1 of test.zfcards; the schemes "
       "(their first three letters count): IMP EXP SEM"},
      {"MATRIX_SOLVER XYZ",
       "MATRIX_SOLVER XYZ is not a solver, kept GMRES, line 1 of test.zfcards; the solvers: "
       "GAUSS-SEIDEL GAUSS-SEIDEL-SOR BICGSTAB GMRES HYBRID SIP ICCG ICCGSTAB"},
      {"RIEMANN_SOLVER XYZ",
       "RIEMANN_SOLVER XYZ is not a Riemann solver, kept HLL, line 1 of test.zfcards; the "
       "solvers: ROE HLL HLLC"},
      {"USE_ADVECTION_TERMS off",
       "USE_ADVECTION_TERMS off is not one of its words, nothing changed, line 1 of "
       "test.zfcards; the words: ON OFF"},
      {"TEMPORAL_SCHEME 3-LEVEL",
       "TEMPORAL_SCHEME 3-LEVEL is not a scheme, taken as TWO-LEVEL, line 1 of "
       "test.zfcards; the schemes: TWO-LEVEL THREE-LEVEL"},
  };
  // The settings are not reset between rows, so the words after "kept", IMPLICIT, GMRES and HLL,
  // are the defaults set just before the table.
  for (const auto& r : rows) {
    test_read_cards(r.card);
    const std::string log = test_take_log();
    // The whole log is compared, so a second warning for the same card would fail too.
    EXPECT_EQ(log, "\nWARNING: " + std::string(r.warning) + "\n\n") << r.card;
  }
  EXPECT_EQ(flow_def.isolscheme, 0);
  EXPECT_EQ(flow_def.isolver, 4);
  EXPECT_EQ(flow_def.iriemann, 2);
  EXPECT_EQ(flow_def.iadvsch, 4);
  // The one setting that did change: an unknown TEMPORAL_SCHEME counts as TWO-LEVEL, which moves
  // the weight from its default of -1 to 0.
  EXPECT_EQ(flow_def.wtsch, 0.0f);
}

// Zero and negative steps stop the run with the value in the message. A step as small as 1e-5 is
// still accepted, so the limit lies between 0 and that value.
TEST_F(test_flow_settings, time_step_too_small_stops_the_run) {
  EXPECT_NE(test_error_of("HYDRO_TIMESTEP 0").find("ERROR: Invalid time step: 0\n"), std::string::npos);
  EXPECT_NE(test_error_of("HYDRO_TIMESTEP -2 sec").find("ERROR: Invalid time step: -2\n"), std::string::npos);
  test_read_cards("HYDRO_TIMESTEP 1e-5");
  EXPECT_FLOAT_EQ(zefrin_def.dtime, 1e-5f);
}

TEST_F(test_flow_settings, unreadable_values_stop_the_run) {
  // A card without its value must not take the next card as its value.
  const std::string missing = test_error_of("GRAVITY\nDRYING_DEPTH 0.1");
  EXPECT_NE(missing.find("ERROR: Could not read ZEFRIN-Flow Control file card:\nGRAVITY\n"
                         "  Value must be a number\n  Line 1: GRAVITY\n  File: test.zfcards\n"),
            std::string::npos)
      << missing;
  // Still the default: the second card was neither swallowed as the value of GRAVITY nor carried
  // out after the stop.
  EXPECT_EQ(flow_def.hdry, 0.05f);
  // Covers the ways a value can fail: not a number, nan, a fraction or a word where a whole number
  // is due, no value at all, and a date that is too short or has letters in the year. In the
  // SOLUTION_SCHEME text, EXP stands on the following line and would be a valid word, so it must
  // not be picked up as the missing one.
  for (const char* bad : {"GRAVITY abc", "GRAVITY nan", "EXPLICIT_ORDER 1.5", "PRESSURE_ITERATIONS ten",
                          "TURBULENCE_MODEL", "\nSOLUTION_SCHEME\nEXP", "STARTING_JDATE 08",
                          "STARTING_JDATE ab123"}) {
    // Only the common heading is checked for these, since the explanation below it depends on the
    // kind of value.
    const std::string log = test_error_of(bad);
    EXPECT_NE(log.find("ERROR: Could not read ZEFRIN-Flow Control file card:\n"), std::string::npos) << bad;
  }
  // Errors of the shared parsers come through unchanged.
  EXPECT_NE(test_error_of("DRYING_DEPTH").find("ERROR: Invalid Card Specification:\n"), std::string::npos);
  // A day the year does not have stops at the card.
  EXPECT_NE(test_error_of("STARTING_JDATE 08000").find("  Value must be a two-digit year and a three-digit day of the "
                                                      "year that exist: day 0 is not 1 to 366 (2008)"),
            std::string::npos);
  // A solver that solves nothing is refused at its card.
  EXPECT_NE(test_error_of("MATRIX_SOLVER ADI").find("ADI"), std::string::npos);
}

}  // namespace
