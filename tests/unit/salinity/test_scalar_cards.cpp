// The salinity and temperature cards and blocks as tables of control texts and what they leave in the
// settings, and the two settings summaries to the character.
#include <functional>
#include <string>
#include <vector>

#include "output/out_def.h"
#include "salinity/scalar_transport.h"
#include "salinity/test_scalar_fixture.h"

namespace zefrin {
namespace {

// Control texts are read through the salinity and temperature card readers, and the settings they
// leave in sal_def and heat_def are compared with expected values. Each table entry pairs a text
// with a check that runs once that text has been read. Entries start from reset settings, so their
// order does not matter. Further tests cover the line limit of a block, values that cannot be
// read, and the printed summaries.
struct card_case {
  const char* text;
  std::function<void()> check;
};

// Nothing is read or set before these checks, so they pin down the state in which the fixture
// hands over each test.
TEST_F(test_scalar, defaults) {
  const sal_def_t& s = sal_def;
  const heat_def_t& h = heat_def;
  EXPECT_FALSE(s.calcsal);
  EXPECT_FALSE(h.calcheat);
  EXPECT_EQ(s.salic, 35.0f);
  EXPECT_EQ(h.heatic, 10.0f);
  EXPECT_EQ(s.maxitsal, 30);
  EXPECT_EQ(h.maxitheat, 30);
  EXPECT_EQ(s.tolsal, 1.0e-5f);
  EXPECT_EQ(h.tolheat, 1.0e-5f);
  EXPECT_EQ(s.schmidtsal, 1.0f);
  EXPECT_EQ(h.schmidtheat, 1.0f);
  // Code 1 goes with a constant initial value; in the card table a dataset card turns it into 2
  // and a scatter card into 3.
  EXPECT_EQ(s.isalic, 1);
  EXPECT_EQ(h.iheatic, 1);
  EXPECT_EQ(s.nsalstr, 0);
  EXPECT_EQ(h.nheatstr, 0);
}

TEST_F(test_scalar, cards) {
  // References to the global settings, which the checks capture in turn: each check therefore sees
  // the values after its own text was read, not those at the time the table was built.
  const sal_def_t& s = sal_def;
  const heat_def_t& h = heat_def;
  // An empty file is enough, since the checks look at the stored path and code and not at field
  // values.
  test_write("ic.h5", "");
  const std::vector<card_case> cases = {
      {"WATER_SALINITY 30\n", [&] { EXPECT_EQ(s.salic, 30.0f); EXPECT_EQ(flow_def.wsal, 30.0f); }},
      {"SALINITY_IC 30\n", [&] { EXPECT_EQ(s.salic, 30.0f); EXPECT_EQ(flow_def.wsal, 35.0f); EXPECT_EQ(s.isalic, 1); }},
      {"WATER_HEAT 20\n", [&] { EXPECT_EQ(h.heatic, 20.0f); EXPECT_EQ(flow_def.wtemp, 20.0f); }},
      {"HEAT_IC 68 F\n", [&] { EXPECT_NEAR(h.heatic, 20.0f, 1e-4f); EXPECT_EQ(flow_def.wtemp, 15.0f); }},
      {"CALC_SALINITY ON\nCALC_TEMPERATURE ON\n", [&] { EXPECT_TRUE(s.calcsal); EXPECT_TRUE(h.calcheat); }},
      {"SALINITY_SCHMIDT_NUMBER 0.7\nHEAT_SCHMIDT_NUMBER 0.8\n",
       [&] { EXPECT_EQ(s.schmidtsal, 0.7f); EXPECT_EQ(h.schmidtheat, 0.8f); }},
      {"SALINITY_MAX_ITER 12\nTEMPERATURE_MAX_ITER 14\n", [&] { EXPECT_EQ(s.maxitsal, 12); EXPECT_EQ(h.maxitheat, 14); }},
      // A heat dataset before the switch is dropped by it; after it, it holds. Salinity keeps either order.
      {"HEAT_IC_DATASET ic.h5 /Temp\nCALC_HEAT ON\n", [&] { EXPECT_EQ(h.iheatic, 1); }},
      {"CALC_HEAT ON\nHEAT_IC_DATASET ic.h5 /Temp\n",
       [&] { EXPECT_EQ(h.iheatic, 2); EXPECT_EQ(h.heaticpath, "/Temp"); }},
      {"SALINITY_IC_DATASET ic.h5 /Sal\nCALC_SALINITY ON\n", [&] { EXPECT_EQ(s.isalic, 2); }},
      // A path alone reads from the grid file.
      {"SALINITY_IC_DATASET Datasets/Sal\n", [&] { EXPECT_EQ(s.salicfile, geo_def.grdfile); EXPECT_EQ(s.salicpath, "Datasets/Sal"); }},
      {"SALINITY_IC_ASCII pts.xyz\nHEAT_IC_SCATTERSET tpts.xyz\n",
       [&] { EXPECT_EQ(s.isalic, 3); EXPECT_EQ(s.salscatfile, zefrin_def.flowpath + "pts.xyz"); EXPECT_EQ(h.iheatic, 3); }},
      {"HEAT_OUT_TIMES_LIST 2\n", [&] { EXPECT_EQ(outgrp(grp_temp).itlist, 2); EXPECT_EQ(outgrp(grp_salt).itlist, 0); }},
      {"SALT_OUT_TIMES_LIST 3\n", [&] { EXPECT_EQ(outgrp(grp_salt).itlist, 3); }},
      {"SALINITY_CALC_INTERVAL 600\nTEMPERATURE_CALC_INTERVAL 600\n", [&] { EXPECT_EQ(s.salic, 35.0f); }},
      // Cell-string cards keep names only: the string count stays that of the records.
      {"SALINITY_CELLSTRING bid.h5 River\nHEAT_CELLSTRING bid.h5 Sea\n",
       [&] {
         EXPECT_EQ(s.nsalstr, 0);
         // Guards the element access below. A failed ASSERT returns from this lambda only, so the
         // loop still goes on to the next case.
         ASSERT_EQ(s.salstrname.size(), 1);
         EXPECT_EQ(s.salstrname(1), "River");
         EXPECT_EQ(h.heatstrname(1), "Sea");
       }},
      // Two salinity blocks: two strings, each with its own constant or curve.
      {"SALINITY_BOUNDARY_BEGIN\n  SALINITY_CONSTANT 30\nSALINITY_BOUNDARY_END\n"
       "SALINITY_BOUNDARY_BEGIN\n  SALINITY_CURVE Sal/River\nSALT_BOUNDARY_END\n",
       [&] {
         ASSERT_EQ(s.nsalstr, 2);
         EXPECT_EQ(s.salstr(1).salbnd, 30.0f);
         EXPECT_EQ(s.salstr(1).inc, 1);
         // Still 0: the constant 30 of the first block is not carried over to the string of the
         // second.
         EXPECT_EQ(s.salstr(2).salbnd, 0.0f);
         EXPECT_EQ(s.salstr(2).curvepath, "Sal/River");
       }},
      // A file curve adds a string with its series from the next lines; the lines after act on it.
      {"TEMPERATURE_BEGIN\n  HEAT_FILE_CURVE\n  3\n  0 10\n  1 11\n  2 12.5\n  HEAT_CONSTANT 9\n"
       "TEMPERATURE_END\nHEAT_BOUNDARY_END\n",
       [&] {
         ASSERT_EQ(h.nheatstr, 1);
         // The first line after the card gives the number of pairs, 3, and each later line a time
         // and a value, so vals(3) is the 12.5 of the pair 2 12.5. HEAT_CONSTANT then acts on this
         // same string, and the count stays 1.
         EXPECT_EQ(h.heatstr(1).ntimes, 3);
         EXPECT_EQ(h.heatstr(1).vals(3), 12.5f);
         EXPECT_EQ(h.heatstr(1).heatbnd, 9.0f);
       }},
  };
  for (const card_case& c : cases) {
    // The reset comes first, then the defaults, then the paths: a later reset would undo what the
    // others set.
    test_reset_keeping_log();
    sal_default();
    heat_default();
    // The slash at the end matters, as the scatter case expects flowpath and file name joined with
    // nothing between them.
    zefrin_def.flowpath = dir_.string() + "/";
    geo_def.grdfile = dir_.string() + "/grid.h5";
    SCOPED_TRACE(c.text);
    EXPECT_TRUE(test_cards(c.text).empty());
    c.check();
  }
}

TEST_F(test_scalar, block_limits_and_lines_before_any_string) {
  // Ten lines belong to the block (blank lines do not count); the last two are cards again.
  std::string text = "SALINITY_BOUNDARY_BEGIN\n\n";
  // Note lines do count: nine of them plus SALINITY_CONSTANT make ten. The text has no end card,
  // so the limit alone closes the block.
  for (int k = 1; k <= 9; ++k) text += "  ! note " + std::to_string(k) + "\n";
  text += "  SALINITY_CONSTANT 12\nCALC_SALINITY ON\nSALINITY_IC 20\n";
  EXPECT_TRUE(test_cards(text).empty());
  // Were the blank line counted, the constant would be the eleventh line and miss the block; were
  // the limit higher, CALC_SALINITY would be taken as a block line and the switch stay off.
  EXPECT_EQ(sal_def.salstr(1).salbnd, 12.0f);
  EXPECT_TRUE(sal_def.calcsal);
  EXPECT_EQ(sal_def.salic, 20.0f);

  // Temperature lines before any temperature string warn and change nothing.
  test_take_log();
  // Opening a temperature block adds no string by itself, and neither does a constant; in the card
  // table it is HEAT_FILE_CURVE that adds one.
  EXPECT_TRUE(test_cards("HEAT_BOUNDARY_BEGIN\n  HEAT_CONSTANT 5\nEND\n").empty());
  EXPECT_EQ(heat_def.nheatstr, 0);
  EXPECT_NE(test_take_log().find("before any temperature string ignored: HEAT_CONSTANT"), std::string::npos);
}

// The four faults are a missing value, a word for a number, a value placed on the line after its
// card, and a series whose second pair lacks its value.
TEST_F(test_scalar, malformed_values_stop_naming_the_card) {
  for (const char* text : {"SALINITY_MAX_ITER\n", "HEAT_SCHMIDT_NUMBER x\n",
                           "SALINITY_BOUNDARY_BEGIN\n SALINITY_CONSTANT\n 5\n",
                           "HEAT_BOUNDARY_BEGIN\n HEAT_FILE_CURVE\n 2\n 0 10\n 1\n"}) {
    SCOPED_TRACE(text);
    const std::string err = test_error_of([&] { test_cards(text); });
    EXPECT_NE(err.find("test.zfcards"), std::string::npos) << err;
  }
}

TEST_F(test_scalar, summaries) {
  // Runs one summary and returns its text, after checking that screen and log received the same.
  // The log is emptied first so that the comparison covers this call alone.
  auto print = [&](const std::function<void()>& f) {
    test_take_log();
    testing::internal::CaptureStdout();
    f();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, test_take_log());
    return out;
  };
  EXPECT_EQ(print(sal_print), "\nSalinity Transport:             OFF\n");
  EXPECT_EQ(print(heat_print), "\nTemperature Transfer:      OFF\n");
  sal_def.calcsal = true;
  EXPECT_EQ(print(sal_print),
            "\nSalinity Transport:             ON\n"
            "  Initial Salinity:             35.000\n"
            "  Salinity Max Iterations:       30\n");
  heat_def.calcheat = true;
  heat_def.iheatic = heatic_dataset;
  heat_def.heaticfile = "/data/case/ic.h5";
  heat_def.heaticpath = "Datasets/Temp";
  // Four digits do not fit the three-character field, which is then filled with stars.
  heat_def.maxitheat = 1000;
  EXPECT_EQ(print(heat_print),
            "\nTemperature Transfer:      ON\n"
            "  Initial Condition File:       /data/case/ic.h5\n"
            "  Initial Condition Dataset:    Datasets/Temp\n"
            "  Temperature Max Iterations:   ***\n");
  // The file and path set above remain, but the code selects what is printed, so their lines give
  // way to the initial temperature.
  heat_def.iheatic = heatic_constant;
  // Ten digits before the point are too many for the field, so it too prints as stars.
  heat_def.heatic = 1.0e9f;
  heat_def.maxitheat = 30;
  EXPECT_EQ(print(heat_print),
            "\nTemperature Transfer:      ON\n"
            "  Initial Water Temperature     *************\n"
            "  Temperature Max Iterations:    30\n");
  sal_def.isalic = 3;
  sal_def.salscatfile = "pts.xyz";
  EXPECT_EQ(print(sal_print),
            "\nSalinity Transport:             ON\n"
            "  Initial Condition Scatter:    pts.xyz\n"
            "  Salinity Max Iterations:       30\n");
  // The strings under their heading: a label too long for its field stays whole, a blank before the file.
  array1<float> t("t"), v("v");
  // t(1) is never assigned: the expected start of 0.000 hrs relies on allocate leaving zeros.
  t.allocate(2);
  v.allocate(2);
  t(2) = 24.0f;
  v(1) = 30.0f;
  v(2) = 34.0f;
  // Both strings share the two arrays, and the count beside them decides the form: with 1 only
  // v(1) is shown, as the constant 30.000; with 2 the line gives the ranges of values and times.
  const std::vector<std::string> lines = scalar_string_lines(
      "  Boundary Salinity:", "ppt",
      {{"Flux Boundary  1", "bnd.h5", "River", 1, &t, &v},
       {"Tidal Database Water Level and Velocity Boundary  1", "bnd.h5", "Sea", 2, &t, &v}});
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "  Boundary Salinity:", "    Flux Boundary  1:           bnd.h5 River",
                       "      Constant:                 30.000 ppt",
                       "    Tidal Database Water Level and Velocity Boundary  1: bnd.h5 Sea",
                       "      Series:                   2 values, 30.000 to 34.000 ppt, 0.000 to 24.000 hrs"}));
}

}  // namespace
}  // namespace zefrin
