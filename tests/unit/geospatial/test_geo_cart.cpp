// Numbering of active and ghost cells, the neighbour table and the full/active maps of Cartesian grids.
#include "test_geo_fixture.h"

namespace zefrin {
namespace {

using test_geo_cart = test_geo;

TEST_F(test_geo_cart, all_active_three_by_two) {
  test_cart_grid({10, 10, 10}, {10, 10}, {}, false);
  const geo_def_t& g = geo_def;
  EXPECT_EQ(g.ncellsfull, 6);
  EXPECT_EQ(g.ncells, 6);
  EXPECT_EQ(g.ncellsD, 16);  // ncells + 2 ni + 2 nj
  // Cell 1 (i = 1, j = 1): north cell 4, east cell 2, ghost 7 south, ghost 8 west.
  EXPECT_EQ(g.cell2cell(1, 1), 4);
  EXPECT_EQ(g.cell2cell(2, 1), 2);
  EXPECT_EQ(g.cell2cell(3, 1), 7);
  EXPECT_EQ(g.cell2cell(4, 1), 8);
  EXPECT_EQ(g.cell2cell(1, 7), 1);
  EXPECT_EQ(g.cell2cell(2, 7), 0);
  EXPECT_FLOAT_EQ(g.y(7), g.y(1) - g.dy(1));
  EXPECT_FLOAT_EQ(g.x(7), g.x(1));
  EXPECT_EQ(g.cell2cell(2, 8), 1);
  EXPECT_FLOAT_EQ(g.x(8), g.x(1) - g.dx(1));
  for (int m = 1; m <= g.ncellsD; ++m) EXPECT_EQ(g.ncface(m), 4);
  EXPECT_EQ(g.facedir(3, 1), 3);
  EXPECT_EQ(g.facedir(1, 7), 0);
  // The grid-file input arrays are released once the cells are built; the edges stay.
  EXPECT_FALSE(g.celltypes.allocated());
  EXPECT_FALSE(g.griddepth.allocated());
  EXPECT_TRUE(g.coordsi.allocated());
}

TEST_F(test_geo_cart, column_widths_give_edges_centres_and_sizes) {
  test_cart_grid({10, 10, 20}, {5}, {}, false);
  const geo_def_t& g = geo_def;
  const float edges[] = {10, 20, 40}, centres[] = {5, 15, 30}, widths[] = {10, 10, 20};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_FLOAT_EQ(g.coordsi(i), edges[i - 1]);
    EXPECT_FLOAT_EQ(g.x(i), centres[i - 1]);
    EXPECT_FLOAT_EQ(g.dx(i), widths[i - 1]);
    EXPECT_FLOAT_EQ(g.y(i), 2.5f);
    EXPECT_FLOAT_EQ(g.zb(i), -(1.0f + static_cast<float>(i) / 10.0f));
  }
  // One row: every cell has ghosts north and south.
  for (int i = 1; i <= 3; ++i) {
    EXPECT_GT(g.cell2cell(1, i), g.ncells);
    EXPECT_GT(g.cell2cell(3, i), g.ncells);
  }
  EXPECT_EQ(g.ncellsD, 3 + 3 + 3 + 2);
}

// The neighbour table of a grid with an inactive hole, checked cell by cell against the grid map.
TEST_F(test_geo_cart, ghost_cells_around_a_hole) {
  const std::vector<std::string> map = {".....", ".##..", "..#..", "....."};
  test_cart_grid({4, 5, 6, 7, 8}, {3, 4, 5, 6}, map, false);
  const geo_def_t& g = geo_def;
  const int ni = 5, nj = 4;
  auto is_active = [&](int i, int j) {
    return i >= 1 && i <= ni && j >= 1 && j <= nj &&
           map[static_cast<std::size_t>(nj - j)][static_cast<std::size_t>(i - 1)] == '.';
  };
  EXPECT_EQ(g.ncellsfull, 20);
  EXPECT_EQ(g.ncells, 17);

  // Active ids follow the grid-file order.
  int n = 0;
  for (int k = 1; k <= 20; ++k) {
    const int i = (k - 1) % ni + 1, j = (k - 1) / ni + 1;
    if (is_active(i, j)) {
      ++n;
      EXPECT_EQ(g.full2active(k), n);
      EXPECT_EQ(g.active2full(n), k);
      EXPECT_EQ(g.icell(n), i);
      EXPECT_EQ(g.jcell(n), j);
    } else {
      EXPECT_EQ(g.full2active(k), 0);
    }
  }

  // Each side leads to the active cell across it or to a new ghost, ghosts numbered in order of the
  // active cell and its sides.
  const int di[] = {0, 1, 0, -1}, dj[] = {1, 0, -1, 0}, opp[] = {3, 4, 1, 2};
  int next_ghost = g.ncells;
  for (int m = 1; m <= g.ncells; ++m) {
    const int i = g.icell(m), j = g.jcell(m);
    for (int f = 1; f <= 4; ++f) {
      const int ii = i + di[f - 1], jj = j + dj[f - 1];
      const int nb = g.cell2cell(f, m);
      if (is_active(ii, jj)) {
        EXPECT_EQ(nb, g.full2active(ii + ni * (jj - 1))) << "cell " << m << " side " << f;
        continue;
      }
      EXPECT_EQ(nb, ++next_ghost) << "cell " << m << " side " << f;
      EXPECT_EQ(g.cell2cell(opp[f - 1], nb), m);
      for (int k = 1; k <= 4; ++k)
        if (k != opp[f - 1]) {
          EXPECT_EQ(g.cell2cell(k, nb), 0);
        }
      EXPECT_FLOAT_EQ(g.x(nb), g.x(m) + static_cast<float>(di[f - 1]) * g.dx(m));
      EXPECT_FLOAT_EQ(g.y(nb), g.y(m) + static_cast<float>(dj[f - 1]) * g.dy(m));
      EXPECT_EQ(g.dx(nb), g.dx(m));
      EXPECT_EQ(g.dy(nb), g.dy(m));
      EXPECT_EQ(g.zb(nb), g.zb(m));
    }
  }
  EXPECT_EQ(g.ncellsD, next_ghost);
  // The cells on either side of the inactive cell (3,2) each have their own ghost facing it.
  const int west = g.full2active(2 + ni), east = g.full2active(4 + ni);
  EXPECT_GT(g.cell2cell(2, west), g.ncells);
  EXPECT_GT(g.cell2cell(4, east), g.ncells);
  EXPECT_NE(g.cell2cell(2, west), g.cell2cell(4, east));
}

TEST_F(test_geo_cart, full_and_active_maps_on_a_grid_with_a_hole) {
  test_cart_grid({1, 1, 1}, {1, 1, 1}, {"...", ".#.", "..."}, false);
  const geo_def_t& g = geo_def;
  ASSERT_EQ(g.ncells, 8);

  array1<int> ids("ids");
  ids.allocate(3);
  ids(1) = 9;
  ids(2) = 1;
  ids(3) = 6;
  map_cell_full2active(3, ids);
  EXPECT_EQ(ids(1), 8);
  EXPECT_EQ(ids(2), 1);
  EXPECT_EQ(ids(3), 5);

  ids(1) = 5;  // the inactive centre
  EXPECT_EQ(test_error_of([&] { map_cell_full2active(1, ids); }),
            "\nERROR: Problem mapping cell from full grid to active\n  Cell: 5\n"
            "  Check all cell references including cell strings and structures.\n");
  ids(1) = 10;  // beyond the grid file
  EXPECT_NE(test_error_of([&] { map_cell_full2active(1, ids); }).find("  Cell: 10\n"), std::string::npos);

  // Full to active leaves the ghost entries alone.
  array1<float> full("full"), act("act");
  full.allocate(9);
  act.allocate(g.ncellsD);
  act.fill(7.0f);
  for (int k = 1; k <= 9; ++k) full(k) = static_cast<float>(10 * k);
  map_scal_full2active(full, act);
  for (int k = 1; k <= 9; ++k)
    if (g.full2active(k) != 0) {
      EXPECT_EQ(act(g.full2active(k)), full(k));
    }
  for (int m = g.ncells + 1; m <= g.ncellsD; ++m) EXPECT_EQ(act(m), 7.0f);

  // Active to full: -999 at the inactive cell; mode 1 keeps dry cells, any other mode blanks them.
  array1<int> iwet("iwet");
  iwet.allocate(g.ncellsD);
  iwet.fill(1);
  iwet(3) = 0;
  array1<float> back("back");
  back.allocate(9);
  map_scal_active2full(act, back, 1, iwet);
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(back(k), k == 5 ? -999.0f : full(k));
  map_scal_active2full(act, back, 0, iwet);
  EXPECT_EQ(back(g.active2full(3)), -999.0f);
  EXPECT_EQ(back(g.active2full(4)), full(g.active2full(4)));

  // A vector written to the full grid and read back restores both components.
  array1<float> vx("vx"), vy("vy"), rx("rx"), ry("ry");
  vx.allocate(g.ncellsD);
  vy.allocate(g.ncellsD);
  rx.allocate(g.ncellsD);
  ry.allocate(g.ncellsD);
  for (int m = 1; m <= g.ncells; ++m) {
    vx(m) = static_cast<float>(m);
    vy(m) = -static_cast<float>(m);
  }
  array2<float> vfull("vfull");
  vfull.allocate(2, 9);
  map_vec_active2full(vx, vy, vfull, 1, iwet);
  EXPECT_EQ(vfull(1, 5), -999.0f);
  EXPECT_EQ(vfull(2, 5), -999.0f);
  map_vec_full2active(vfull, rx, ry);
  for (int m = 1; m <= g.ncells; ++m) {
    EXPECT_EQ(rx(m), vx(m));
    EXPECT_EQ(ry(m), vy(m));
  }
}

TEST_F(test_geo_cart, isolated_active_cell_stops_the_run) {
  test_cart_arrays({1, 1, 1, 1}, {1, 1, 1}, {"....", ".#..", "#.#."});
  EXPECT_EQ(test_error_of([] { geo_cart(); }), "\nERROR: Invalid ocean cell at:\ni=     2 j=     1\n");
}

TEST_F(test_geo_cart, grid_without_active_cells_stops_the_run) {
  geo_def.grdfile = "/data/empty.cart";
  test_cart_arrays({1, 1}, {1}, {"##"});
  EXPECT_EQ(test_error_of([] { geo_cart(); }), "\nERROR: Grid file:\n/data/empty.cart\n  has no active cells.\n");
}

}  // namespace
}  // namespace zefrin
