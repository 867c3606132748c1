// Boundary strings: ".bid" files, ORVID cell strings and the (cell, face) entries built from them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "boundaries/bnd_lib.h"
#include "boundaries/test_bnd_fixture.h"
#include "boundaries/test_bnd_h5.h"
#include "geospatial/geo_def.h"

namespace zefrin {
namespace {

using entries = std::vector<std::pair<int, int>>;  // (active cell, side 1 N 2 E 3 S 4 W)

class test_bnd_strings : public test_bnd {
 protected:
  // The entries of a cell string given as (column, row) pairs, read through a ".bid" file.
  entries test_string(const std::vector<std::pair<int, int>>& cols_rows) {
    std::string text = "1\n" + std::to_string(cols_rows.size()) + "\n";
    for (auto [i, j] : cols_rows) text += std::to_string(i + geo_def.ni * (j - 1)) + "\n";
    const std::string f = test_file("s.bid", text);
    int id = 0, n = 0;
    array1<int> cells, faces;
    bnd_lib::read_bndstr(f, "1", 1, id, n, cells, faces);
    EXPECT_EQ(id, 1);
    entries e;
    for (int k = 1; k <= n; ++k) e.emplace_back(cells(k), geo_def.facedir(faces(k), cells(k)));
    return e;
  }
  static std::pair<int, int> at(int i, int j, int side) { return {test_cell(i, j), side}; }
};

constexpr int N = 1, E = 2, S = 3, W = 4;

TEST_F(test_bnd_strings, cell_strings_become_entries_of_ghost_faces) {
  test_grid(4, 5);
  // West edge from the south-west corner: the corner cell takes only its neighbour's side.
  EXPECT_EQ(test_string({{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}}),
            (entries{at(1, 1, W), at(1, 2, W), at(1, 3, W), at(1, 4, W), at(1, 5, W)}));
  // An interior middle cell is dropped.
  EXPECT_EQ(test_string({{1, 1}, {1, 2}, {2, 2}, {1, 3}, {1, 4}}),
            (entries{at(1, 1, W), at(1, 2, W), at(1, 3, W), at(1, 4, W)}));
  // L-shaped along the south and east edges: the corner stands twice, once per face, in face order.
  EXPECT_EQ(test_string({{2, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 3}}),
            (entries{at(2, 1, S), at(3, 1, S), at(4, 1, E), at(4, 1, S), at(4, 2, E), at(4, 3, E)}));
  // Two cells: each takes the sides of the other's ghost faces, but never a face between active cells
  // (the west face of (2,1) leads to the corner cell).
  EXPECT_EQ(test_string({{2, 1}, {1, 1}}), (entries{at(2, 1, S), at(1, 1, S)}));
  // One cell takes its own ghost faces.
  EXPECT_EQ(test_string({{1, 1}}), (entries{at(1, 1, S), at(1, 1, W)}));
}

TEST_F(test_bnd_strings, the_earlier_cell_string_rule_takes_face_numbers) {
  test_grid(4, 5);
  auto old_rule = [&](const std::vector<std::pair<int, int>>& cols_rows) {
    array1<int> cells, faces;
    cells.allocate(static_cast<int>(cols_rows.size()));
    for (std::size_t k = 0; k < cols_rows.size(); ++k)
      cells(static_cast<int>(k) + 1) = test_cell(cols_rows[k].first, cols_rows[k].second);
    int n = cells.size();
    bnd_lib::cellstr_bnd_old(n, cells, faces);
    entries e;
    for (int k = 1; k <= n; ++k) e.emplace_back(cells(k), faces(k));
    return e;
  };
  auto face = [](int i, int j, int side) {
    for (int k = 1; k <= geo_def.ncface(test_cell(i, j)); ++k)
      if (geo_def.facedir(k, test_cell(i, j)) == side) return std::make_pair(test_cell(i, j), k);
    return std::make_pair(0, 0);
  };
  // On a Cartesian grid face k lies on side k: the numbers are the sides, and a straight string gives
  // what the current rule gives.
  EXPECT_EQ(old_rule({{1, 1}, {1, 2}, {1, 3}}), (entries{face(1, 1, W), face(1, 2, W), face(1, 3, W)}));
  // Two cells: each end takes its neighbour's ghost face numbers, whatever they lead to: (2,1) takes the
  // south and west faces of the corner cell, its west face being the one toward that cell (the current
  // rule takes only faces that lead to a ghost).
  EXPECT_EQ(old_rule({{2, 1}, {1, 1}}), (entries{face(2, 1, S), face(2, 1, W), face(1, 1, S)}));
  // No entry at all is returned as it is.
  EXPECT_TRUE(old_rule({{2, 2}, {3, 2}, {3, 3}}).empty());
}

TEST_F(test_bnd_strings, mesh_node_string_lists) {
  test_load_2dm(dir_,
                "E3T 1 1 2 3\nE3T 2 1 3 4\nND 1 0 0 1\nND 2 10 0 1\nND 3 10 10 1\nND 4 0 10 1\n"
                "NS 1 2 -3\nNS 4 -1\n");
  ASSERT_EQ(geo_def.nnodestr, 2);
  int n = 0;
  array1<int> nodes;
  bnd_lib::bnd_read_nodestr_2dm(1, n, nodes);
  EXPECT_EQ(std::vector<int>(nodes.begin(), nodes.end()), (std::vector<int>{1, 2, 3}));
  bnd_lib::bnd_read_nodestr_2dm(2, n, nodes);
  EXPECT_EQ(std::vector<int>(nodes.begin(), nodes.end()), (std::vector<int>{4, 1}));
  EXPECT_EQ(test_stop([&] { bnd_lib::bnd_read_nodestr_2dm(3, n, nodes); }), "Boundary ID does not exist");
  EXPECT_EQ(test_stop([&] { bnd_lib::bnd_read_nodestr_2dm(0, n, nodes); }), "Boundary ID does not exist");
}

TEST_F(test_bnd_strings, string_errors) {
  test_grid(3, 3);
  EXPECT_EQ(test_stop([&] { test_string({{1, 2}, {2, 2}, {3, 2}}); }), "Cellstring has no cells at boundary edge");
  EXPECT_EQ(test_stop([&] {
              const std::string f = test_file("out.bid", "1\n2\n1 99\n");
              int id = 1, n = 0;
              array1<int> c, fc;
              bnd_lib::read_bndstr(f, "1", 1, id, n, c, fc);
            }),
            "Problem mapping cell from full grid to active");
  int id = 1, n = 0;
  array1<int> c, fc;
  EXPECT_EQ(test_stop([&] { bnd_lib::read_bndstr(test_file("m.2dm", ""), "1", 2, id, n, c, fc); }),
            "Node strings need an unstructured mesh");
  EXPECT_EQ(test_stop([&] { bnd_lib::read_bndstr(test_file("m.h5", ""), "1", 2, id, n, c, fc); }),
            "Node strings need an unstructured mesh");
  EXPECT_EQ(test_stop([&] { bnd_lib::read_bndstr(dir_.string() + "/none.bid", "1", 1, id, n, c, fc); }),
            "Could not find the Boundary ID file:");
}

TEST_F(test_bnd_strings, bid_files_skip_strings_and_ignore_text_behind_counts) {
  const std::string f = test_file("three.bid",
                                  "3  !# of cellstrings\n"
                                  "2 !# cells\n1 2\n"
                                  "3\n4 5\n6 ! end\n"
                                  "1 ! one\n7\n");
  int n = 0;
  array1<int> ids;
  bnd_lib::bnd_read_str_bid(f, 3, n, ids);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(ids(1), 7);
  bnd_lib::bnd_read_str_bid(f, 2, n, ids);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(std::vector<int>(ids.begin(), ids.end()), (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(test_stop([&] { bnd_lib::bnd_read_str_bid(f, 4, n, ids); }),
            "Boundary ID number is larger than the number of");
  EXPECT_EQ(test_stop([&] { bnd_lib::bnd_read_str_bid(test_file("bad.bid", "2\n3\n1 2\n"), 2, n, ids); }),
            "Could not read Boundary ID File:");

  // An id of 0 is taken from the path; a capital extension reads the same.
  test_grid(3, 3);
  const std::string g = test_file("EDGE.BID", "2\n1\n1\n3\n1 4 7\n");
  int id = 0;
  array1<int> c, fc;
  bnd_lib::read_bndstr(g, "2", 1, id, n, c, fc);
  EXPECT_EQ(id, 2);
  EXPECT_EQ(n, 3);
}

TEST_F(test_bnd_strings, orvid_cell_strings) {
  test_grid(12, 3);
  const std::string f = (dir_ / "cs.h5").string();
  {
    test_h5_file h(f);
    std::vector<int> ids;
    for (int i = 1; i <= 12; ++i) ids.push_back(i);  // the south row
    h.ints("Strings/South/Cells", ids);
    h.group("Strings/Empty");
  }
  int id = 0, n = 0;
  array1<int> c, fc;
  bnd_lib::read_bndstr(f, "Strings/South", 1, id, n, c, fc);
  ASSERT_EQ(n, 12);
  for (int k = 1; k <= n; ++k) EXPECT_EQ(geo_def.facedir(fc(k), c(k)), S);
  EXPECT_EQ(test_stop([&] { bnd_lib::read_bndstr(f, "Strings/None", 1, id, n, c, fc); }), "Incorrect Boundary ID Path");
  EXPECT_EQ(test_stop([&] { bnd_lib::read_bndstr(f, "Strings/Empty", 1, id, n, c, fc); }), "Dataset not found:");
  EXPECT_EQ(test_stop([&] { bnd_lib::read_bndstr(f, "Strings/South", 2, id, n, c, fc); }),
            "Node strings need an unstructured mesh");
}

}  // namespace
}  // namespace zefrin
