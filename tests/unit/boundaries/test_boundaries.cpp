// Wall faces and the ghost copies of open strings on small Cartesian grids.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "boundaries/bnd_apply.h"
#include "boundaries/bnd_def.h"
#include "boundaries/boundaries.h"
#include "flow/test_flow_fixture.h"

namespace zefrin {
namespace {

class test_boundaries : public test_flow {
 protected:
  // Strings set by hand: each a list of (cell, face).
  static void test_strings(const std::vector<std::vector<std::pair<int, int>>>& strings) {
    bnd_def_t& b = bnd_def;
    b.nbndstr = static_cast<int>(strings.size());
    b.bndstr.allocate(b.nbndstr);
    for (int s = 1; s <= b.nbndstr; ++s) {
      const auto& src = strings[static_cast<std::size_t>(s - 1)];
      bndstr_type& str = b.bndstr(s);
      str.kind = 1;
      str.ncells = static_cast<int>(src.size());
      str.cells.allocate(str.ncells);
      str.faces.allocate(str.ncells);
      for (int j = 1; j <= str.ncells; ++j) {
        str.cells(j) = src[static_cast<std::size_t>(j - 1)].first;
        str.faces(j) = src[static_cast<std::size_t>(j - 1)].second;
      }
    }
  }
  static std::vector<std::pair<int, int>> test_wall_list() {
    std::vector<std::pair<int, int>> w;
    for (int n = 1; n <= bnd_def.nwall; ++n) w.emplace_back(bnd_def.wallcell(n), bnd_def.wallface(n));
    return w;
  }
};

TEST_F(test_boundaries, every_ghost_face_is_a_wall_without_open_strings) {
  test_grid(3, 3);
  bnd_init();
  EXPECT_EQ(bnd_def.nbndstr, 0);
  const auto w = test_wall_list();
  ASSERT_EQ(w.size(), 12u);
  EXPECT_TRUE(std::is_sorted(w.begin(), w.end()));  // by cell, then face
  for (auto [c, k] : w) EXPECT_GT(geo_def.cell2cell(k, c), geo_def.ncells);
}

TEST_F(test_boundaries, open_string_faces_are_not_walls) {
  test_grid(3, 3);
  const int west = 4;
  const std::vector<std::pair<int, int>> str = {{test_cell(1, 1), west}, {test_cell(1, 2), west}, {test_cell(1, 3), west}};
  test_strings({str});
  bnd_init_walls();
  const auto w = test_wall_list();
  EXPECT_EQ(w.size(), 9u);
  for (const auto& p : str) EXPECT_EQ(std::find(w.begin(), w.end(), p), w.end());
  // Listed twice, still not walls.
  test_strings({str, str});
  bnd_init_walls();
  EXPECT_EQ(bnd_def.nwall, 9);
}

TEST_F(test_boundaries, a_string_face_that_leads_nowhere_stops_naming_the_cell) {
  test_grid(2, 2);
  const int c = test_cell(2, 2);
  geo_def.cell2cell(1, c) = 0;  // by hand: no grid file gives a face without a cell behind it
  test_strings({{{c, 1}}});
  try {
    bnd_init_walls();
    FAIL() << "no stop";
  } catch (const run_stopped& e) {
    const int id = geo_def.active2full.allocated() ? geo_def.active2full(c) : c;
    EXPECT_EQ(std::string(e.what()), " Problem at boundary cell: " + std::to_string(id));
  }
}

TEST_F(test_boundaries, ghost_copies_of_open_strings) {
  test_grid(3, 3);
  const int corner = test_cell(1, 1);
  // The corner cell stands on a west and a south string; another string reaches the same west ghost later.
  test_strings({{{corner, 4}}, {{corner, 3}, {test_cell(2, 1), 3}}});
  array1<float> var("var");
  var.allocate(geo_def.ncellsD);
  for (int i = 1; i <= geo_def.ncells; ++i) var(i) = static_cast<float>(i);
  for (int i = geo_def.ncells + 1; i <= geo_def.ncellsD; ++i) var(i) = -1.0f;
  bndcopy2ghost(var);
  const auto ghost = [](int c, int k) { return geo_def.cell2cell(k, c); };
  EXPECT_EQ(var(ghost(corner, 4)), static_cast<float>(corner));
  EXPECT_EQ(var(ghost(corner, 3)), static_cast<float>(corner));
  EXPECT_EQ(var(ghost(test_cell(2, 1), 3)), static_cast<float>(test_cell(2, 1)));
  EXPECT_EQ(var(ghost(test_cell(3, 3), 1)), -1.0f);  // a closed boundary's ghost keeps its value
}

}  // namespace
}  // namespace zefrin
