// The sediment summary against golden texts. The values the sediment initialisation derives (diameters in
// m, fall velocities, thresholds, the tangent of the repose angle, the resolved hiding formula, the bed
// fractions) are set here by hand, as the initialisation would leave them.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "derivatives/der_def.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "test_sed_fixture.h"

namespace zefrin {
namespace {

// One grain size of 0.2 mm with its derived properties.
void test_single_size(float taucr = 0.1967f) {
  sed_def_t& s = sed_def;
  s.diam = array1_of<float>("sed_def.diam", 1, {0.0002f});
  s.wsfall = array1_of<float>("sed_def.wsfall", 1, {0.02616f});
  s.coreyk = array1_of<float>("sed_def.coreyk", 1, {0.7f});
  s.thetacr = array1_of<float>("sed_def.thetacr", 1, {0.04772f});
  s.taucr = array1_of<float>("sed_def.taucr", 1, {taucr});
}

// What the initialisation settles whatever the cards: the repose angle as its tangent, a bed-slope method
// of at least 0, the iteration count.
void test_settled(int hiding) {
  sed_def_t& s = sed_def;
  s.a_repose = std::tan(s.a_repose * 0.017453292f);
  s.ibedslope = std::max(s.ibedslope, 0);
  if (s.ihidexpform < 0) s.ihidexpform = hiding;
  if (s.hidexpcoef < 0.0f) s.hidexpcoef = 1.0f;
  if (s.maxitsed < 0) s.maxitsed = 18;
}

// Three classes of 0.1, 0.2 and 0.4 mm over five layers of four active cells (and two ghost cells that the
// statistics pass over).
void test_three_classes() {
  sed_def_t& s = sed_def;
  geo_def.ncells = 4;
  geo_def.ncellsD = 6;
  s.diam = array1_of<float>("sed_def.diam", 1, {0.0001f, 0.0002f, 0.0004f});
  s.diamlim = array1_of<float>("sed_def.diamlim", 1, {0.0000707f, 0.0001414f, 0.0002828f, 0.0005657f});
  s.wsfall = array1_of<float>("sed_def.wsfall", 1, {0.0079f, 0.0262f, 0.0556f});
  s.coreyk = array1_of<float>("sed_def.coreyk", 1, {0.7f, 0.7f, 0.7f});
  s.thetacr = array1_of<float>("sed_def.thetacr", 1, {0.0771f, 0.0477f, 0.0318f});
  s.taucr = array1_of<float>("sed_def.taucr", 1, {0.1247f, 0.1545f, 0.2059f});
  s.pbk.allocate(6, 3, s.nlay);
  for (int l = 1; l <= s.nlay; ++l)
    for (int i = 1; i <= 4; ++i) {
      s.pbk(i, 1, l) = 0.2f;
      s.pbk(i, 2, l) = i <= 2 ? 0.8f : 0.0f;  // all of class 2 in some cells, none in others
      s.pbk(i, 3, l) = i <= 2 ? 0.0f : 0.8f;
    }
  for (int k = 1; k <= 3; ++k) s.pbk(5, k, 1) = s.pbk(6, k, 1) = 5.0f;  // ghost cells: not counted
}

TEST_F(test_sed, summary_golden_texts) {
  test_write("bed.h5", "");
  zefrin_def.dtime = 60.0f;
  struct test_case {
    const char* golden;
    const char* cards;
    std::function<void()> more;
  } cases[] = {
      {"print_off.txt", "SEDIMENT_GRAIN_SIZE 0.2\n", [] {}},
      // One size over a bed whose D50 varies: the hiding lines, the D50 dataset of layer 1.
      {"print_one_size_d50.txt",
       "CALC_SEDIMENT_TRANSPORT ON\nTRANSPORT_GRAIN_SIZE 0.2\nD50_DATASET bed.h5 Bed/D50\n",
       [] {
         test_single_size();
         test_settled(2);
       }},
      // The total load from bed and suspended parts; the other switches and methods of the section.
      {"print_adaptation_5.txt",
       "CALC_SEDIMENT_TRANSPORT ON\nCONSTANT_GRAIN_SIZE 0.2\nD50_DATASET Bed/D50\nTRANSPORT_FORMULA SOULSBY\n"
       "ADAPTATION_LENGTH_TOTAL -1\nADAPTATION_LENGTH_BED -5\nADAPTATION_METHOD_SUSPENDED CONSTANT_ALPHA\n"
       "ADAPTATION_COEFFICIENT_SUSPENDED 1.5\nHARDBOTTOM_DATASET bed.h5 Bed/Hard\nREPOSE_ANGLE 32\n"
       "AVALANCHE_MAX_ITERATIONS 50\nBEDSLOPE_TRANSPORT_FORMULATION BAILARD\n"
       "SEDIMENT_CONSTANT_MIX_COEFFICIENT 0.05\nTOTAL_LOAD_CORRECTION_FACTOR_CONSTANT 0.4\n"
       "GLOBAL_SEDIMENT_BUDGET ON\nMORPH_START_TIME 6 hours\nSEDIMENT_INFLOW_BC CLEAR_WATER\n",
       [] {
         test_single_size();
         test_settled(2);
         flow_def.ntsch = tsch_three_level;
         flow_def.wtsch = 0.5f;
       }},
      // Three classes; layers 1-3 by their D16, D50 and D84, 4 by class fractions, 5 by percentiles.
      {"print_three_classes.txt",
       "CALC_SEDIMENT_TRANSPORT ON\nMULTIPLE_GRAIN_SIZES 3 0.1 0.2 0.4\nSED_TRAN_FORMULATION EXNER\n"
       "MIXING_LAYER_CONSTANT_THICKNESS 0.02\nBED_LAYER_MAX_NUMBER 5\n"
       "BED_LAYER_BEGIN\n COMPOSITION D16_D50_D84\n D16_DATASET bed.h5 Bed/D16\n D50_DATASET bed.h5 Bed/D50\n"
       " D84_DATASET bed.h5 Bed/D84\n THICKNESS 0.2\nEND\n"
       "BED_LAYER_BEGIN\n LAYER 4\n FRACTIONS 3 1 2 1\n THICKNESS_DATASET bed.h5 Bed/Thick\nEND\n"
       "BED_LAYER_BEGIN\n LAYER 5\n COMPOSITION PERCENTILES\n D05_DATASET bed.h5 Bed/D05\n"
       " D50_DATASET bed.h5 Bed/D50\n D95_DATASET bed.h5 Bed/D95\nEND\n",
       [] {
         test_three_classes();
         test_settled(3);
       }},
      // Values too wide for their fields: a stress of six figures before the point, a thickness left at
      // -999.
      {"print_overflow.txt",
       "CALC_SEDIMENT_TRANSPORT ON\nSEDIMENT_GRAIN_SIZE 0.2\nMULTIPLE_GRAIN_SIZES 3 0.1 0.2 0.4\n"
       "BED_LAYER_MAX_NUMBER 5\nBED_COMPOSITION_INPUT D35_D50_D90\nMORPH_ACCEL_FACTOR 1000\n",
       [] {
         test_three_classes();
         sed_def.taucr(3) = 123456.0f;
         sed_def.taucr(2) = 12345.0f;
         test_settled(3);
       }},
  };
  for (const test_case& c : cases) {
    sed_default();
    flow_def = flow_def_t{};
    test_cards(c.cards);
    c.more();
    test_take_log();
    testing::internal::CaptureStdout();
    sed_print();
    const std::string console = testing::internal::GetCapturedStdout();
    std::string out = test_take_log();
    EXPECT_EQ(console, out) << c.golden;
    // File names without this test's folder.
    for (std::size_t p; (p = out.find(zefrin_def.flowpath)) != std::string::npos;) out.erase(p, zefrin_def.flowpath.size());
    const std::string path = std::string(ZEFRIN_TEST_SOURCE_DIR) + "/tests/unit/sediment/golden/" + c.golden;
    if (std::getenv("ZEFRIN_WRITE_GOLDEN")) std::ofstream(path, std::ios::binary) << out;
    EXPECT_EQ(out, test_read(path)) << c.golden;
  }
}

}  // namespace
}  // namespace zefrin
