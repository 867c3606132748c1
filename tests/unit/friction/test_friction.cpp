// The friction component: cards, set-up of the fields, the summary section and the evaluation, on small
// Cartesian grids built through the grid component.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "flow/flow_def.h"
#include "flow/flow_settings.h"
#include "flow/flow_state.h"
#include "flow/test_flow_fixture.h"
#include "formulas/fric_lib.h"
#include "friction/fric_def.h"
#include "friction/friction.h"
#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "input/card_file.h"
#include "main/zefrin_def.h"
#include "orvid.h"
#include "sediment/sed_def.h"
#include "sediment/sediment.h"
#include "steering/wave_flowgrid_def.h"
#include "test_threads.h"
#include "utilities/diag_def.h"
#include "utilities/run_stopped.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {
namespace {

class test_friction : public test_flow {
 protected:
  void SetUp() override {
    test_flow::SetUp();
    fric_default();
    zefrin_def.noptset = optset_flow_only;
  }

  // Offers every line to fric_cards as the card loop does; each must be claimed.
  static void test_cards(const std::string& text) {
    card_file f = card_file::from_text("test.zfcards", text);
    while (!f.at_end()) {
      std::string keyword;
      list_read(f, text_item{keyword, 37});
      bool found = false;
      fric_cards(f, keyword, found);
      EXPECT_TRUE(found) << keyword;
    }
  }

  // The first line of the error block that f stops with.
  static std::string test_error_of(const std::function<void()>& f) {
    try {
      f();
    } catch (const run_stopped& e) {
      return e.what();
    }
    return "(no stop)";
  }

  // A Cartesian grid of ni by nj cells of 10 m and the flow state at rest, 2 m deep.
  void test_grid_at_rest(int ni, int nj) {
    test_grid(ni, nj);
    test_alloc();
    flow_def.h.fill(2.0f);
  }
};

TEST_F(test_friction, cards_set_the_input_kind_in_the_order_they_come) {
  struct row {
    const char* text;
    int kind;
    bool constant;
    float value;
  };
  const row rows[] = {
      {"", 0, false, 0.0f},
      {"BOTTOM_ROUGHNESS_METHOD MANNINGS\nBOTTOM_FRICTION_COEF_CONSTANT 0.003\n", 1, true, 0.003f},
      {"BOTTOM_FRICTION_COEF_CONSTANT 0.003\nBOTTOM_ROUGHNESS_METHOD MANNINGS\n", 2, true, 0.003f},
      {"ROUGHNESS_HEIGHT_CONSTANT 3 cm\n", 3, true, 0.03f},
      {"MANNINGS_N_VALUE 0.025\n", 2, true, 0.025f},
      {"LINEAR_FRICTION_COEF_CONSTANT 0.001\n", 4, true, 0.001f},
      {"MANNINGS_N_CONSTANT 0.02\nBED_FRICTION_COEF 3\n", 3, true, 0.02f},
      {"MANNINGS_N_CONSTANT 0.02\nBOTTOM_FRICTION_INPUT DYNAMIC\n", 2, true, 0.02f},
      {"BOTTOM_FRICTION_INPUT DRAG_COEF\n", 1, false, 0.0f},
  };
  for (const row& r : rows) {
    fric_default();
    test_cards(r.text);
    EXPECT_EQ(fric_def.fricinput, r.kind) << r.text;
    EXPECT_EQ(fric_def.fricconst, r.constant) << r.text;
    EXPECT_FLOAT_EQ(fric_def.fricvalue, r.value) << r.text;
  }
}

TEST_F(test_friction, cards_of_the_other_settings) {
  test_cards(
      "USE_WALL_FRICTION OFF\nWALL_FRICTION_FACTOR 2.5\nWAVE-CURRENT_MEAN_STRESS quad\n"
      "WAVE_CURRENT_MEAN_STRESS DSK88\nWAVE_BOTTOM_FRICTION_COEF 0.5\nFLOW_BBL_STREAMING ON\n"
      "BEDSLOPE_FRICTION_FACTOR ON\nRIPPLE_METHOD SOULSBY-WHITEHOUSE\nDUEN_ROUGHNESS_SCALING_FACTOR 2\n");
  const fric_def_t& f = fric_def;
  EXPECT_FALSE(f.wallfric);
  EXPECT_EQ(f.wallfac, 2.5f);
  EXPECT_EQ(f.mwavcur, 6);  // "quad" in lower case changed nothing
  EXPECT_EQ(f.wavfric, 0.5f);
  EXPECT_TRUE(f.bblstream);
  EXPECT_TRUE(f.bedslopefric);
  EXPECT_EQ(f.iripple, 4);
  EXPECT_EQ(f.dunescale, 2.0f);
  bool found = true;
  card_file c = card_file::from_text("t", "GRID_FILE x\n");
  fric_cards(c, "GRID_FILE", found);
  EXPECT_FALSE(found);
}

TEST_F(test_friction, card_errors) {
  struct row {
    const char* text;
    const char* error;
  };
  const row rows[] = {
      {"BOTTOM_ROUGHNESS_METHOD CHEZY\n", "Invalid bottom roughness method"},
      {"BED_FRICTION_COEF 5\n", "Invalid bottom roughness method"},
      {"BED_FRICTION_COEF -1\n", "Invalid bottom roughness method"},
      {"RIPPLE_METHOD DUNES\n", "Invalid wave ripple method"},
      {"TRANSPORT_ROUGHNESS_METHOD VAN_RIJN\n", "Invalid wave ripple method"},
  };
  for (const row& r : rows) {
    fric_default();
    EXPECT_EQ(test_error_of([&] { test_cards(r.text); }), r.error) << r.text;
  }
}

TEST_F(test_friction, init_fills_fields_from_constants_and_ghost_cells_follow) {
  test_grid_at_rest(3, 2);
  const geo_def_t& g = geo_def;
  test_cards("MANNINGS_N_CONSTANT 0.025\n");
  fric_init();
  for (int i = 1; i <= g.ncellsD; ++i) EXPECT_EQ(fric_def.coefman(i), 0.025f) << i;
  EXPECT_EQ(fric_def.rough(1), 1.0e-5f);
  EXPECT_EQ(fric_def.bedslopefac(g.ncellsD), 1.0f);

  fric_default();
  test_cards("ROUGHNESS_HEIGHT_CONSTANT 3 cm\n");
  fric_init();
  for (int i = 1; i <= g.ncellsD; ++i) EXPECT_FLOAT_EQ(fric_def.rough(i), 0.001f) << i;

  // Dynamic kind without sediment: the bed-form fields and grain sizes exist.
  fric_default();
  fric_init();
  EXPECT_TRUE(fric_def.roughripple.allocated());
  EXPECT_FLOAT_EQ(sed_def.d50(1), 0.0002f);
  EXPECT_FLOAT_EQ(sed_def.d90(1), 0.0003f);
}

// With sediment transport off, dynamic bed friction takes its grain size from the single grain-size cards
// (mm), or 0.2 mm without one or with several sizes; d90 is 1.5 times d50.
TEST_F(test_friction, dynamic_friction_takes_the_grain_size_of_the_sediment_cards) {
  test_grid_at_rest(3, 2);
  const int nd = geo_def.ncellsD;
  const struct {
    const char* cards;
    float d50;
  } rows[] = {{"", 0.0002f},
              {"SEDIMENT_GRAIN_SIZE 0.3\n", 0.0003f},
              {"CONSTANT_GRAIN_SIZE 400 um\n", 0.0004f},
              {"MULTIPLE_GRAIN_SIZES 2 0.1 0.4\n", 0.0002f}};
  for (const auto& r : rows) {
    sed_default();
    fric_default();
    card_file f = card_file::from_text("test.zfcards", r.cards);
    for (std::string kw; list_read(f, text_item{kw, 37}) == io_ok;) {
      bool found = false;
      sed_cards(f, kw, found);
      EXPECT_TRUE(found) << kw;
    }
    fric_init();
    for (int i : {1, nd}) {
      EXPECT_FLOAT_EQ(sed_def.d50(i), r.d50) << r.cards;
      EXPECT_FLOAT_EQ(sed_def.d90(i), 1.5f * r.d50) << r.cards;
    }
  }
}

// Writes one step of a scalar dataset (one value per grid-file cell) into an ORVID file of the test folder.
void test_write_dataset(const std::string& file, const std::string& path, const std::vector<float>& v) {
  orvid::ov_err_t err = 0;
  hid_t f = -1, d = -1;
  orvid::ov_create_file(file, orvid::orviddefs::readwrite, f, err);
  ASSERT_GE(err, 0);
  orvid::ov_create_scalar_dataset(f, path, "none", "Hours", -1, d, err);
  ASSERT_GE(err, 0);
  orvid::ov_write_scalar_timestep(d, 0.0, static_cast<int>(v.size()), v, err);
  ASSERT_GE(err, 0);
  orvid::ov_close_group(d, err);
  orvid::ov_close_file(f, err);
}

TEST_F(test_friction, init_reads_datasets) {
  test_grid_at_rest(2, 2);
  const geo_def_t& g = geo_def;
  zefrin_def.flowpath = dir_.string() + "/";
  const std::string file = (dir_ / "fric.h5").string();
  // Manning values 0.03 everywhere but the grid-file cell 4; ghost cells follow their active neighbour.
  test_write_dataset(file, "Bay/Mannings", {0.03f, 0.03f, 0.03f, 0.02f});
  test_cards("MANNINGS_N_DATASET \"fric.h5\" \"Bay/Mannings\"\n");
  fric_init();
  for (int i = 1; i <= g.ncellsD; ++i) {
    const int a = i <= g.ncells ? i : g.cell2cell(1, i) <= g.ncells && g.cell2cell(1, i) >= 1 ? g.cell2cell(1, i) : 0;
    if (a >= 1) {
      EXPECT_FLOAT_EQ(fric_def.coefman(i), g.active2full(a) == 4 ? 0.02f : 0.03f) << i;
    }
  }
  // Roughness heights of 0 or below become the floor 1e-5 m, then a length of a thirtieth of it.
  std::filesystem::remove(file);
  test_write_dataset(file, "Bay/Rough", {0.03f, 0.0f, -1.0f, 0.003f});
  fric_default();
  test_cards("ROUGHNESS_HEIGHT_DATASET \"fric.h5\" \"Bay/Rough\"\n");
  fric_init();
  for (int i = 1; i <= g.ncells; ++i) {
    const int k = g.active2full(i);
    const float expect = k == 2 || k == 3 ? 1.0e-5f / 30.0f : (k == 1 ? 0.03f : 0.003f) / 30.0f;
    EXPECT_FLOAT_EQ(fric_def.rough(i), expect) << i;
  }
  // Values that cannot be read (one short of the grid): the roughness-dataset stop.
  std::filesystem::remove(file);
  test_write_dataset(file, "Bay/Short", {0.03f, 0.03f, 0.03f});
  fric_default();
  test_cards("MANNINGS_N_DATASET \"fric.h5\" \"Bay/Short\"\n");
  EXPECT_EQ(test_error_of([] { fric_init(); }), "Could not find roughness dataset");
  // A negative drag coefficient or Manning n in a dataset stops the run naming the file and path.
  for (const auto& [card, error] : {std::pair{"BOTTOM_FRICTION_COEF_DATASET", "Negative bottom friction coefficient in dataset"},
                                    std::pair{"MANNINGS_N_DATASET", "Negative Manning coefficient in dataset"}}) {
    std::filesystem::remove(file);
    test_write_dataset(file, "Bay/Drag", {0.003f, 0.003f, -0.001f, 0.003f});
    fric_default();
    test_cards(std::string(card) + " \"fric.h5\" \"Bay/Drag\"\n");
    EXPECT_EQ(test_error_of([] { fric_init(); }), error);
    const std::string log = test_read(diag_def.dgfile);
    EXPECT_NE(log.find("        File: " + file), std::string::npos);
    EXPECT_NE(log.find("        Path: Bay/Drag"), std::string::npos);
  }
}

// A friction value below zero stops at its card, naming the card, the line and the file: the friction laws
// square, floor or root it into a value the user did not give.
TEST_F(test_friction, a_negative_friction_value_stops_at_its_card) {
  struct row {
    const char* text;
    const char* card;
    const char* expected;
  };
  const row rows[] = {
      {"BOTTOM_FRICTION_VALUE -0.002\n", "BOTTOM_FRICTION_VALUE", "a drag coefficient of 0 or more"},
      {"LINEAR_FRICTION_COEF_CONSTANT -1e-3\n", "LINEAR_FRICTION_COEF_CONSTANT",
       "a linear friction coefficient (m/s) of 0 or more"},
      {"MANNINGS_N_CONSTANT 0.02\nMANNINGS_N_VALUE -0.025\n", "MANNINGS_N_VALUE",
       "a Manning coefficient n (s/m^(1/3)) of 0 or more"},
      {"ROUGHNESS_HEIGHT_CONSTANT -3 cm\n", "ROUGHNESS_HEIGHT_CONSTANT", "a roughness height of 0 m or more"},
      {"WALL_FRICTION_FACTOR -1\n", "WALL_FRICTION_FACTOR", "a factor of 0 or more"},
      {"WAVE_BOTTOM_FRICTION_COEF -0.65\n", "WAVE_BOTTOM_FRICTION_COEF", "a wave friction coefficient of 0 or more"},
  };
  for (const row& r : rows) {
    fric_default();
    const std::string text = r.text;
    EXPECT_EQ(test_error_of([&] { test_cards(text); }), "Could not read ZEFRIN-Flow Control file card:") << text;
    const std::string log = test_read(diag_def.dgfile);
    const std::string tail = log.substr(log.rfind("ERROR: "));
    const int line = text.find('\n') + 1 < text.size() ? 2 : 1;
    for (const std::string& piece : {std::string(r.card), "  Value must be " + std::string(r.expected),
                                     "  Line " + std::to_string(line) + ": ", std::string("  File: test.zfcards")})
      EXPECT_NE(tail.find(piece), std::string::npos) << text << tail;
  }
  // Zero is a frictionless bed (or the smallest roughness), not an error.
  fric_default();
  test_cards("MANNINGS_N_CONSTANT 0\n");
  EXPECT_FLOAT_EQ(fric_def.fricvalue, 0.0f);
}

TEST_F(test_friction, summary_sections_by_kind) {
  struct row {
    const char* cards;
    int noptset;
    std::vector<std::string> lines;
  };
  const std::string head = "  Bottom and Wall Friction";
  const std::string wall = "    Wall Friction:              ON";
  const std::string fac = "    Wall Friction Factor:        1.000";
  const std::string slope = "    Bed-slope Friction Factor:  OFF";
  const row rows[] = {
      {"",
       2,
       {head, "    Dynamic bottom friction:    ON", "    Wave-ripple method:         VAN_RIJN",
        "    Current-ripple method:      SOULSBY", "    Roughness scaling factors: ",
        "      Ripple:                   1.00000", "      Dune:                     1.00000",
        "      Grain:                    1.00000", "      Transport:                1.00000", wall, fac, slope}},
      {"MANNINGS_N_CONSTANT 0.025\nWAVE_CURRENT_MEAN_STRESS DSK88\n",
       2,
       {head, "    Constant Mannings N:        0.025 ", wall, fac, slope}},
      {"BOTTOM_FRICTION_COEF_CONSTANT 0.003\nUSE_WALL_FRICTION_TERMS OFF\nFLOW_BBL_STREAMING ON\n",
       3,
       {head, "    Constant Friction Coeff     0.003 ", "    Wall Friction:              OFF", slope,
        "    Wave-Current Mean Bottom Shear Stress Model: QUAD                            ",
        "      Wave Bottom Friction Coefficient:         0.650", "    Bottom boundary layer streaming: ON"}},
      {"ROUGHNESS_HEIGHT_CONSTANT 3 cm\nBED_SLOPE_FRICTION_FACTOR ON\n",
       2,
       {head, "    Constant Roughness Height: 30.000 mm", wall, fac, "    Bed-slope Friction Factor:  ON"}},
      {"LINEAR_FRICTION_COEF_CONSTANT 0.002\n",
       5,
       {head, "    Constant Linear Friction Coeff:  0.002 ", wall, fac, slope,
        "    Wave-Current Mean Bottom Shear Stress Model: QUAD                            ",
        "      Wave Bottom Friction Coefficient:         0.650"}},
      {"ROUGHNESS_HEIGHT_DATASET \"rough.h5\" \"Grid/Roughness\"\n",
       2,
       {head, "    Roughness Height File:      rough.h5", "    Roughness Height Path:      Grid/Roughness", wall,
        fac, slope}},
  };
  for (const row& r : rows) {
    fric_default();
    zefrin_def.noptset = r.noptset;
    if (std::string(r.cards).find("rough.h5") != std::string::npos) {
      std::ofstream(dir_ / "rough.h5") << "";
      zefrin_def.flowpath = dir_.string() + "/";
    }
    test_cards(r.cards);
    EXPECT_EQ(fric_summary_lines(), r.lines) << r.cards;
  }
  // The section goes to the console and, line for line, to the log.
  fric_default();
  fric_print();
  std::ifstream in(diag_def.dgfile);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, head);
}

TEST_F(test_friction, linear_friction_from_a_dataset_stops_before_the_log) {
  fric_default();
  test_cards("BOTTOM_ROUGHNESS_METHOD LINEAR_FRICTION_COEFFICIENT\n");
  EXPECT_EQ(test_error_of([] { fric_print(); }), "  Bottom and Wall Friction");
  EXPECT_FALSE(std::filesystem::exists(diag_def.dgfile));
}

TEST_F(test_friction, eval_converts_the_input_and_takes_the_bed_stress) {
  test_grid_at_rest(2, 1);
  flow_def.u.fill(0.5f);
  flow_def.h(1) = 10.0f;
  flow_def.h(2) = 40.0f;
  test_cards("MANNINGS_N_CONSTANT 0.02\n");
  fric_init();
  fric_eval();
  const fric_def_t& f = fric_def;
  // The Manning conversion caps the depth at 10 m.
  EXPECT_TRUE(test_close(f.cfrict(1), 0.0018215, 0, 2e-5));
  EXPECT_EQ(f.cfrict(1), f.cfrict(2));
  EXPECT_FLOAT_EQ(f.rough(1), fric_lib::fric_conv_drag2length(f.cfrict(1), 10.0f));
  EXPECT_FLOAT_EQ(f.taubm(1), flow_def.rhow * f.cfrict(1) * 0.25f);
  EXPECT_FLOAT_EQ(flow_def.uv(1), 0.5f);
  EXPECT_FLOAT_EQ(f.uelwc(1), 0.5f);

  // Dynamic kind: z0 = 1e-5 m at 5 m depth gives 0.00109.
  fric_default();
  fric_init();
  flow_def.h.fill(5.0f);
  fric_eval();
  EXPECT_TRUE(test_close(f.cfrict(1), 0.0010888, 0, 2e-5));

  // Linear kind on a cold start: no previous speed, so the drag is huge while the stress stays 0.
  fric_default();
  test_cards("LINEAR_FRICTION_COEF_CONSTANT 0.002\n");
  fric_init();
  flow_def.u.fill(0.0f);
  fric_eval();
  EXPECT_FLOAT_EQ(f.cfrict(1), 0.002f * 5.0f * 1.0e15f);
  EXPECT_EQ(f.taubm(1), 0.0f);
}

TEST_F(test_friction, eval_with_waves_and_bed_slopes) {
  test_grid_at_rest(3, 3);
  const int nd = geo_def.ncellsD;
  wave_flowgrid_def_t& w = wave_flowgrid_def;
  for (array1<float>* a : {&w.Whgt, &w.Wper, &w.Worb, &w.Worbrep, &w.waveangle, &w.wavediss}) a->allocate(nd);
  w.Worb.fill(0.5f);
  w.Worbrep.fill(0.5f);
  w.Wper.fill(8.0f);
  flow_def.u.fill(0.5f);
  test_cards("BOTTOM_FRICTION_COEF_CONSTANT 0.0025\nWAVE_CURRENT_MEAN_STRESS DATA2\nBED_SLOPE_FRICTION_FACTOR ON\n");
  fric_init();
  // Flow only: the current-only law, whatever the model.
  zefrin_def.noptset = optset_flow_only;
  fric_eval();
  EXPECT_FLOAT_EQ(fric_def.uelwc(1), 0.5f);
  zefrin_def.noptset = optset_constant_waves;
  geo_def.dzbx.fill(0.75f);
  fric_eval();
  // The cell's drag and roughness length through the DATA2 form (tested against its published values).
  float speed = 0, uelwc = 0, taubm = 0;
  fric_lib::fric_wavcurmean_data2(1025.0f, 0.0025f, fric_def.rough(1), 0.5f, 0, 0, 0, 0.5f, 8.0f, speed, uelwc, taubm);
  EXPECT_GT(taubm, 1025.0f * 0.0025f * 0.25f);
  EXPECT_EQ(fric_def.taubm(1), taubm);
  EXPECT_EQ(fric_def.uelwc(1), uelwc);
  EXPECT_FLOAT_EQ(fric_def.ustar(1), std::sqrt(fric_def.taubm(1) / 1025.0f + 1e-15f));
  EXPECT_EQ(fric_def.bedslopefac(1), 1.0f);  // the bed is not changing in this step
  sed_def.calcmorph = true;
  fric_eval();
  EXPECT_FLOAT_EQ(fric_def.bedslopefac(1), 1.25f);
  // The point form gives the drag times the same effective speed.
  EXPECT_FLOAT_EQ(fric_bed(2.0f, 0.0025f, fric_def.rough(1), 0.5f, 0, 0, 0, 0.5f, 0.5f, 8.0f, 0.0f), 0.0025f * uelwc);
}

TEST_F(test_friction, bed_form_roughness_sums_its_five_heights) {
  test_grid_at_rest(2, 2);
  fric_init();  // dynamic kind: bed-form fields, d50 0.2 mm, d90 0.3 mm
  flow_def.uv.fill(0.6f);
  fric_def.iripple = 1;
  fric_rough_eval();
  const fric_def_t& f = fric_def;
  EXPECT_FLOAT_EQ(f.roughgrain(1), 3.0f * 0.0003f);
  EXPECT_FLOAT_EQ(f.roughripple(1), fric_lib::fric_rough_ripple(0.2f / 7.0f, 0.2f));  // Soulsby: 1000 d50
  EXPECT_EQ(f.roughmega(1), 0.0f);                                                    // U >= 0.6 m/s
  EXPECT_GT(f.roughtrans(1), 0.0f);                                                   // above the threshold
  EXPECT_FLOAT_EQ(f.rough(1),
                  (f.roughgrain(1) + f.roughdune(1) + f.roughmega(1) + f.roughripple(1) + f.roughtrans(1)) / 30.0f);
}

// The five roughness heights of one location from the published bed-form formulas, computed here: grain
// 3 d90; the Shields parameter of the grain roughness's drag (0.4 / (ln(30 h / k) - 1))^2 against Soulsby's
// critical value and the transport stage T = theta / theta_cr - 1; van Rijn's dunes (height 0.11 h (d/h)^0.3
// (1 - e^(-T/2)) (25 - T), length 7.3 h, roughness 1.1 D (1 - e^(-25 D / L)), weighted by the length against
// the cell's width); megaripples; the current ripples of Soulsby (length 1000 d50, height a seventh) or
// Raudkivi, or none; Nielsen's or Wiberg's transport roughness. Scale factors multiply each height (the
// grain roughness's in the Shields parameter too).
TEST_F(test_friction, bed_form_roughness_heights_of_a_known_grain_size) {
  struct row {
    float h, d50, d90, U, Uw, area;
    int iripple, itrans;
    float scale;
    const char* what;
  };
  const row rows[] = {
      {2.0f, 0.0002f, 0.0003f, 0.4f, 0.0f, 400.0f, 1, 1, 1.0f, "Soulsby ripples, Nielsen, a wide cell"},
      {5.0f, 0.0004f, 0.0008f, 0.55f, 0.2f, 2500.0f, 2, 2, 1.0f, "Raudkivi ripples, Wiberg, dunes near the cell's width"},
      {5.0f, 0.0004f, 0.0008f, 0.55f, 0.2f, 25.0f, 2, 2, 1.0f, "dunes longer than the cell count for nothing"},
      {1.0f, 0.0002f, 0.0003f, 0.05f, 0.0f, 100.0f, 3, 1, 1.0f, "no ripples, below the threshold"},
      {3.0f, 0.0003f, 0.0005f, 0.7f, 0.6f, 10000.0f, 1, 1, 2.0f, "fast flow and waves: no megaripples; scaled by 2"},
  };
  const double g = flow_def.grav, s = static_cast<double>(sed_def.rhosed) / flow_def.rhow, nu = flow_def.viskin;
  const double pi = std::acos(-1.0);
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    fric_def_t& fd = fric_def;
    fd.iripple = r.iripple;
    fd.itransrough = r.itrans;
    fd.grainscale = fd.dunescale = fd.megascale = fd.ripplescale = fd.transscale = r.scale;
    const double h = r.h, d = r.d50, U = r.U, Uw = r.Uw;
    const double grain = 3.0 * r.d90;
    // The drag of the grain roughness as the cell has it, scale factor included.
    const double z = std::max(std::min(r.scale * grain / 30.0, 0.5 * h), 1e-5);
    const double cd = std::pow(0.4 / (std::log(h / z) - 1.0), 2);
    const double theta = cd * U * U / ((s - 1.0) * g * d);
    const double dstar = d * std::cbrt((s - 1.0) * g / (nu * nu));
    const double thetacr = 0.3 / (1.0 + 1.2 * dstar) + 0.055 * (1.0 - std::exp(-0.02 * dstar));
    const double ts = theta / thetacr - 1.0;
    const double dh = std::max(0.11 * h * std::pow(d / h, 0.3) * (1.0 - std::exp(-0.5 * ts)) * (25.0 - ts), 0.0);
    const double dl = 7.3 * h;
    const double dune = (0.5 + 0.5 * std::cos(pi * std::min(dl / std::sqrt(r.area), 1.0))) * 1.1 * dh *
                        (1.0 - std::exp(-25.0 * dh / dl));
    const auto rough = [](double eta, double lambda) { return 8.01 * eta * eta / std::max({lambda, eta, 1e-4}); };
    const double meta = Uw >= 0.5 ? 0.0
                                  : std::max(0.3 * std::pow(h, 0.6) * (0.7 - std::exp(-4.0 * U)) * (0.6 - U) *
                                                 std::pow(0.5 - Uw, 0.1),
                                             0.0);
    const double mega = rough(meta, std::max(std::min(h, 5.0), 0.3));
    double ripple = 0.0;
    if (r.iripple == 1) ripple = rough(1000.0 * d / 7.0, 1000.0 * d);
    if (r.iripple == 2) {
      const double lambda = 2.7489 * std::pow(d, 0.35);
      ripple = rough(0.0129 * lambda * std::pow(d, -0.253), lambda);
    }
    const double trans = r.itrans == 2 ? 0.0038 * d * std::max(ts, 0.0) /
                                             (1.0 + (0.0204 * std::log(100.0 * d * d) + 0.0709 * std::log(100.0 * d)) *
                                                        std::max(ts, 0.0))
                         : theta > thetacr ? 170.0 * d * std::sqrt(theta - thetacr)
                                           : 0.0;
    float hgt = 0.0f, len = 0.0f, dir = 0.0f;
    const fric_roughness_out out = fric_roughness(r.h, r.d50, r.d90, r.U, r.Uw, 8.0f, 0.0f, r.area, 60.0f, hgt, len, dir);
    EXPECT_TRUE(test_close(out.grain, r.scale * grain, 0.0, 1e-6));
    EXPECT_TRUE(test_close(out.dune, r.scale * dune, 1e-9, 2e-5));
    EXPECT_TRUE(test_close(out.mega, r.scale * mega, 1e-9, 2e-5));
    EXPECT_TRUE(test_close(out.ripple, r.scale * ripple, 1e-9, 2e-5));
    EXPECT_TRUE(test_close(out.trans, r.scale * trans, 1e-9, 2e-5));
  }
}

TEST_F(test_friction, eval_gives_the_same_bits_with_one_and_four_threads) {
  test_grid_at_rest(40, 30);
  const int nc = geo_def.ncells;
  const int nd = geo_def.ncellsD;
  wave_flowgrid_def_t& w = wave_flowgrid_def;
  for (array1<float>* a : {&w.Whgt, &w.Wper, &w.Worb, &w.Worbrep, &w.waveangle, &w.wavediss}) a->allocate(nd);
  for (int i = 1; i <= nd; ++i) {
    const float s = static_cast<float>(i);
    flow_def.u(i) = 0.3f * std::sin(0.1f * s);
    flow_def.v(i) = 0.2f * std::cos(0.07f * s);
    flow_def.h(i) = 1.0f + 0.01f * s;
    w.Worbrep(i) = 0.4f + 0.1f * std::sin(s);
    w.Wper(i) = 8.0f;
    w.waveangle(i) = 0.01f * s;
  }
  zefrin_def.noptset = optset_constant_waves;
  test_cards("WAVE_CURRENT_MEAN_STRESS F84\n");
  fric_init();
  std::vector<float> one;
  for (int threads : {1, 4}) {
    test_force_threads(threads);
    fric_eval();
    std::vector<float> r;
    for (int i = 1; i <= nc; ++i) r.insert(r.end(), {fric_def.taubm(i), fric_def.uelwc(i), fric_def.cfrict(i)});
    if (threads == 1)
      one = r;
    else
      EXPECT_EQ(r, one);
  }
}

}  // namespace
}  // namespace zefrin
