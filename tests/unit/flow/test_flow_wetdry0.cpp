// The older wetting and drying against flow_wetdry(0, structure_wetdry()): the same flags where no face changes state, and
// the faces that do change state, seen from both sides.
#include "structures/structures.h"
#include "interpolation/interp_def.h"
#include "test_flow_fixture.h"

namespace zefrin {
namespace {

constexpr float D = 1.0f;   // deep water
constexpr float X = -1.0f;  // dry land

// Fixture whose single helper builds a fresh grid from a depth map, so each case or test starts
// from its own state rather than from what the previous one left in the global definitions.
class test_flow_wetdry0 : public test_flow {
 protected:
  // The depth map reads like a north-up picture: its last row is j = 1, so in a map of five rows
  // the fourth one listed is j = 2. All rows need the length of the first, which sets the number
  // of columns.
  void test_setup(const std::vector<std::vector<float>>& depths, bool ponding, bool narrow,
                         const std::vector<int>& open_west_rows = {}) {
    reset_all_blocks();
    flow_default();
    test_grid(static_cast<int>(depths[0].size()), static_cast<int>(depths.size()));
    std::vector<int> cells;
    // Open cells always lie in column 1; side 4 of each is the one that becomes the boundary. An
    // empty list leaves the grid without an open string.
    for (int j : open_west_rows) cells.push_back(test_cell(1, j));
    if (!cells.empty()) test_open_string(cells, 4);
    test_walls();
    test_alloc();
    test_depths(depths);
    // Set last, so that neither the defaults nor the allocation can override what the case asks
    // for.
    flow_def.ponding = ponding;
    flow_def.narrowchan = narrow;
  }
};

TEST_F(test_flow_wetdry0, same_flags_as_the_current_pass_where_nothing_changes_state) {
  struct test_case {
    const char* name;
    std::vector<std::vector<float>> depths;
    bool ponding, narrow;
    std::vector<int> open_rows;
  };
  // In the pond case only cell (1, 2) is open, and the dry third column separates columns 4 and 5
  // from it while ponding is off.
  const std::vector<test_case> cases = {
      {"one-cell channel and dead end",
       {{X, X, X, X, D, X, X}, {X, X, X, X, X, X, X}, {D, D, D, D, D, D, X}, {X, X, X, X, X, X, X}},
       true, false, {}},
      {"two-cell channel below its depth",
       {{X, X, X, X, X}, {0.09f, 0.09f, 0.09f, 0.09f, 0.09f}, {D, D, D, D, D}, {X, X, X, X, X}},
       true, false, {}},
      {"pond cut off from the open boundary",
       {{D, D, X, D, D}, {D, D, X, D, D}, {D, D, X, D, D}}, false, false, {2}},
      {"narrow channels allowed", {{X, D, X, X}, {X, D, X, D}, {X, D, D, X}}, true, true, {}},
  };
  for (const test_case& c : cases) {
    SCOPED_TRACE(c.name);
    test_setup(c.depths, c.ponding, c.narrow, c.open_rows);
    flow_def_t& fd = flow_def;
    flow_wetdry(0, structure_wetdry());
    // Both passes write to the same global arrays, so the reference results are copied out before
    // the second pass runs.
    const std::vector<std::string> flags = test_flags();
    std::vector<int> iwet(fd.iwet.data(), fd.iwet.data() + fd.iwet.size());
    std::vector<int> edge(fd.iwetedge.data(), fd.iwetedge.data() + fd.iwetedge.size());
    std::vector<float> h(fd.h.data(), fd.h.data() + fd.h.size());
    // The previous level already had these flags; the pass starts from all wet again.
    fd.iwet1 = fd.iwet;
    fd.iwet.fill(1);
    // Marker values, different for the two arrays, that show whether the pass wrote to any face.
    fd.flux.fill(3.0f);
    fd.visk.fill(4.0f);
    flow_wetdry0(structure_wetdry());
    EXPECT_EQ(test_flags(), flags);
    EXPECT_EQ(std::vector<int>(fd.iwet.data(), fd.iwet.data() + fd.iwet.size()), iwet);
    EXPECT_EQ(std::vector<int>(fd.iwetedge.data(), fd.iwetedge.data() + fd.iwetedge.size()), edge);
    EXPECT_EQ(std::vector<float>(fd.h.data(), fd.h.data() + fd.h.size()), h);
    // No face changed state, so no face was touched.
    for (int m = 1; m <= fd.flux.size(1); ++m)
      for (int i = 1; i <= fd.flux.size(2); ++i) {
        EXPECT_EQ(fd.flux(m, i), 3.0f);
        EXPECT_EQ(fd.visk(m, i), 4.0f);
      }
  }
}

TEST_F(test_flow_wetdry0, open_boundary_ghost_follows_its_cell) {
  // The open cell is dry land while the water beyond it is deep.
  test_setup({{D, D, D}, {X, D, D}, {D, D, D}}, true, true, {2});
  flow_wetdry0(structure_wetdry());
  // Row 2 is the middle row of the map, whose first cell is the dry one; the ghost is its
  // neighbour across side 4.
  const int c = test_cell(1, 2);
  EXPECT_EQ(flow_def.iwet(c), 0);
  EXPECT_EQ(flow_def.iwet(geo_def.cell2cell(4, c)), 0);
}

TEST_F(test_flow_wetdry0, faces_that_change_state) {
  test_setup({{D, D, D, D, D}, {D, D, D, D, D}, {D, D, D, D, D}, {D, X, D, D, D}, {D, D, D, D, D}}, true, false);
  const geo_def_t& g = geo_def;
  flow_def_t& fd = flow_def;
  const int wet = test_cell(4, 4), dry = test_cell(2, 2);
  fd.iwet1(wet) = 0;  // wets now
  for (int i = 1; i <= g.ncellsD; ++i) {
    // Velocity, viscosity and face depth vary with the cell number, so taking a value from the
    // wrong cell shows in the result.
    fd.u(i) = 0.1f * static_cast<float>(i % 7) - 0.2f;
    fd.v(i) = 0.05f * static_cast<float>(i % 5);
    fd.vis(i) = 0.5f + 0.1f * static_cast<float>(i % 3);
  }
  for (int k = 1; k <= g.nmaxfaces; ++k)
    for (int i = 1; i <= g.ncellsD; ++i) fd.hk(k, i) = 1.0f + 0.01f * static_cast<float>(i);
  interp_def.wface.allocate(g.nmaxfaces, g.ncellsD);
  // An uneven weight exposes swapped cells: with 0.6 in the owner and 0.7 in the neighbour, 0.3 *
  // 0.7 + 0.7 * 0.6 gives 0.63, while the swap gives 0.67.
  interp_def.wface.fill(0.3f);
  fd.flux.fill(7.0f);
  fd.visk.fill(8.0f);
  flow_wetdry0(structure_wetdry());
  // The face checks below make sense only if both cells ended in these states, hence the hard
  // stop.
  ASSERT_EQ(fd.iwet(wet), 1);
  ASSERT_EQ(fd.iwet(dry), 0);

  // True if face k is in cell i's own list of faces, which marks the side that the expected flux
  // is computed from.
  auto owns = [&](int i, int k) {
    for (int j = 1; j <= g.nxyface(i); ++j)
      if (g.kxyface(j, i) == k) return true;
    return false;
  };
  for (int k = 1; k <= g.ncface(wet); ++k) {
    const int nb = g.cell2cell(k, wet), kk = g.face2face(k, wet);
    // The face as its owner sees it: the flux interpolated between the two cells' normal velocities.
    const bool mine = owns(wet, k);
    // i is the owner, n the cell across the face, and f the face's index as counted in the owner.
    const int i = mine ? wet : nb, n = mine ? nb : wet, f = mine ? k : kk;
    const double w = 0.3;
    const double un = g.fnx(f, i) * fd.u(n) + g.fny(f, i) * fd.v(n);
    const double ui = g.fnx(f, i) * fd.u(i) + g.fny(f, i) * fd.v(i);
    const double q = g.ds(f, i) * fd.hk(f, i) * (w * un + (1.0 - w) * ui);
    const double vk = w * fd.vis(n) + (1.0 - w) * fd.vis(i);
    EXPECT_TRUE(test_close(fd.flux(f, i), q, 1e-6, 1e-6)) << k;
    EXPECT_TRUE(test_close(fd.visk(f, i), vk, 1e-6, 1e-6)) << k;
    // A face is stored once per adjoining cell: the flux with opposite signs, the viscosity with
    // the same value, both matching exactly.
    EXPECT_EQ(fd.flux(k, wet), -fd.flux(kk, nb)) << k;
    EXPECT_EQ(fd.visk(k, wet), fd.visk(kk, nb)) << k;
    EXPECT_NE(fd.flux(k, wet), 7.0f) << k;
  }
  // A face of the dried cell must be cleared in both stored copies, or the neighbour would still
  // exchange water with it.
  for (int k = 1; k <= g.ncface(dry); ++k) {
    const int nb = g.cell2cell(k, dry), kk = g.face2face(k, dry);
    EXPECT_EQ(fd.flux(k, dry), 0.0f);
    EXPECT_EQ(fd.visk(k, dry), 0.0f);
    EXPECT_EQ(fd.flux(kk, nb), 0.0f);
    EXPECT_EQ(fd.visk(kk, nb), 0.0f);
  }
  // A face between two cells that stayed wet keeps its flux.
  EXPECT_EQ(fd.flux(2, test_cell(1, 5)), 7.0f);
}

}  // namespace
}  // namespace zefrin
