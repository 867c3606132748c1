// The sediment cards, as tables of control texts and what they leave in the settings, and the stops.
#include <functional>
#include <string>
#include <vector>

#include "solvers/solv_def.h"
#include "test_sed_fixture.h"

namespace zefrin {
namespace {

// Runs control texts through the card readers and checks what they leave in the global settings. A
// row pairs a text with a check; test_table puts the settings back to their defaults, runs the
// text and hands sed_def to the check. Tests that look at warnings, returned cards or stops call
// test_cards themselves, and must then reset the settings and empty the log where it matters.
// Within one text the order of the cards counts, since a later card can overwrite or reinterpret
// what an earlier one set.
struct card_case {
  const char* text;
  std::function<void(const sed_def_t&)> check;
};

// Each text starts from the defaults; every card in it must be claimed.
void test_table(const std::vector<card_case>& cases, const std::function<std::vector<std::string>(std::string)>& run) {
  for (const card_case& c : cases) {
    // Without this reset a row would inherit classes, layers and switches from the row before it,
    // and the expected counts, such as nsed of 1, would depend on the order of the table.
    sed_default();
    // The run returns the names of the cards that nobody claimed, so an empty list means every
    // card name was known. A known card with an unknown word still counts as claimed; such rows
    // show their effect in the check only.
    EXPECT_TRUE(run(c.text).empty()) << c.text;
    // The checks are lambdas that know nothing of their text, so the trace adds it to each failure
    // reported inside them.
    SCOPED_TRACE(c.text);
    // An ASSERT that fails in the check returns from that lambda only, so the remaining rows of
    // the table still run.
    c.check(sed_def);
  }
}

TEST_F(test_sed, defaults_and_tables) {
  const sed_def_t& s = sed_def;
  EXPECT_FALSE(s.sedtrans);
  EXPECT_EQ(s.nsed, 0);
  EXPECT_EQ(s.nlay, 0);
  EXPECT_TRUE(s.singlesize);
  EXPECT_EQ(s.isedmodel, 1);
  EXPECT_EQ(s.iadapttot, 1);
  EXPECT_EQ(s.maxitsed, -1);
  EXPECT_EQ(s.maxitbed, 10);
  EXPECT_FALSE(s.sedclass.allocated());
  EXPECT_FALSE(s.bedlay.allocated());
  EXPECT_FALSE(s.d50.allocated());
  // iper: the slot of each of the 13 percentiles, 0 elsewhere; perout all off.
  int slots = 0;
  // Counts the percentiles from 1 to 99 that own a slot. The total catches an extra or a missing
  // entry, and the single checks below pin the numbering, for example 16 in slot 3 and 25 with
  // none.
  for (int p = 1; p <= 99; ++p) slots += s.iper(p) > 0 ? 1 : 0;
  EXPECT_EQ(slots, 13);
  // These slot numbers are the indices of pctds in a bed layer: the D16 rows further down look at
  // pctds(3), D50 at pctds(8), D84 at pctds(11) and D90 at pctds(12).
  EXPECT_EQ(s.iper(16), 3);
  EXPECT_EQ(s.iper(35), 6);
  EXPECT_EQ(s.iper(50), 8);
  EXPECT_EQ(s.iper(84), 11);
  EXPECT_EQ(s.iper(90), 12);
  EXPECT_EQ(s.iper(95), 13);
  EXPECT_EQ(s.iper(25), 0);
  for (int k = 1; k <= 13; ++k) EXPECT_FALSE(s.perout(k));
  // The position of a word in its name table is the code that the card stores: XBEACH at 8 is the
  // iadaptsus of 8 expected in process_cards, and LAYER_DATASET at 3 is the ithickinp of 3 in the
  // layer tests. The hiding table starts at 0, with NONE.
  EXPECT_EQ(s.adaptsusnames(8), "XBEACH");
  EXPECT_EQ(s.hidexpnames(0), "NONE");
  EXPECT_EQ(s.thickinpnames(3), "LAYER_DATASET");
}

TEST_F(test_sed, general_cards) {
  // Set once for the whole table, as sed_default leaves it alone. The rows on morphology during
  // the ramp need a value that differs from the 24 hours of MORPH_START_TIME 1, to show which of
  // the two was stored.
  zefrin_def.rampdur = 3.0f;
  test_table(
      {
          {"CALC_SEDIMENT_TRANSPORT ON\n", [](const sed_def_t& s) { EXPECT_TRUE(s.sedtrans); }},
          {"SED_TRAN_FORMULATION WATANABE\n",
           [](const sed_def_t& s) {
             EXPECT_EQ(s.isedmodel, 3);
             EXPECT_EQ(s.icapac, 3);
           }},
          {"TRANSPORT_FORMULA VAN_RIJN\nSED_TRANS_FORMULATION LUND_KAMO\n",
           [](const sed_def_t& s) {
             // VAN_RIJN comes first to move icapac to 2, so the final 1 shows that LUND_KAMO set
             // the capacity formula as well as the model.
             EXPECT_EQ(s.isedmodel, 3);
             EXPECT_EQ(s.icapac, 1);
           }},
          {"TRANSPORT_FORMULA VAN_RIJN\nSED_TRAN_FORMULATION EXNER\n",
           [](const sed_def_t& s) {
             // EXNER chooses the model only: the 2 left by VAN_RIJN is still there afterwards,
             // unlike with LUND_KAMO in the row above.
             EXPECT_EQ(s.isedmodel, 3);
             EXPECT_EQ(s.icapac, 2);
           }},
          // Unmatched and lower-case words change nothing.
          {"SED_TRAN_FORMULATION EXNER\nSED_TRAN_FORMULATION NE\nTRANSPORT_FORMULA wu\n",
           [](const sed_def_t& s) {
             EXPECT_EQ(s.isedmodel, 3);
             EXPECT_EQ(s.icapac, 1);
           }},
          {"TRANSPORT_FORMULA WATERLOO\n", [](const sed_def_t& s) { EXPECT_EQ(s.icapac, 3); }},
          {"SED_TRAN_FORMULATION WATANABE\nTRANSPORT_FORMULA SOULSBY\n",
           [](const sed_def_t& s) {
             EXPECT_EQ(s.isedmodel, 3);
             EXPECT_EQ(s.icapac, 4);
           }},
          {"SED_TRAN_CALC_INTERVAL 0.5\nMORPH_UPDATE_INTERVAL\n", [](const sed_def_t& s) { EXPECT_EQ(s.isedmodel, 1); }},
          {"SEDIMENT_DENSITY 2600\nCONCENTRATION_CAPACITY_MAX 150\nA_COEFFICIENT_WATANABE 0.3\n",
           [](const sed_def_t& s) {
             EXPECT_EQ(s.rhosed, 2600.0f);
             EXPECT_EQ(s.Ctmax, 150.0f);
             EXPECT_EQ(s.awatanabe, 0.3f);
           }},
          {"MORPH_ACCEL_FACTOR 0\n", [](const sed_def_t& s) { EXPECT_EQ(s.scalemorph, 0.0f); }},
          {"MORPH_ACCEL_FACTOR 40\n", [](const sed_def_t& s) { EXPECT_EQ(s.scalemorph, 40.0f); }},
          {"SEDIMENT_COREY_SHAPE_FACTOR 0.05\n", [](const sed_def_t& s) { EXPECT_EQ(s.corey, 0.1f); }},
          {"SEDIMENT_COREY_SHAPE_FACTOR 1.5\n", [](const sed_def_t& s) { EXPECT_EQ(s.corey, 1.0f); }},
          {"MORPH_START_TIME 2\n", [](const sed_def_t& s) { EXPECT_EQ(s.tStartMorph, 48.0f); }},
          {"BED_CHANGE_START_TIME -3 hours\n", [](const sed_def_t& s) { EXPECT_EQ(s.tStartMorph, 0.0f); }},
          {"BED_COMPOSITION_START_TIME 12 hours\n", [](const sed_def_t& s) { EXPECT_EQ(s.tStartBedComp, 12.0f); }},
          {"CALC_MORPH_DURING_RAMP OFF\nMORPH_START_TIME 1\n",
           [](const sed_def_t& s) {
             EXPECT_FALSE(s.calcmorph);
             // Start times without a unit are in days and are stored in hours, so 1 becomes 24.
             // The ramp card set to OFF moves the start only when it is read: given first, its
             // effect is overwritten here, while in the next row it comes last and leaves the ramp
             // duration of 3.
             EXPECT_EQ(s.tStartMorph, 24.0f);
           }},
          {"MORPH_START_TIME 1\nMORPH_DURING_RAMP_CALC OFF\n", [](const sed_def_t& s) { EXPECT_EQ(s.tStartMorph, 3.0f); }},
          {"MORPH_START_TIME 1\nCALC_MORPH_DURING_RAMP ON\n",
           [](const sed_def_t& s) {
             EXPECT_TRUE(s.calcmorph);
             EXPECT_EQ(s.tStartMorph, 24.0f);
           }},
          {"MAX_BED_CHANGE -1\n", [](const sed_def_t& s) { EXPECT_EQ(s.dzbmax, 0.0f); }},
          {"CONCENTRATION_PROFILE VAN_RIJN\n",
           [](const sed_def_t& s) {
             EXPECT_EQ(s.iconcprof, 4);
             EXPECT_EQ(s.ibt, 2);
           }},
          {"CONCENTRATION_PROFILE VAN_RIJN\nTOTAL_LOAD_CORRECTION_FACTOR_CONSTANT 0.5\n",
           [](const sed_def_t& s) {
             // The constant factor also selects the constant method: ibt goes from the 2 set by
             // VAN_RIJN to 0. The value alone would not be enough, since ibt tells which
             // correction is in force.
             EXPECT_EQ(s.ibt, 0);
             EXPECT_EQ(s.btkconst, 0.5f);
           }},
          {"TOTAL_LOAD_CORR_FACTOR_CONSTANT 0.5\nCONCENTRATION_PROFILE BOX\n",
           [](const sed_def_t& s) {
             EXPECT_EQ(s.iconcprof, 1);
             // The same two kinds of card in the other order. The profile card is read last and
             // sets ibt again, even with a word that matches no profile, so the constant no longer
             // applies.
             EXPECT_EQ(s.ibt, 1);
           }},
          {"TOTAL_LOAD_CORRECTION_FACTOR_CONSTANT 2\n", [](const sed_def_t& s) { EXPECT_EQ(s.btkconst, 1.0f); }},
          {"TOTAL_LOAD_CORRECTION_FACTOR_CONSTANT 0.001\n", [](const sed_def_t& s) { EXPECT_EQ(s.btkconst, 0.01f); }},
          {"SEDIMENT_CONSTANT_MIX_COEFFICIENT 0.02\n",
           [](const sed_def_t& s) {
             EXPECT_TRUE(s.lsedmix);
             EXPECT_EQ(s.sedmixconst, 0.02f);
           }},
          {"SEDIMENT_CONSTANT_MIX_COEFF 0.02\nSCHMIDT_NUMBER 0.7\n",
           [](const sed_def_t& s) {
             // With the Schmidt number read after the constant mixing coefficient, lsedmix ends up
             // false, where the coefficient alone in the row above leaves it true.
             EXPECT_FALSE(s.lsedmix);
             EXPECT_EQ(s.schmidt, 0.7f);
           }},
          {"SEDIMENT_MAX_ITERATIONS 3\n", [](const sed_def_t& s) { EXPECT_EQ(s.maxitsed, 5); }},
          {"SEDIMENT_MAX_ITER 7\n", [](const sed_def_t& s) { EXPECT_EQ(s.maxitsed, 7); }},
          {"COMP_TOLERANCE 1e-5\nCONC_TOLERANCE 1e-6\n",
           [](const sed_def_t& s) {
             // CONC_TOLERANCE also rewrites tolcomp: the 1e-5 given first is lost and 1e-8, a
             // hundredth of the 1e-6, takes its place. The next row has the cards the other way
             // round and keeps 1e-5, so COMP_TOLERANCE must come last to hold.
             EXPECT_EQ(s.tolcomp, 1.0e-8f);
             EXPECT_EQ(s.tolconc, 1.0e-6f);
           }},
          {"CONC_TOLERANCE 1e-6\nCOMP_TOLERANCE 1e-5\n", [](const sed_def_t& s) { EXPECT_EQ(s.tolcomp, 1.0e-5f); }},
          {"GLOBAL_SEDIMENT_BALANCE ON\nSEDIMENT_COUPLING OFF\nCALC_BED_COMPOSITION OFF\n",
           [](const sed_def_t& s) {
             EXPECT_TRUE(s.sedbalance);
             EXPECT_FALSE(s.sedcoupling);
             EXPECT_FALSE(s.calcbedcomp);
           }},
          {"BED_LOAD_SCALE_FACTOR 2\nSUSP_LOAD_SCALE_FACTOR 0.5\nBEDLOAD_DISPERSION_PARAMETER 0.1\n",
           [](const sed_def_t& s) {
             EXPECT_EQ(s.scalebed, 2.0f);
             EXPECT_EQ(s.scalesus, 0.5f);
             EXPECT_EQ(s.bedloaddisp, 0.1f);
           }},
      },
      test_cards);
}

TEST_F(test_sed, iteration_card_sets_the_sediment_equation_of_the_solver) {
  EXPECT_TRUE(test_cards("SEDIMENT_TRANSPORT_ITERATIONS 3\n").empty());
  // Sediment is equation 4 of the solver arrays. The card raises 3 to the minimum of 5 and writes
  // both the current and the starting count; if only one of them were set, the two would disagree
  // about the limit.
  EXPECT_EQ(solv_def.nitsolv(4), 5);
  EXPECT_EQ(solv_def.nitsolv0(4), 5);
  EXPECT_TRUE(test_cards("SEDIMENT_CONCENTRATION_ITERATIONS 12\n").empty());
  EXPECT_EQ(solv_def.nitsolv(4), 12);
  EXPECT_EQ(solv_def.nitsolv0(4), 12);
  EXPECT_EQ(solv_def.nitsolv(1), 0);  // the other equations keep theirs
}

TEST_F(test_sed, warnings_of_the_general_cards) {
  // Taking the log also empties it, so the text taken after the cards holds only what those cards
  // wrote.
  test_take_log();
  test_cards("SEDIMENT_POROSITY 0.25\nSEDIMENT_POROSITY 0.5\nSEDIMENT_COREY_SHAPE_FACTOR 0.25\n"
             "SEDIMENT_COREY_SHAPE_FACTOR 1.5\nMORPH_ACCEL_FACTOR 40\nTOTAL_LOAD_CORRECTION_FACTOR_CONSTANT 0.001\n");
  // Porosity differs from the Corey shape factor here: an odd porosity is warned of and kept,
  // whereas a shape factor of 1.5 is warned of and cut to 1.0, as general_cards checks.
  EXPECT_EQ(sed_def.poro, 0.5f);  // stored as given
  const std::string log = test_take_log();
  // Each warning is looked for anywhere in the log, so their order is left open while the wording
  // and line breaks inside each one are fixed.
  for (const char* line :
       {"WARNING: Extremely low sediment porosity specified\n  Porosity: 0.25\n  Consider using a larger value\n"
        "  Note: The sediment porosity is not a calibration parameter\n",
        "WARNING: Extremely high sediment porosity specified\n  Porosity: 0.5\n"
        "  Note: The sediment porosity is not a calibration parameter\n",
        "WARNING: Relatively small Corey shape factor specified\n  Corey Shape Factor: 0.25\n",
        "WARNING: Corey shape factor cannot be greater than 1.0\n  Setting to 1.0\n",
        "WARNING: Morphologic acceleration factor set above\n   the recommended upper limit of 30\n",
        "WARNING: Total-load correction factor set to unrealistically\n  small value lower than 0.01\n"
        "  Limiting to 0.01\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n--- log:\n" << log;
}

TEST_F(test_sed, a_lower_case_card_is_not_a_sediment_card) {
  // A card must match in full and in capitals. A longer name that merely begins with a known card
  // is not claimed either, and the unclaimed names come back in file order without their
  // arguments.
  EXPECT_EQ(test_cards("calc_sediment_transport on\nCALC_SEDIMENT_TRANSPORT_X ON\n"),
            (std::vector<std::string>{"calc_sediment_transport", "CALC_SEDIMENT_TRANSPORT_X"}));
  EXPECT_FALSE(sed_def.sedtrans);
}

TEST_F(test_sed, size_class_blocks) {
  test_table(
      {
          {"SEDIMENT_SIZE_CLASS_BEGIN\n  NAME \"fine sand\"\n  DIAMETER 0.2\nSEDIMENT_SIZE_CLASS_END\n",
           [](const sed_def_t& s) {
             // ASSERT rather than EXPECT, because the next line takes a reference to class 1 and
             // must not be reached when the block has made no class.
             ASSERT_EQ(s.nsed, 1);
             const sedclass_type& c = s.sedclass(1);
             EXPECT_EQ(c.name, "fine sand");
             EXPECT_EQ(c.diameter, 0.2f);
             // idiaminp records how the size was given: 1 for a characteristic diameter, 2 for
             // limits. The default of -1 in diamlow marks limits that were not given.
             EXPECT_EQ(c.idiaminp, 1);
             EXPECT_EQ(c.ifallvel, 0);
             EXPECT_EQ(c.icrit, 0);
             EXPECT_EQ(c.diamlow, -1.0f);
             EXPECT_EQ(c.corey, 0.7f);
           }},
          {"SEDIMENT_SIZE_CLASS_BEGIN\n  DIAMETER 200 um\n  DIAMETER_LIMITS 0.1 0.4\nEND\n",
           [](const sed_def_t& s) {
             // Diameters are held in millimetres, so 200 um becomes 0.2. Converted values are
             // compared with EXPECT_FLOAT_EQ because the scaling may round in the last bits,
             // whereas plain input is expected back exactly.
             EXPECT_FLOAT_EQ(s.sedclass(1).diameter, 0.2f);
             // When a block gives both a diameter and limits, the one read last decides idiaminp:
             // limits last give 2 here, and the next row, with the diameter last, gives 1.
             EXPECT_EQ(s.sedclass(1).idiaminp, 2);
             EXPECT_EQ(s.sedclass(1).diamup, 0.4f);
           }},
          {"SEDIMENT_SIZE_CLASS_BEGIN\n  DIAMETER_BOUNDS 0.1 0.4\n  CHARACTERISTIC_DIAMETER 0.2\nEND\n",
           [](const sed_def_t& s) { EXPECT_EQ(s.sedclass(1).idiaminp, 1); }},
          {"SEDIMENT_SIZE_CLASS_BEGIN\n DIAMETER 0.2\n FALL_VELOCITY SOULSBY\n CRITICAL_SHEAR_STRESS WU\n SHAPE 0.5\nEND\n",
           [](const sed_def_t& s) {
             EXPECT_EQ(s.sedclass(1).ifallvel, 2);
             EXPECT_EQ(s.sedclass(1).icrit, 4);
             EXPECT_EQ(s.sedclass(1).corey, 0.5f);
           }},
          {"SEDIMENT_SIZE_CLASS_BEGIN\n DIAMETER 0.2\n FALL_VELOCITY 0.02\n CRITICAL_STRESS 0.2\nEND\n",
           [](const sed_def_t& s) {
             // The same FALL_VELOCITY card takes a word or a number. A word stores only a formula
             // code, as in the row above; a number stores the value and sets ifallvel to 1, the
             // code for a given velocity.
             EXPECT_EQ(s.sedclass(1).fallvel, 0.02f);
             EXPECT_EQ(s.sedclass(1).ifallvel, 1);
             EXPECT_EQ(s.sedclass(1).taucrit, 0.2f);
             EXPECT_EQ(s.sedclass(1).icrit, 2);
           }},
          {"SEDIMENT_SIZE_CLASS_BEGIN\n DIAMETER 0.2\n FALL_VELOCITY 2 cm/s\n SHIELDS 0.05\nEND\n",
           [](const sed_def_t& s) {
             EXPECT_FLOAT_EQ(s.sedclass(1).fallvel, 0.02f);
             EXPECT_EQ(s.sedclass(1).shieldscrit, 0.05f);
             // The two ways to give the critical value have their own codes: 1 for a Shields
             // number and 2 for a stress, as in the row above. The formula words come after them,
             // with WU at 4.
             EXPECT_EQ(s.sedclass(1).icrit, 1);
           }},
          // Formula words in lower case warn and fall back to SOULSBY.
          {"SEDIMENT_SIZE_CLASS_BEGIN\n DIAMETER 0.2\n FALL_VELOCITY_FORMULA wu\n CRITICAL_SHEAR_FORMULA wu\nEND\n",
           [](const sed_def_t& s) {
             // SOULSBY has a different code in each list, 2 for the fall velocity and 3 for the
             // critical shear. Had the lower-case wu been matched, the codes would be 3 and 4.
             EXPECT_EQ(s.sedclass(1).ifallvel, 2);
             EXPECT_EQ(s.sedclass(1).icrit, 3);
           }},
          // Finest first, names moving with their classes; equal diameters both stay.
          {"SEDIMENT_SIZE_CLASS_BEGIN\n NAME coarse\n DIAMETER 0.5\nEND\n"
           "SEDIMENT_SIZE_CLASS_BEGIN\n NAME fine\n DIAMETER 0.1\nEND\n"
           "SEDIMENT_SIZE_CLASS_BEGIN\n NAME medium\n DIAMETER 0.3\nEND\n"
           "SEDIMENT_SIZE_CLASS_BEGIN\n NAME other\n DIAMETER 0.3\nEND\n",
           [](const sed_def_t& s) {
             ASSERT_EQ(s.nsed, 4);
             // Sorting is by diameter and keeps the input order among equals: medium and other
             // both have 0.3, and medium was given first. Swapping them would attach the other
             // properties of a class to the wrong name.
             const char* names[] = {"fine", "medium", "other", "coarse"};
             const float diams[] = {0.1f, 0.3f, 0.3f, 0.5f};
             for (int k = 1; k <= 4; ++k) {
               EXPECT_EQ(s.sedclass(k).name, names[k - 1]);
               EXPECT_EQ(s.sedclass(k).diameter, diams[k - 1]);
             }
           }},
          // A class count card: the next block adds the class after it.
          {"SEDIMENT_SIZE_CLASS_NUMBER 2\nSEDIMENT_SIZE_CLASS_BEGIN\n DIAMETER 0.2\nEND\n",
           [](const sed_def_t& s) {
             // The count card has already made classes 1 and 2, so the block does not fill one of
             // them but becomes the third.
             ASSERT_EQ(s.nsed, 3);
             EXPECT_EQ(s.sedclass.size(), 3);
           }},
      },
      test_cards);
}

TEST_F(test_sed, size_class_block_reads_ten_lines_and_warns_of_unknown_ones) {
  test_take_log();
  // Ten lines after the opening card (a comment and an unknown line counting): the end card on the
  // eleventh goes back to the card loop, which does not know it.
  const auto unclaimed = test_cards(
      "SEDIMENT_SIZE_CLASS_BEGIN\n DIAMETER 0.2\n! comment\n COLOUR red\n SHAPE 0.6\n SHAPE 0.6\n SHAPE 0.6\n"
      " SHAPE 0.6\n SHAPE 0.6\n SHAPE 0.6\n SHAPE 0.6\nSEDIMENT_SIZE_CLASS_END\n");
  // The diameter, the comment, the unknown COLOUR line and seven SHAPE lines make up the ten, so
  // the reader stops just before the end card. A reader that skipped comments in its count would
  // still claim that card.
  EXPECT_EQ(unclaimed, std::vector<std::string>{"SEDIMENT_SIZE_CLASS_END"});
  EXPECT_NE(test_take_log().find("WARNING: Invalid Card:\nCOLOUR\n  Found in block:\n    SEDIMENT_SIZE_CLASS_BEGIN\n"),
            std::string::npos);
}

TEST_F(test_sed, record_lists_keep_their_first_records) {
  sed_def_t& s = sed_def;
  test_cards("MULTIPLE_GRAIN_SIZES 3 0.1 0.2 0.4\n");
  // The count is changed by hand and sedclass_resize then fits the list to it: cutting 3 classes
  // to 2 keeps the first two as they are, and a count of 0 frees the list.
  s.nsed = 2;
  sedclass_resize();
  ASSERT_EQ(s.sedclass.size(), 2);
  EXPECT_EQ(s.sedclass(2).diameter, 0.2f);
  s.nsed = 0;
  sedclass_resize();
  EXPECT_FALSE(s.sedclass.allocated());

  test_cards("SEDIMENT_SIZE_CLASS_FRACTIONS 2 0.25 0.75\n");
  // Growing from the one layer made by the fractions card to three. The first record must survive
  // with its own fraction list, while the added ones start with the unset thickness of -999 and no
  // list at all.
  s.nlay = 3;
  bedlay_resize();
  EXPECT_EQ(s.bedlay(1).frac(2), 0.75f);  // kept whole
  EXPECT_EQ(s.bedlay(3).thick, -999.0f);
  EXPECT_FALSE(s.bedlay(3).frac.allocated());
  s.nlay = 0;
  bedlay_resize();
  // Layers never drop to none this way: a count of 0 is raised to 1 and written back to nlay. The
  // class list above behaves differently and is freed.
  EXPECT_EQ(s.nlay, 1);
  EXPECT_EQ(s.bedlay.size(), 1);
}

TEST_F(test_sed, grain_size_and_class_list_cards) {
  test_table(
      {
          {"CONSTANT_GRAIN_SIZE 0.2\n",
           [](const sed_def_t& s) {
             // A single grain size is enough for a usable bed: the card makes one class and one
             // layer, so later cards can rely on both records being there.
             EXPECT_EQ(s.nsed, 1);
             EXPECT_EQ(s.nlay, 1);
             EXPECT_EQ(s.bedlay.size(), 1);
             EXPECT_EQ(s.sedclass(1).diameter, 0.2f);
             EXPECT_EQ(s.grainsize, 0.2f);
             EXPECT_TRUE(s.singlesize && s.constgrain);
             EXPECT_FALSE(s.vard50 || s.d50grain || s.transgrain);
           }},
          {"CONSTANT_GRAIN_SIZE 0.2\nMULTIPLE_GRAIN_SIZES 3 0.5 0.1 0.3\n",
           [](const sed_def_t& s) {
             // The list replaces the class made by CONSTANT_GRAIN_SIZE instead of adding to it,
             // which gives 3 classes and not 4, and it ends the single-size mode.
             ASSERT_EQ(s.nsed, 3);
             EXPECT_FALSE(s.singlesize);
             for (int k = 1; k <= 3; ++k) {
               // The input 0.5 0.1 0.3 must come back sorted as 0.1, 0.3, 0.5. The expected value
               // is computed, for k = 3 as 0.1 + 0.2 * 2, so the comparison allows for rounding.
               EXPECT_FLOAT_EQ(s.sedclass(k).diameter, 0.1f + 0.2f * static_cast<float>(k - 1));
               EXPECT_EQ(s.sedclass(k).idiaminp, 1);
             }
           }},
          {"TRANSPORT_GRAIN_SIZE 300 um\n",
           [](const sed_def_t& s) {
             EXPECT_FLOAT_EQ(s.sedclass(1).diameter, 0.3f);
             EXPECT_TRUE(s.singlesize && s.vard50 && s.transgrain);
           }},
          {"D50_DATASET Bed/D50\nSEDIMENT_GRAIN_SIZE 0.25\n",
           [](const sed_def_t& s) {
             EXPECT_EQ(s.grainsize, 0.25f);
             // D50_DATASET on its own sets vard50, as bed_composition_and_layer_cards checks. The
             // grain size read after it clears that flag without claiming a constant grain, so
             // both flags are false.
             EXPECT_FALSE(s.vard50);
             EXPECT_FALSE(s.constgrain);
           }},
          {"SEDIMENT_SIZE_CLASS_LIMITS 4 0.8 0.1 0.2 0.4\n",
           [](const sed_def_t& s) {
             ASSERT_EQ(s.nsed, 3);
             EXPECT_FALSE(s.singlesize);
             const float lim[] = {0.1f, 0.2f, 0.4f, 0.8f};
             for (int k = 1; k <= 3; ++k) {
               // Four limits bound three classes, and they are sorted before they are paired: from
               // 0.8 0.1 0.2 0.4 class 1 gets 0.1 to 0.2 and class 3 gets 0.4 to 0.8. The upper
               // limit of a class is the lower limit of the next.
               EXPECT_EQ(s.sedclass(k).diamlow, lim[k - 1]);
               EXPECT_EQ(s.sedclass(k).diamup, lim[k]);
               EXPECT_EQ(s.sedclass(k).idiaminp, 2);
             }
           }},
          {"SEDIMENT_SIZE_CLASS_DIAMETERS 2 0.4 0.1\n",
           [](const sed_def_t& s) {
             EXPECT_EQ(s.nsed, 2);
             EXPECT_EQ(s.sedclass(1).diameter, 0.1f);
           }},
          {"CONSTANT_GRAIN_SIZE 0.2\nSEDIMENT_FALL_VELOCITY 0.03\n",
           [](const sed_def_t& s) {
             EXPECT_EQ(s.sedclass(1).fallvel, 0.03f);
             EXPECT_EQ(s.sedclass(1).ifallvel, 1);
           }},
          {"SEDIMENT_FALL_VELOCITIES 2 0.01 0.02\n",
           [](const sed_def_t& s) {
             ASSERT_EQ(s.nsed, 2);
             EXPECT_EQ(s.sedclass(2).fallvel, 0.02f);
             EXPECT_EQ(s.sedclass(1).ifallvel, 1);
           }},
          {"MULTIPLE_GRAIN_SIZES 3 0.5 0.1 0.3\nFALL_VELOCITY_FORMULA WU\nSEDIMENT_FALL_VEL_FORM BOX\n",
           [](const sed_def_t& s) {
             // The formula card reaches every class that exists when it is read, and the unmatched
             // BOX leaves WU in place. With no classes yet, as in the next row, it creates none,
             // so it has to follow the cards that define them.
             for (int k = 1; k <= 3; ++k) EXPECT_EQ(s.sedclass(k).ifallvel, 3);
           }},
          {"SEDIMENT_FALL_VELOCITY_FORMULA WU\n", [](const sed_def_t& s) { EXPECT_FALSE(s.sedclass.allocated()); }},
          // The fractions card makes layer 1 and its list, and the class records, when missing; the
          // fractions are stored as given.
          {"SEDIMENT_SIZE_CLASS_FRACTIONS 3 2 1 1\n",
           [](const sed_def_t& s) {
             EXPECT_EQ(s.nsed, 3);
             EXPECT_EQ(s.sedclass.size(), 3);
             ASSERT_EQ(s.nlay, 1);
             // The general card keeps 2 1 1 as written. The FRACTIONS line inside a layer block
             // behaves differently and scales the same numbers to a sum of 1; see
             // bed_layer_blocks.
             EXPECT_EQ(s.bedlay(1).frac(1), 2.0f);
             EXPECT_EQ(s.bedlay(1).icompinp, 4);
             EXPECT_TRUE(s.bedlay(1).specified);
           }},
      },
      test_cards);
}

TEST_F(test_sed, bed_layer_blocks) {
  test_write("bed.h5", "");
  test_table(
      {
          {"BED_LAYER_BEGIN\n THICKNESS 0.2\nEND\nBED_LAYER_BEGIN\n THICKNESS 30 cm\nEND\n"
           "BED_LAYER_BEGIN\n LAYER_NUMBER 5\n THICKNESS_DATASET bed.h5 Bed/Thick\nEND\n",
           [](const sed_def_t& s) {
             // Blocks without a number take the next layer, here 1 and 2. The third names layer 5,
             // which extends the list to five and leaves 3 and 4 as unspecified gaps.
             ASSERT_EQ(s.nlay, 5);
             // Counts the layers that were given a thickness, not the length of the list: layers
             // 1, 2 and 5 make 3 while nlay is 5.
             EXPECT_EQ(s.nlaythk, 3);
             EXPECT_EQ(s.bedlay(1).thick, 0.2f);
             EXPECT_FLOAT_EQ(s.bedlay(2).thick, 0.3f);
             EXPECT_EQ(s.bedlay(2).ithickinp, 1);
             EXPECT_EQ(s.bedlay(3).ithickinp, 0);
             EXPECT_FALSE(s.bedlay(3).specified || s.bedlay(4).specified);
             EXPECT_EQ(s.bedlay(5).ithickinp, 3);
             EXPECT_EQ(s.bedlay(5).thickpath, "Bed/Thick");
             EXPECT_TRUE(s.bedlay(5).specified);
           }},
          {"BED_LAYER_THICKNESS_LIST 3 0.1 0.2 0.3\nBED_LAYER_BEGIN\n SIGMA 0.5\nEND\n",
           [](const sed_def_t& s) {
             ASSERT_EQ(s.nlay, 4);
             // The list has already made layers 1 to 3, so the unnumbered block becomes layer 4.
             // Its standard deviation of 0.5 is raised to the lower bound of 1.1; the next row
             // shows the upper bound, with 25 cut to 10.
             EXPECT_EQ(s.bedlay(4).sigma, 1.1f);
             EXPECT_TRUE(s.bedlay(4).specified);
             // Only a block or a composition card marks a layer as specified. A thickness list
             // does not, so a later block can tell filled layers from ones that merely exist.
             EXPECT_FALSE(s.bedlay(1).specified);
           }},
          {"BED_LAYER_BEGIN\n LAYER 0\n GEO_STD_DEV 25\n COMPOSITION PERCENTILES\nEND\n",
           [](const sed_def_t& s) {
             EXPECT_EQ(s.nlay, 1);
             EXPECT_EQ(s.bedlay(1).sigma, 10.0f);
             EXPECT_EQ(s.bedlay(1).icompinp, 6);
           }},
          {"BED_LAYER_BEGIN\n COMPOSITION D35_D50_D90\n COMPOSITION NONE\nEND\n",
           [](const sed_def_t& s) { EXPECT_EQ(s.bedlay(1).icompinp, 3); }},
          {"MULTIPLE_GRAIN_SIZES 3 0.1 0.2 0.4\nBED_LAYER_BEGIN\n FRACTIONS 3 2 1 1\nEND\n",
           [](const sed_def_t& s) {
             const array1<float>& f = s.bedlay(1).frac;
             // Fractions in a block are divided by their sum: 2, 1, 1 add up to 4 and become 0.5,
             // 0.25, 0.25. A sum of zero cannot be scaled and is a stop, listed in card_errors.
             EXPECT_EQ(f(1), 0.5f);
             EXPECT_EQ(f(2), 0.25f);
             EXPECT_EQ(f(3), 0.25f);
             EXPECT_EQ(s.bedlay(1).icompinp, 4);
           }},
          {"BED_LAYER_BEGIN\n D84_DATASET bed.h5 Bed/D84\n D50_DATASET bed.h5\n FRACTIONS_DATASET Bed/Frac\nEND\n",
           [](const sed_def_t& s) {
             const bedlayer_type& b = s.bedlay(1);
             EXPECT_TRUE(b.pctds(11).given);
             EXPECT_EQ(b.pctds(11).path, "Bed/D84");
             // A percentile line with a single word is passed over, which is also why vard50 stays
             // false below.
             EXPECT_FALSE(b.pctds(8).given);  // no path: passed over
             EXPECT_EQ(b.icompinp, 5);
             EXPECT_EQ(b.fracpath, "Bed/Frac");
             // For the fractions dataset a single word is taken as the path, and the file falls
             // back to mpfile. The same shortage of words thus has a different result than for the
             // D50 line above.
             EXPECT_EQ(b.fracfile, zefrin_def.mpfile);
             EXPECT_FALSE(s.vard50);
           }},
      },
      test_cards);
}

TEST_F(test_sed, bed_layer_block_reads_thirty_lines_and_warns_of_unknown_ones) {
  test_take_log();
  EXPECT_TRUE(test_cards("BED_LAYER_BEGIN\n  COLOUR red\nBED_LAYER_END\n").empty());
  EXPECT_NE(test_take_log().find("WARNING: Invalid Card:\n  COLOUR\nFound in block:\n  BED_LAYER_BEGIN\n"),
            std::string::npos);
  // Thirty lines after the opening card, comments counting: the end card on the 31st goes back to the loop.
  std::string text = "BED_LAYER_BEGIN\n  THICKNESS 0.3\n";
  // Starts at 2 because THICKNESS is the first line of the block; 29 comments then bring it to
  // exactly thirty.
  for (int n = 2; n <= 30; ++n) text += "! comment\n";
  EXPECT_EQ(test_cards(text + "BED_LAYER_END\n"), std::vector<std::string>{"BED_LAYER_END"});
  // Layer 2, since the settings are not reset between the two runs and the block with COLOUR has
  // already taken layer 1.
  EXPECT_FLOAT_EQ(sed_def.bedlay(2).thick, 0.3f);
}

TEST_F(test_sed, bed_composition_and_layer_cards) {
  test_write("bed.h5", "");
  test_table(
      {
          {"BED_LAYER_MAX_NUMBER 3\nBED_COMPOSITION_INPUT D16_D50_D84\n",
           [](const sed_def_t& s) {
             for (int j = 1; j <= 3; ++j) {
               // A general composition card writes its code into every layer that exists, so
               // BED_LAYER_MAX_NUMBER has to come first. Given afterwards, the extra layers would
               // not have been there to receive it.
               EXPECT_EQ(s.bedlay(j).icompinp, 2);
               EXPECT_TRUE(s.bedlay(j).specified);
             }
             EXPECT_FALSE(s.singlesize);
           }},
          {"BED_LAYERS_MAX_NUMBER 2\nBED_COMPOSITION_INPUT NONE\n",
           [](const sed_def_t& s) {
             EXPECT_EQ(s.bedlay(2).icompinp, 0);
             // NONE still counts as a statement about the layer: the code is 0, yet the layer is
             // marked as specified.
             EXPECT_TRUE(s.bedlay(2).specified);
           }},
          {"BED_FRACTIONAL_COMPOSITION_DATASET bed.h5 Bed/Frac\n",
           [](const sed_def_t& s) {
             // With no layer count given, the dataset card makes layer 1 itself. A file name that
             // is given gets flowpath put in front of it, unlike the fallback to mpfile.
             EXPECT_EQ(s.bedlay(1).icompinp, 5);
             EXPECT_EQ(s.bedlay(1).fracfile, zefrin_def.flowpath + "bed.h5");
             EXPECT_FALSE(s.singlesize);
           }},
          {"BED_LAYER_MAX_NUMBER 2\nSEDIMENT_STANDARD_DEVIATION 1.5\n",
           [](const sed_def_t& s) {
             EXPECT_EQ(s.bedlay(2).sigma, 1.5f);
             EXPECT_EQ(s.bedlay(2).icompinp, 1);
           }},
          {"BED_LAYER_MAX_NUMBER 2\nBED_LAYER_THICKNESS_INPUT BOX\n",
           [](const sed_def_t& s) {
             // An unmatched word sets the code to 0, and the card still ends the single-size mode.
             EXPECT_EQ(s.bedlay(1).ithickinp, 0);
             EXPECT_FALSE(s.singlesize);
           }},
          {"BED_LAYER_MAX_NUMBER 2\nBED_LAYER_THICKNESS_INPUT LAYER_DATASET\n",
           [](const sed_def_t& s) { EXPECT_EQ(s.bedlay(2).ithickinp, 3); }},
          {"BED_LAYER_THICKNESS_DATASET bed.h5 Bed/Thick\n",
           [](const sed_def_t& s) {
             EXPECT_EQ(s.bedlay(1).ithickinp, 3);
             EXPECT_EQ(s.bedlay(1).thickfile, zefrin_def.flowpath + "bed.h5");
           }},
          {"BED_LAYER_MAX_NUMBER 2\nBED_LAYER_CONSTANT_THICKNESS 0.3\n",
           [](const sed_def_t& s) {
             EXPECT_EQ(s.bedlay(2).thick, 0.3f);
             EXPECT_EQ(s.bedlay(2).ithickinp, 1);
           }},
          // The listed layers and those below them are CONSTANT; the deeper ones take the last thickness.
          {"BED_LAYER_MAX_NUMBER 4\nBED_LAYER_THICKNESS_LIST 2 0.1 0.2\n",
           [](const sed_def_t& s) {
             EXPECT_EQ(s.nlaythk, 2);
             // Two thicknesses for four layers: layers 1 and 2 take 0.1 and 0.2, and layers 3 and
             // 4 repeat the 0.2. nlaythk still counts only the two that were listed.
             const float t[] = {0.1f, 0.2f, 0.2f, 0.2f};
             for (int j = 1; j <= 4; ++j) {
               EXPECT_EQ(s.bedlay(j).thick, t[j - 1]);
               EXPECT_EQ(s.bedlay(j).ithickinp, 1);
             }
           }},
          {"BED_LAYERS_NUMBER 2\nMIXING_LAYER_FORMULATION CONSTANT\nBED_LAYERS_MIN_THICKNESS 10 cm\n"
           "BED_LAYER_MAX_THICKNESS 1\nACTIVE_LAYER_MIN_THICKNESS 0.001\n",
           [](const sed_def_t& s) {
             EXPECT_EQ(s.nlaythk, 2);
             EXPECT_TRUE(s.mixlayconst);
             EXPECT_FLOAT_EQ(s.dbmin, 0.1f);
             EXPECT_EQ(s.dbmax, 1.0f);
             EXPECT_EQ(s.dmmin, 0.001f);
           }},
          {"ACTIVE_LAYER_THICKNESS_CONSTANT 0.02\nACTIVE_LAYER_FORMULATION AUTOMATIC\n",
           [](const sed_def_t& s) {
             EXPECT_EQ(s.dmconst, 0.02f);
             // The formulation card read last turns the constant mixing layer off, but the
             // thickness of 0.02 stays stored.
             EXPECT_FALSE(s.mixlayconst);
           }},
          // Percentile datasets go to the slot of their percentile in every layer.
          {"BED_LAYER_MAX_NUMBER 2\nD16_DATASET bed.h5 Bed/D16\n",
           [](const sed_def_t& s) {
             for (int j = 1; j <= 2; ++j) {
               EXPECT_TRUE(s.bedlay(j).pctds(3).given);
               EXPECT_EQ(s.bedlay(j).pctds(3).file, zefrin_def.flowpath + "bed.h5");
             }
             EXPECT_FALSE(s.vard50);
           }},
          {"CUSTOM_DATASET bed.h5 Bed/D90\n",
           [](const sed_def_t& s) {
             EXPECT_EQ(s.nlay, 1);
             // CUSTOM_DATASET has no percentile in its own name, so it is read from the end of the
             // path: Bed/D90 gives slot 12. A path such as Bed/Dxx stops the run, as card_errors
             // shows.
             EXPECT_TRUE(s.bedlay(1).pctds(12).given);
           }},
          {"D50_DATASET Bed/D50\n",
           [](const sed_def_t& s) {
             // Only the D50 dataset makes the median size variable; the D16 row above leaves
             // vard50 false. With one word given, it is the path, and the file is mpfile.
             EXPECT_TRUE(s.vard50);
             EXPECT_EQ(s.bedlay(1).pctds(8).file, zefrin_def.mpfile);
           }},
      },
      test_cards);
}

TEST_F(test_sed, process_cards) {
  test_write("case_mp.h5", "");
  test_table(
      {
          {"ADAPTATION_LENGTH_TOTAL -1\n",
           [](const sed_def_t& s) {
             // Negative lengths act as method codes: -1 selects 5 and -2 selects 6. The number
             // itself is stored unchanged, without the lower bound that applies to real lengths.
             EXPECT_EQ(s.iadapttot, 5);
             EXPECT_EQ(s.Ltotconst, -1.0f);
           }},
          {"ADAPTATION_LENGTH_TOTAL -2\n", [](const sed_def_t& s) { EXPECT_EQ(s.iadapttot, 6); }},
          {"ADAPTATION_METHOD_TOTAL CONSTANT_TIME\nADAPTATION_LENGTH_TOTAL 0.05\n",
           [](const sed_def_t& s) {
             // A positive length takes over from the method named before it and selects 1, the
             // constant length. The value 0.05 is raised to the smallest length allowed, 0.1.
             EXPECT_EQ(s.iadapttot, 1);
             EXPECT_EQ(s.Ltotconst, 0.1f);
           }},
          {"ADAPTATION_LENGTH_TOTAL 20\n", [](const sed_def_t& s) { EXPECT_EQ(s.Ltotconst, 20.0f); }},
          {"ADAPTATION_METHOD_TOTAL SPATIAL_LENGTH\nADAPTATION_TIME_TOTAL 1 min\n",
           [](const sed_def_t& s) {
             // A time works like a length and selects its own method, 2, over the one named
             // earlier. It is stored in seconds, so 1 min becomes 60.
             EXPECT_EQ(s.iadapttot, 2);
             EXPECT_EQ(s.Ttot, 60.0f);
           }},
          {"ADAPTATION_METHOD_TOTAL CONSTANT_EROS_DEPO_LENGTH\nADAPTATION_METHOD_TOTAL CONSTANT\n"
           "ADAPTATION_EROS_LENGTH_TOTAL 12\nADAPTATION_LENGTH_TOTAL_DEPOSITION 4\n"
           "ADAPTATION_LENGTH_DATASET adapt.h5 Adapt/L\n",
           [](const sed_def_t& s) {
             EXPECT_EQ(s.iadapttot, 4);  // a word matched only in full
             EXPECT_EQ(s.Lerostot, 12.0f);
             EXPECT_EQ(s.Ldepotot, 4.0f);
             EXPECT_EQ(s.adaptfile, zefrin_def.flowpath + "adapt.h5");
             EXPECT_EQ(s.adaptpath, "Adapt/L");
           }},
          {"ADAPTATION_METHOD_SUSPENDED XBEACH\n", [](const sed_def_t& s) { EXPECT_EQ(s.iadaptsus, 8); }},
          {"ADAPTATION_COEFF_SUSPENDED 2\n", [](const sed_def_t& s) { EXPECT_EQ(s.iadaptsus, 5); }},
          {"ADAPTATION_COEFF_METHOD_SUSP 1\n", [](const sed_def_t& s) { EXPECT_EQ(s.iadaptsus, 6); }},
          {"ADAPTATION_COEFF_SUSPENDED 3\n", [](const sed_def_t& s) { EXPECT_EQ(s.iadaptsus, 1); }},
          {"ADAPTATION_COEFFICIENT_SUSPENDED -1\nADAPTATION_TIME_SUSPENDED 5\nADAPTATION_LENGTH_SUSPENDED 7\n"
           "ADAPTATION_EROS_LENGTH_SUSPENDED 8\nADAPTATION_DEPOS_LENGTH_SUSPENDED 3\n",
           [](const sed_def_t& s) {
             EXPECT_EQ(s.alphasus, 0.0f);
             EXPECT_EQ(s.Tsus, 5.0f);
             EXPECT_EQ(s.Lsusconst, 7.0f);
             EXPECT_EQ(s.Lerossus, 8.0f);
             EXPECT_EQ(s.Ldeposus, 3.0f);
           }},
          {"ADAPTATION_LENGTH_BED -5\n",
           [](const sed_def_t& s) {
             // For the bed a negative length means a multiple of the depth: -5 selects method 5
             // and stores 5 as the factor, with the sign removed.
             EXPECT_EQ(s.iadaptbed, 5);
             EXPECT_EQ(s.Lbedconst, 5.0f);
             EXPECT_EQ(s.fdepthbed, 5.0f);
           }},
          {"ADAPTATION_LENGTH_BED -5\nADAPTATION_LENGTH_BED 8\n",
           [](const sed_def_t& s) {
             EXPECT_EQ(s.iadaptbed, 5);
             // Once method 5 is in force, a positive length is read as a new depth factor and not
             // as a length. In the next row the method is another one, so the same 8 lands in
             // Lbedconst and selects method 1.
             EXPECT_EQ(s.fdepthbed, 8.0f);
           }},
          {"ADAPTATION_METHOD_BED CONSTANT_TIME\nADAPTATION_LENGTH_BED 8\n",
           [](const sed_def_t& s) {
             EXPECT_EQ(s.iadaptbed, 1);
             EXPECT_EQ(s.Lbedconst, 8.0f);
           }},
          {"ADAPTATION_DEPTH_FACTOR_BED -0.05\nADAPTATION_TIME_BED 3\nADAPTATION_EROS_LENGTH_BED 9\n"
           "ADAPTATION_DEPO_LENGTH_BED 2\n",
           [](const sed_def_t& s) {
             EXPECT_EQ(s.iadaptbed, 5);
             // The factor -0.05 is raised to 0.1, and the times and lengths that follow are stored
             // without changing the method, which stays 5.
             EXPECT_EQ(s.fdepthbed, 0.1f);
             EXPECT_EQ(s.Tbed, 3.0f);
             EXPECT_EQ(s.Lerosbed, 9.0f);
             EXPECT_EQ(s.Ldepobed, 2.0f);
           }},
          {"HIDING_EXPOSURE_FORMULA PARKER\n", [](const sed_def_t& s) { EXPECT_EQ(s.ihidexpform, 2); }},
          {"HIDING_EXPOSURE_FORMULATION EGIAZAROFF\nHIDING_EXPOSURE_FORMULA ASHIDA_MICHIUE\n",
           [](const sed_def_t& s) { EXPECT_EQ(s.ihidexpform, 0); }},
          {"HIDING_EXPOSURE_COEFFICIENT 15\n", [](const sed_def_t& s) { EXPECT_EQ(s.hidexpcoef, 10.0f); }},
          {"HIDING_EXPOSURE_COEF -2\n", [](const sed_def_t& s) { EXPECT_EQ(s.hidexpcoef, 0.0f); }},
          {"HID_EXP_COR_MIN 0.1\nHIDING_EXPOSURE_MAXIMUM 5\n",
           [](const sed_def_t& s) {
             EXPECT_EQ(s.hidexpmin, 0.1f);
             EXPECT_EQ(s.hidexpmax, 5.0f);
           }},
          {"REPOSE_ANGLE 30\nREPOSE_ANGLE 90\n",
           [](const sed_def_t& s) {
             // An angle also switches avalanching: 30 turns it on, as a row below shows, and 90
             // turns it off again while still being stored. USE_AVALANCHING overrides this only
             // when it is read later.
             EXPECT_FALSE(s.aval);
             EXPECT_EQ(s.a_repose, 90.0f);
           }},
          {"REPOSE_ANGLE 4\n", [](const sed_def_t& s) { EXPECT_FALSE(s.aval); }},
          {"USE_AVALANCHING ON\nAVALANCHE_CRITICAL_BEDSLOPE 4\n", [](const sed_def_t& s) { EXPECT_TRUE(s.aval); }},
          {"REPOSE_ANGLE 30\n", [](const sed_def_t& s) { EXPECT_TRUE(s.aval); }},
          {"REPOSE_ANGLE 30\nUSE_AVALANCHING OFF\nAVALANCHE_MAX_ITERATIONS 50\nAVALANCHE_RELAX 0.2\n",
           [](const sed_def_t& s) {
             EXPECT_FALSE(s.aval);
             EXPECT_EQ(s.avalmaxiter, 50);
             EXPECT_EQ(s.avalrelax, 0.2f);
           }},
          {"BEDSLOPE_DIFFUSION_COEFFICIENT 0\nBEDSLOPE_COEFFICIENT 0.2\n",
           [](const sed_def_t& s) {
             EXPECT_FALSE(s.bedslope);  // no card switches it on again
             EXPECT_EQ(s.dcoeff, 0.2f);
           }},
          {"BEDSLOPE_BEDLOAD_COEFFICIENT 5\nBEDSLOPE_SUSPENDED_COEFFICIENT 0.1\n",
           [](const sed_def_t& s) {
             // Both coefficients are cut to their upper bounds, 5 to 4.0 and 0.1 to 0.06.
             EXPECT_EQ(s.bslbedcoef, 4.0f);
             EXPECT_EQ(s.bslsuscoef, 0.06f);
           }},
          {"BEDSLOPE_TRANSPORT_FORMULATION BAILARD\nBEDSLOPE_CAPACITY_FORMULATION NONE\n",
           [](const sed_def_t& s) { EXPECT_EQ(s.ibedslope, 2); }},
          {"BEDSLOPE_TRANSPORT_FORMULATION DEY\n", [](const sed_def_t& s) { EXPECT_EQ(s.ibedslope, 1); }},
          {"HARDBOTTOM_DATASET NONE\n", [](const sed_def_t& s) { EXPECT_FALSE(s.hardbottom); }},
          {"HARDBOTTOM_DATASET case_mp.h5 Datasets/Hard\n",
           [](const sed_def_t& s) {
             EXPECT_TRUE(s.hardbottom);
             EXPECT_EQ(s.hardpath, "Datasets/Hard");
           }},
      },
      test_cards);
  // The table has written warnings of its own, for instance for the same hiding formula, and they
  // would satisfy the searches below if they stayed in the log.
  test_take_log();
  test_cards("HIDING_EXPOSURE_FORMULA ASHIDA_MICHIUE\nREPOSE_ANGLE 4\n");
  const std::string log = test_take_log();
  EXPECT_NE(log.find("WARNING: Invalid Sediment Hiding and Exposure Formula: ASHIDA_MICHIUE\n"), std::string::npos);
  EXPECT_NE(log.find("WARNING: Small input avalanching bed-slope angle:\nRepose angle: 4\n"), std::string::npos);
}

// "CAPACITY" and "CLEAR_WATER" on one control file: the later one holds (with the loading factor given, if
// any), and one warning says both were given; either alone, or "INFLOW_RATE" beside one, warns of nothing.
TEST_F(test_sed, capacity_and_clear_water_the_later_holds_with_one_warning) {
  struct row {
    const char* cards;
    // The loading factor that must hold at the end. It also tells which word won, since
    // CLEAR_WATER leaves 0 and CAPACITY leaves 1 or the factor that was given.
    float factor;
    bool warned;
  };
  for (const row& r : {row{"SEDIMENT_INFLOW_BC CLEAR_WATER\nSEDIMENT_INFLOW_BC CAPACITY\n", 1.0f, true},
                       row{"SEDIMENT_INFLOW_BC CAPACITY\nSEDIMENT_INFLOW_BC CLEAR_WATER\n", 0.0f, true},
                       row{"SEDIMENT_INFLOW_LOADING_FACTOR 2\nSEDIMENT_INFLOW_BC CLEAR_WATER\nSEDIMENT_INFLOW_BC CAPACITY\n"
                           "SEDIMENT_INFLOW_BC CLEAR_WATER\nSEDIMENT_INFLOW_BC CAPACITY\n",
                           2.0f, true},
                       row{"SEDIMENT_INFLOW_BC CAPACITY\nSEDIMENT_INFLOW_BC CAPACITY\n", 1.0f, false},
                       row{"SEDIMENT_INFLOW_BC CLEAR_WATER\nSEDIMENT_INFLOW_BC INFLOW_RATE\n", 0.0f, false}}) {
    SCOPED_TRACE(r.cards);
    // This loop does not go through test_table, so it resets the settings itself. It also empties
    // the log for each row, or a warning from one row would count against the next.
    sed_default();
    test_take_log();
    test_cards(r.cards);
    const std::string log = test_take_log();
    // In the row with a given factor of 2, CLEAR_WATER sets the factor to 0 and CAPACITY has to
    // bring back 2 and not 1, so the given factor must be remembered separately from the one in
    // force.
    EXPECT_EQ(sed_def.bcloadfac, r.factor);
    const std::string warning = "WARNING: SEDIMENT_INFLOW_BC is given as both CAPACITY and CLEAR_WATER\n";
    const std::size_t at = log.find(warning);
    EXPECT_EQ(at != std::string::npos, r.warned) << log;
    if (r.warned) {
      // Searching again from just past the first hit finds a repeat, even in the row that changes
      // its mind several times.
      EXPECT_EQ(log.find(warning, at + 1), std::string::npos) << "warned twice";
      EXPECT_NE(log.find(std::string("  The later one is used: ") + (r.factor == 0.0f ? "CLEAR_WATER" : "CAPACITY")),
                std::string::npos);
    }
  }
}

TEST_F(test_sed, boundary_and_stored_cards) {
  const std::string long_path = "Strings/" + std::string(142, 'p');
  test_table(
      {
          {"SEDIMENT_INFLOW_BC CLEAR_WATER\n",
           [](const sed_def_t& s) {
             EXPECT_EQ(s.isedinflowbc, 1);
             EXPECT_EQ(s.bcloadfac, 0.0f);
           }},
          {"SEDIMENT_INFLOW_BC CLEAR_WATER\nSEDIMENT_INFLOW_LOADING_FACTOR 0.5\nSEDIMENT_INFLOW_BC CAPACITY\n",
           [](const sed_def_t& s) {
             EXPECT_EQ(s.isedinflowbc, 1);
             // The loading factor is given after CLEAR_WATER and the later CAPACITY keeps it: 0.5
             // and not the plain 1.
             EXPECT_EQ(s.bcloadfac, 0.5f);
           }},
          {"SEDIMENT_INFLOW_BC INFLOW_RATE\nSEDIMENT_INFLOW_TRANSPORT_RATE 2.5\nSEDIMENT_INFLOW_BC capacity\n",
           [](const sed_def_t& s) {
             // The lower-case capacity matches nothing, so the inflow rate chosen first stays in
             // force.
             EXPECT_EQ(s.isedinflowbc, 2);
             EXPECT_EQ(s.qsedin, 2.5f);
           }},
          {"WAVE-INDUCED_SED_TRANS ON\nONSHORE_SED_TRANS_SCALE_FACTOR 2\nOFFSHORE_SED_TRANS_SCALE_FACTOR 3\n"
           "ROLLER_SED_TRANS_SCALE_FACTOR 4\nUNDERTOW_SED_TRANS_SCALE_FACTOR 5\nWAVE_ASYM_SED_TRANS_SCALE_FACTOR 6\n",
           [](const sed_def_t& s) {
             EXPECT_TRUE(s.wavesedtrans);
             EXPECT_EQ(s.fonshore + s.foffshore + s.froller + s.fundertow + s.fasym, 20.0f);
             EXPECT_EQ(s.fundertow, 5.0f);
           }},
          {"SEDIMENT_SOURCE_CELLSTRING a.h5 Src/One\nSEDIMENT_SOURCE_CELLSTRING b.h5 Src/Two\n"
           "SEDIMENT_SOURCE_CELLSTRING c.h5 Src/Three\nSEDIMENT_FLUX_CELLSTRING f.h5 Flux/One\n"
           "SEDIMENT_FLUX_CELLSTRING g.h5 Flux/Two\n",
           [](const sed_def_t& s) {
             ASSERT_EQ(s.nsedsrc, 3);
             // There is one file for all source strings, and the last card decides it, while the
             // paths pile up in card order from index 1. Flux strings follow the same scheme with
             // their own file and list.
             EXPECT_EQ(s.sedsrcfile, zefrin_def.flowpath + "c.h5");
             EXPECT_EQ(s.sedsrcpath(1), "Src/One");
             EXPECT_EQ(s.sedsrcpath(3), "Src/Three");
             ASSERT_EQ(s.nsedstr, 2);
             EXPECT_EQ(s.sedbndfile, zefrin_def.flowpath + "g.h5");
             EXPECT_EQ(s.sedbndpath(1), "Flux/One");
             EXPECT_EQ(s.sedbndpath(2), "Flux/Two");
           }},
          {"COHESIVE_SEDIMENT 0 1 2 3\n", [](const sed_def_t& s) { EXPECT_FALSE(s.cohesive); }},
          {"COHESIVE_SEDIMENT 1 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19\n",
           [](const sed_def_t& s) {
             EXPECT_TRUE(s.cohesive);
             // The first number of the card is the switch and the 19 after it fill cohpar from
             // index 0, so the second number lands in cohpar[0].
             EXPECT_EQ(s.cohpar[0], 1.0f);
             EXPECT_EQ(s.cohpar[18], 19.0f);
           }},
          {"COHESIVE_SEDIMENT_SIMPLE 1 1 3 6 9 12 13 15 16\n",
           [](const sed_def_t& s) {
             // The short card gives eight of the 19 parameters and the rest get fixed values. Each
             // input number equals its position counted from 1, so 12 must turn up in the twelfth
             // place; any shift shows at once.
             const float want[] = {1, 0.008f, 3, 1.3f, 4.65f, 6, 30, 0.5f, 9, 0.165f,
                                   0.165f, 12, 13, 0, 15, 16, 2.5f, 0.6f, 0.1f};
             for (int k = 0; k < 19; ++k) EXPECT_EQ(s.cohpar[static_cast<std::size_t>(k)], want[k]) << k + 1;
           }},
          {"BED_LAYER_MAX_NUMBER 2\nBED_CONSOLIDATION 1 1 2 3 4 5 6 0.1 0.2 7 7 8 9 10\n",
           [](const sed_def_t& s) {
             // After the switch come six parameters, one value for each layer, the integer consint
             // and four more parameters. Here 0.1 and 0.2 belong to the two layers, so the layer
             // count must be known before this card is read.
             EXPECT_TRUE(s.consolid);
             EXPECT_EQ(s.conspar[5], 6.0f);
             EXPECT_EQ(s.conslay(2), 0.2f);
             EXPECT_EQ(s.consint, 7);
             EXPECT_EQ(s.conspar[9], 10.0f);
           }},
      },
      test_cards);
  // A long cellstring path stays whole after further cards of its kind.
  sed_default();
  test_cards("SEDIMENT_FLUX_CELLSTRING f.h5 " + long_path + "\nSEDIMENT_FLUX_CELLSTRING f.h5 Flux/Two\n" +
             "SEDIMENT_FLUX_CELLSTRING f.h5 Flux/Three\n");
  // The path is 8 + 142 = 150 characters long. Two more cards extend the list after it was stored,
  // and neither that nor a fixed text length may cut it.
  EXPECT_EQ(sed_def.sedbndpath(1), long_path);
  EXPECT_EQ(sed_def.sedbndpath(1).size(), 150u);
}

// Each stop of the cards and blocks, with the first line of its message.
TEST_F(test_sed, card_errors) {
  test_write("bed.h5", "");
  // In rows with several cards, the first ones build the state that makes the last one fail, for
  // example three classes before a list of two fractions.
  const struct {
    const char* text;
    const char* error;
  } rows[] = {
      {"SED_TRAN_FORMULATION A-D\n", "A-D model is currently not supported in the inline model"},
      {"MORPH_ACCEL_FACTOR 0.5\n", "Invalid value for morphologic acceleration factor"},
      {"MORPH_ACCEL_FACTOR -1\n", "Invalid value for morphologic acceleration factor"},
      {"SEDIMENT_SIZE_CLASS_BEGIN\n DIAMETER_LIMITS 0.1 0.2\nEND\n",
       "No characteristic grain size specified for sediment size class"},
      {"MULTIPLE_GRAIN_SIZES 3 0.1 0.2 0.4\nSEDIMENT_SIZE_CLASS_DIAMETERS 2 0.1 0.2\n",
       "Number of sediment classes is defined incorrectly"},
      {"MULTIPLE_GRAIN_SIZES 3 0.1 0.2 0.4\nSEDIMENT_SIZE_CLASS_FRACTIONS 2 0.5 0.5\n",
       "Number of sediment classes is defined incorrectly"},
      {"MULTIPLE_GRAIN_SIZES 3 0.1 0.2 0.4\nBED_LAYER_BEGIN\n FRACTIONS 2 0.5 0.5\nEND\n",
       "Number of sediment classes is defined incorrectly"},
      {"MULTIPLE_GRAIN_SIZES 2 0.1 0.2\nBED_LAYER_BEGIN\n FRACTIONS 2 0.5 half\nEND\n",
       "Could not read sediment size class fractions"},
      {"MULTIPLE_GRAIN_SIZES 2 0.1 0.2\nBED_LAYER_BEGIN\n FRACTIONS 2 0 0\nEND\n",
       "Sum of sediment size class fractions is zero"},
      {"SEDIMENT_SIZE_CLASS_FRACTIONS 2 0 0\n", "Sum of sediment size class fractions is zero"},
      {"BED_LAYER_BEGIN\n LAYER_NUMBER 1\nEND\nBED_LAYER_BEGIN\n LAYER_NUMBER 1\nEND\n",
       "Problem specify sediment bed layers"},
      {"BED_COMPOSITION_INPUT D50_SIGMA\nBED_LAYER_BEGIN\nEND\n", "Problem specify sediment bed layers"},
      {"BED_LAYER_BEGIN\n LAYER_NUMBER -2\nEND\n", "Invalid bed layer number: -2"},
      {"BED_LAYER_BEGIN\n D25_DATASET bed.h5 Bed/D25\nEND\n", "Invalid percentile dataset card: D25_DATASET"},
      {"D25_DATASET bed.h5 Bed/D25\n", "Invalid percentile dataset card: D25_DATASET"},
      {"CUSTOM_DATASET bed.h5 Bed/Dxx\n", "Invalid percentile dataset card: CUSTOM_DATASET"},
      {"DXX_DATASET bed.h5 Bed/D25\n", "Invalid percentile dataset card: DXX_DATASET"},
      {"SEDIMENT_SIZE_CLASS_BEGIN\n DIAMETER 0.1\nEND\nSEDIMENT_SIZE_CLASS_BEGIN\n DIAMETER 0.2\nEND\n"
       "SEDIMENT_FALL_VELOCITY 0.03\n",
       "Use SEDIMENT_FALL_VELOCITIES for multiple sediment sizes"},
      {"MULTIPLE_GRAIN_SIZES 3 0.1 0.2\n", "Could not read ZEFRIN-Flow Control file card:"},
      {"SEDIMENT_SIZE_CLASS_LIMITS 1 0.1\n", "Could not read ZEFRIN-Flow Control file card:"},
      {"BED_LAYER_THICKNESS_LIST 0\n", "Could not read ZEFRIN-Flow Control file card:"},
      // A value of a list outside the bounds of its kind stops at the list's card.
      {"MULTIPLE_GRAIN_SIZES 2 0.1 2000\n", "Could not read ZEFRIN-Flow Control file card:"},
      {"SEDIMENT_FALL_VELOCITIES 2 0.01 -1\n", "Could not read ZEFRIN-Flow Control file card:"},
      {"BED_LAYERS_THICKNESS 2 0.1 -1\n", "Could not read ZEFRIN-Flow Control file card:"},
  };
  for (const auto& r : rows) {
    // A stop leaves the settings half filled, so each row starts again from the defaults.
    sed_default();
    EXPECT_EQ(test_error_of([&] { test_cards(r.text); }), r.error) << r.text;
  }
}

}  // namespace
}  // namespace zefrin
