// The bundled example's grid, read through its control file's cards.
#include <cmath>

#include "flow/flow_settings.h"
#include "main/zefrin_def.h"
#include "output/hotstart.h"
#include "output/output.h"
#include "stacking/prestart.h"
#include "test_geo_fixture.h"

namespace zefrin {
namespace {

using test_geo_example = test_geo;

TEST_F(test_geo_example, basin_grid) {
  zefrin_def.flowpath = std::string(ZEFRIN_TEST_SOURCE_DIR) + "/examples/basin/";
  card_file ctl;
  ASSERT_TRUE(ctl.open(zefrin_def.flowpath + "basin.zfcards"));
  for (;;) {
    std::string keyword;
    if (list_read(ctl, text_item{keyword, 37}) != io_ok || keyword.rfind("END_PARAMETERS", 0) == 0) break;
    if (keyword[0] == '!' || keyword[0] == '#') continue;
    bool found = false;
    geo_cards(ctl, keyword, found);
    if (!found) flow_cards(ctl, keyword, found);
    if (!found) out_cards(ctl, keyword, found);
    if (!found) hot_cards(ctl, keyword, found);
    if (!found) ignr_cards(ctl, keyword, found);
    EXPECT_TRUE(found) << keyword;
  }
  geo_read_grid();
  geo_init();
  const geo_def_t& g = geo_def;
  EXPECT_EQ(g.ncells, 64 * 40);
  EXPECT_EQ(g.ncellsD, 64 * 40 + 2 * 64 + 2 * 40);
  EXPECT_FLOAT_EQ(g.avglat, 30.0f);
  EXPECT_FLOAT_EQ(g.areamin, 625.0f);
  EXPECT_FLOAT_EQ(g.areamax, 625.0f);
  // The bed deepens linearly from 1 m at the west wall to 8 m at the east wall.
  for (int m = 1; m <= g.ncells; ++m) {
    const float depth = 1.0f + 7.0f * g.x(m) / 1600.0f;
    EXPECT_NEAR(-g.zb(m), depth, 1e-3f) << "cell " << m;
  }
}

}  // namespace
}  // namespace zefrin
