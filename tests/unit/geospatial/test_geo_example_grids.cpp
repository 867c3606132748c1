// The telescoping and mesh examples, read through their control files' cards.
#include <cmath>
#include <set>

#include "flow/flow_settings.h"
#include "main/zefrin_def.h"
#include "test_geo_fixture.h"

namespace zefrin {
namespace {

using test_geo_example_grids = test_geo;

void test_read_example(const std::string& folder, const std::string& control) {
  zefrin_def.flowpath = std::string(ZEFRIN_TEST_SOURCE_DIR) + "/examples/" + folder + "/";
  zefrin_def.casename = control.substr(0, control.find('.'));
  geo_def.telfile = zefrin_def.flowpath + zefrin_def.casename + ".tel";
  card_file ctl;
  ASSERT_TRUE(ctl.open(zefrin_def.flowpath + control));
  for (;;) {
    std::string keyword;
    if (list_read(ctl, text_item{keyword, 37}) != io_ok || keyword.rfind("END_PARAMETERS", 0) == 0) break;
    if (keyword[0] == '!' || keyword[0] == '#') continue;
    bool found = false;
    geo_cards(ctl, keyword, found);
    if (!found) flow_cards(ctl, keyword, found);
    EXPECT_TRUE(found) << keyword;
  }
  geo_read_grid();
  geo_init();
}

// Every face of every active cell is linked both ways, and the faces of a cell close its outline.
void test_check_links() {
  const geo_def_t& g = geo_def;
  for (int i = 1; i <= g.ncells; ++i) {
    double sx = 0.0, sy = 0.0;
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int nb = g.cell2cell(k, i);
      ASSERT_GE(nb, 1);
      EXPECT_EQ(g.cell2cell(g.face2face(k, i), nb), i) << "cell " << i << " face " << k;
      sx += static_cast<double>(g.face_dsx(k, i));
      sy += static_cast<double>(g.face_dsy(k, i));
    }
    EXPECT_NEAR(sx, 0.0, 1e-4) << "cell " << i;
    EXPECT_NEAR(sy, 0.0, 1e-4) << "cell " << i;
  }
}

TEST_F(test_geo_example_grids, telescoping_bay) {
  test_read_example("telescoping", "bay.zfcards");
  const geo_def_t& g = geo_def;
  EXPECT_EQ(g.igridtype, 1);
  EXPECT_EQ(g.ncellsfull, 58);
  EXPECT_EQ(g.ncells, 57);  // the land cell is inactive
  double area = 0.0;
  for (int i = 1; i <= g.ncells; ++i) area += static_cast<double>(g.areap(i));
  EXPECT_DOUBLE_EQ(area, 320.0 * 200.0 - 40.0 * 40.0);
  EXPECT_FLOAT_EQ(g.areamin, 400.0f);
  EXPECT_FLOAT_EQ(g.areamax, 1600.0f);
  // The 10 coarse cells around the refined block and the 16 fine cells along its edge are joint.
  EXPECT_EQ(g.njointcells, 10 + 16);
  EXPECT_EQ(g.nsimplecells, g.ncells - g.njointcells);
  test_check_links();
  // Ghosts: the outline of the grid (8 + 8 + 5 + 5 sides), with the land cell's two outer sides replaced
  // by the two sides of its neighbours that face it.
  EXPECT_EQ(g.ncellsD - g.ncells, 26);
}

TEST_F(test_geo_example_grids, mesh_channel) {
  test_read_example("mesh", "channel.zfcards");
  const geo_def_t& g = geo_def;
  EXPECT_EQ(g.igridtype, 2);
  EXPECT_EQ(g.nnodes, 35);
  EXPECT_EQ(g.ncellsfull, 35);
  EXPECT_EQ(g.ncells, 12 + 24);
  EXPECT_EQ(g.npolycells, g.ncells);
  EXPECT_EQ(g.nmaxfaces, 4);
  EXPECT_EQ(g.nnodestr, 2);
  // Ghosts: 4 + 4 along the node strings at the two ends, then 6 + 6 along the sides.
  EXPECT_EQ(g.ncellsD - g.ncells, 20);
  EXPECT_EQ(g.cell2node(1, g.ncells + 1), 1);
  EXPECT_EQ(g.cell2node(2, g.ncells + 1), 8);
  double area = 0.0;
  for (int i = 1; i <= g.ncells; ++i) area += static_cast<double>(g.areap(i));
  EXPECT_NEAR(area, 300.0 * 200.0, 1e-3);
  EXPECT_FLOAT_EQ(g.areamin, 1250.0f);
  EXPECT_FLOAT_EQ(g.areamax, 2500.0f);
  test_check_links();
  // The bed deepens linearly eastwards, so each cell's bed is minus the depth at its corner mean.
  for (int i = 1; i <= g.ncells; ++i) {
    double xm = 0.0;
    for (int k = 1; k <= g.ncface(i); ++k) xm += static_cast<double>(g.xnode(g.cell2node(k, i)));
    xm /= g.ncface(i);
    EXPECT_NEAR(-g.zb(i), 2.0 + 3.0 * xm / 300.0, 1e-4) << "cell " << i;
  }
}

}  // namespace
}  // namespace zefrin
