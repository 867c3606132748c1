// Per-cell inputs that hold one value in every cell: the routines that write d50, epsvk, Manning's n and the
// drag coefficient record whether they do, and the one-size terms then read the value once, with the bits
// of reading it in every cell.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "flow/flow_def.h"
#include "friction/fric_def.h"
#include "friction/friction.h"
#include "geospatial/geo_def.h"
#include "quasi3d/q3d_def.h"
#include "sediment/beta_lib.h"
#include "sediment/sed_def.h"
#include "sediment/sed_layers.h"
#include "sediment/sed_morph.h"
#include "sediment/sed_step.h"
#include "sediment/test_sed_basin.h"
#include "sediment/test_sed_gyre.h"
#include "test_threads.h"

namespace zefrin {
namespace {

const char* const vanrijn = "CALC_SEDIMENT_TRANSPORT ON\nTRANSPORT_FORMULA VAN_RIJN\nSEDIMENT_GRAIN_SIZE 0.2 mm\n";

class test_sed_uniform_inputs : public test_sed_basin {
 protected:
  static double flat(int, int) { return 2.0; }
  static double sloping(int c, int r) { return 0.5 + 0.2 * c + 0.1 * r; }
  // Every active cell's depth from the function of its number, and the friction of the flow over it.
  static void depths(float (*h)(int)) {
    for (int i = 1; i <= geo_def.ncells; ++i) flow_def.h(i) = h(i);
    fric_eval();
  }
};

// Manning's n and the drag coefficient: the set-up and every friction evaluation say whether each holds one
// value, as the input kind and the depths make them; a depth that comes to differ in one cell clears the
// flags of what it converts, and one depth again sets them.
TEST_F(test_sed_uniform_inputs, friction_flags_follow_what_the_evaluation_writes) {
  struct row {
    const char* cards;
    bool flat;
    bool manning, drag;  // alike after the set-up
    bool manning_of_depth, drag_of_depth;  // converted from the depth
  };
  const row rows[] = {
      {"MANNINGS_N_CONSTANT 0.02\n", true, true, true, false, true},
      {"MANNINGS_N_CONSTANT 0.02\n", false, true, false, false, true},
      {"BOTTOM_FRICTION_COEF_CONSTANT 0.003\n", false, false, true, true, false},
      {"BOTTOM_FRICTION_COEF_CONSTANT 0.003\n", true, true, true, true, false},
      {"BOTTOM_FRICTION_COEF_CONSTANT 0\n", false, true, true, false, false},  // n of no drag is 0 at any depth
      {"ROUGHNESS_HEIGHT_CONSTANT 0.001 m\n", false, false, false, true, true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.cards) + (r.flat ? "flat" : "sloping"));
    basin(6, 5, 10.0, r.flat ? flat : sloping, vanrijn + std::string(r.cards));
    const fric_def_t& fr = fric_def;
    EXPECT_EQ(fr.coefman_alike, r.manning);
    EXPECT_EQ(fr.cfrict_alike, r.drag);
    depths([](int i) { return i == 7 ? 2.5f : 2.0f; });
    EXPECT_EQ(fr.coefman_alike, r.manning && !r.manning_of_depth);
    EXPECT_EQ(fr.cfrict_alike, r.drag && !r.drag_of_depth);
    EXPECT_EQ(fr.coefman_alike, cells_alike(fr.coefman, geo_def.ncells));
    EXPECT_EQ(fr.cfrict_alike, cells_alike(fr.cfrict, geo_def.ncells));
    depths([](int) { return 2.0f; });
    EXPECT_EQ(fr.coefman_alike, r.manning || r.manning_of_depth);
    EXPECT_EQ(fr.cfrict_alike, r.drag || r.drag_of_depth);
    test_reset_keeping_log();
  }
}

// d50 of one grain size, and the surface d50 of several classes as the composition changes; epsvk from the
// set-up (0 everywhere), kept 0 by the mixing coefficient while the quasi-3D eddy viscosity is 0, until the
// mixing coefficient of a quasi-3D eddy viscosity or the Lund-KAMO formula writes each cell's own.
TEST_F(test_sed_uniform_inputs, sediment_flags_follow_what_the_routines_write) {
  basin(6, 5, 10.0, sloping, vanrijn);
  sed_def_t& s = sed_def;
  EXPECT_TRUE(s.d50_alike);
  EXPECT_TRUE(s.epsvk_alike);
  uniform_flow(2.0f, 0.6f, 0.0f);
  for (int i = 1; i <= geo_def.ncells; ++i) flow_def.h(i) = flow_def.h1(i) = static_cast<float>(1.0 + 0.1 * i);
  sediment_step();
  EXPECT_TRUE(s.epsvk_alike);
  EXPECT_EQ(s.epsvk(3, 1), 0.0f);
  q3d_def.evbase = 1.0e-4f;
  q3d_def.evshear = 0.067f;
  sediment_step();
  EXPECT_FALSE(s.epsvk_alike);
  EXPECT_GT(s.epsvk(3, 1), 0.0f);
  q3d_def.evbase = q3d_def.evshear = 0.0f;
  test_reset_keeping_log();

  basin(6, 5, 10.0, sloping, "CALC_SEDIMENT_TRANSPORT ON\nTRANSPORT_FORMULA LUND-KAMO\nSEDIMENT_GRAIN_SIZE 0.2 mm\n");
  EXPECT_TRUE(s.epsvk_alike);
  uniform_flow(2.0f, 0.6f, 0.0f);
  sedcapac_lundkamo();
  EXPECT_FALSE(s.epsvk_alike);
  test_reset_keeping_log();

  basin(6, 5, 10.0, sloping,
        "CALC_SEDIMENT_TRANSPORT ON\nTRANSPORT_FORMULA VAN_RIJN\nMULTIPLE_GRAIN_SIZES 3 0.1 0.2 0.4\n"
        "SEDIMENT_SIZE_CLASS_FRACTIONS 3 2 1 1\n");
  EXPECT_TRUE(s.d50_alike);
  s.pbk(9, 1, 1) = 0.2f;
  s.pbk(9, 3, 1) = 0.55f;
  sedpercentile(90, s.d90);
  EXPECT_TRUE(s.d50_alike);  // another percentile
  sedpercentile(50, s.d50);
  EXPECT_FALSE(s.d50_alike);
  s.pbk(9, 1, 1) = s.pbk(8, 1, 1);
  s.pbk(9, 3, 1) = s.pbk(8, 3, 1);
  sedpercentile(50, s.d50);
  EXPECT_TRUE(s.d50_alike);
  test_reset_keeping_log();
}

// The one-size terms with the flags set (each alone, and all) on 4 threads against the terms reading every
// cell (no flag) on 1, to the bit: a gyre over a sloping bed (still and moving cells, a dry one), for the
// hiding forms with and without the median, both profiles, and inputs of drag and mixing either real or 0
// (no roughness exponent, the mixing coefficient's floor).
TEST_F(test_sed_uniform_inputs, one_size_terms_read_once_with_the_bits_of_every_cell) {
  basin(20, 20, 50.0, [](int c, int r) { return 0.3 + 0.2 * c + 0.1 * r; }, vanrijn);
  test_sed_gyre(1000.0, 50.0);
  flow_def.iwet(17) = 0;
  sed_def_t& s = sed_def;
  fric_def_t& fr = fric_def;
  const std::vector<array2<float>*> tables = {&s.varsigma, &s.CtstarP, &s.rsk, &s.btk, &s.bsk, &s.ubk};
  auto outputs = [&](int threads) {
    for (auto* a : tables) *a = -7.0f;
    s.varsigma = 1.0f;
    s.alphat = -7.0f;
    test_force_threads(threads);
    EXPECT_TRUE(sed_one_size_terms(200.0f));
    test_force_threads(1);
    std::vector<float> o;
    for (auto* a : tables) o.insert(o.end(), a->begin(), a->end());
    o.insert(o.end(), s.alphat.begin(), s.alphat.end());
    return o;
  };
  auto flags = [&](bool d50, bool man, bool cf, bool eps) {
    s.d50_alike = d50;
    fr.coefman_alike = man;
    fr.cfrict_alike = cf;
    s.epsvk_alike = eps;
  };
  struct inputs {
    float man, cf, eps;
  };
  for (const inputs& in : {inputs{0.025f, 0.003f, 0.01f}, inputs{0.0f, 0.0f, 0.0f}}) {
    s.d50 = s.diam(1);
    fr.coefman = in.man;
    fr.cfrict = in.cf;
    s.epsvk = in.eps;
    for (int ibt : {1, 2}) {
      s.ibt = ibt;
      beta_lib::bs_init();
      for (int hiding : {0, 2, 3}) {
        s.ihidexpform = hiding;
        flags(false, false, false, false);
        const std::vector<float> each = outputs(1);
        for (int set = 0; set < 5; ++set) {
          SCOPED_TRACE("n " + std::to_string(in.man) + " profile " + std::to_string(ibt) + " hiding " +
                       std::to_string(hiding) + " flags " + std::to_string(set));
          flags(set == 0 || set == 4, set == 1 || set == 4, set == 2 || set == 4, set == 3 || set == 4);
          const std::vector<float> once = outputs(4);
          ASSERT_EQ(once.size(), each.size());
          std::size_t differ = 0;
          for (std::size_t k = 0; k < each.size(); ++k)
            if (std::memcmp(&once[k], &each[k], sizeof(float)) != 0) ++differ;
          EXPECT_EQ(differ, 0u);
        }
      }
    }
  }
  int moving = 0;
  for (int i = 1; i <= geo_def.ncells; ++i) moving += s.rsk(i, 1) > 0.0f ? 1 : 0;
  EXPECT_GT(moving, 0);
  EXPECT_LT(moving, geo_def.ncells - 1);
}

}  // namespace
}  // namespace zefrin
