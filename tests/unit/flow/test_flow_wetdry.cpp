// Wetting and drying on small hand-built Cartesian grids. Depth maps are written from the top row down;
// a negative depth is a bed above the still water level 0.
#include <cstdint>
#include <cstring>

#include "structures/structures.h"
#include "test_flow_fixture.h"
#include "test_threads.h"

namespace zefrin {
namespace {

constexpr float D = 1.0f;    // deep water
constexpr float X = -1.0f;   // dry land

class test_flow_wetdry : public test_flow {
 protected:
  // Grid of the depth map, walls on every outer face, state allocated, the default drying depths.
  void test_setup(const std::vector<std::vector<float>>& depths, bool ponding = true) {
    test_grid(static_cast<int>(depths[0].size()), static_cast<int>(depths.size()));
    test_walls();
    test_alloc();
    test_depths(depths);
    flow_def.ponding = ponding;
  }
};

TEST_F(test_flow_wetdry, depth_test_and_wall_ghosts) {
  test_setup({{D, D, D, D, D},  //
              {D, D, D, 0.0499f, D},
              {D, D, X, D, D},
              {D, 0.05f, D, D, D},
              {D, D, D, D, D}});
  // The ghost cells beyond the walls stand in deep water.
  flow_wetdry(0, structure_wetdry());
  EXPECT_EQ(test_flags(), (std::vector<std::string>{"11111", "11101", "11011", "11111", "11111"}));
  const flow_def_t& fd = flow_def;
  // Exactly the drying depth stays wet; below it the depth is raised to the minimum depth.
  EXPECT_EQ(fd.h(test_cell(2, 2)), 0.05f);
  EXPECT_EQ(fd.h(test_cell(4, 4)), fd.hmin);
  EXPECT_EQ(fd.h(test_cell(3, 3)), fd.hmin);
  EXPECT_EQ(fd.h(test_cell(1, 1)), 1.0f);
  for (int w = 1; w <= bnd_def.nwall; ++w)
    EXPECT_EQ(fd.iwet(geo_def.cell2cell(bnd_def.wallface(w), bnd_def.wallcell(w))), 0);
}

TEST_F(test_flow_wetdry, mode_1_only_dries) {
  test_setup({{D, D, D, D}, {D, D, 0.01f, D}, {D, D, D, D}, {D, D, D, D}});
  flow_def.iwet(test_cell(2, 2)) = 0;
  flow_wetdry(1, structure_wetdry());
  EXPECT_EQ(test_flags(), (std::vector<std::string>{"1111", "1101", "1011", "1111"}));
  flow_wetdry(0, structure_wetdry());
  EXPECT_EQ(test_flags(), (std::vector<std::string>{"1111", "1101", "1111", "1111"}));
}

TEST_F(test_flow_wetdry, channel_one_cell_wide) {
  // A channel along the middle row between two land areas, ending in a dead end, and a lone wet cell.
  const std::vector<std::vector<float>> depths = {{X, X, X, X, D, X, X},  //
                                                  {X, X, X, X, X, X, X},
                                                  {D, D, D, D, D, D, X},
                                                  {X, X, X, X, X, X, X}};
  struct row {
    bool narrowchan;
    std::vector<std::string> flags;
  };
  // Narrow channels allowed: only the lone cell dries. Not allowed: the channel dries back along its whole
  // length within one call.
  for (const row& r : {row{true, {"0000000", "0000000", "1111110", "0000000"}},
                       row{false, {"0000000", "0000000", "0000000", "0000000"}}}) {
    SCOPED_TRACE(testing::Message() << "narrow channels " << r.narrowchan);
    reset_all_blocks();
    flow_default();
    test_setup(depths);
    flow_def.narrowchan = r.narrowchan;
    flow_wetdry(0, structure_wetdry());
    EXPECT_EQ(test_flags(), r.flags);
  }
}

TEST_F(test_flow_wetdry, one_cell_and_two_cell_channel_depths) {
  // East-west channels between two basins; drying depths hdryone 0.25 m and hdrytwo 0.1 m.
  struct row {
    int width;
    float depth;
    bool wet;
  };
  for (const row& r : {row{1, 0.24f, false}, row{1, 0.26f, true}, row{2, 0.09f, false}, row{2, 0.11f, true}}) {
    SCOPED_TRACE(testing::Message() << "width " << r.width << " depth " << r.depth);
    reset_all_blocks();
    flow_default();
    const float c = r.depth;
    const float c2 = r.width == 2 ? c : X;
    test_setup({{D, D, X, X, X, D, D},  //
                {D, D, c2, c2, c2, D, D},
                {D, D, c, c, c, D, D},
                {D, D, X, X, X, D, D}});
    flow_wetdry(0, structure_wetdry());
    const char w = r.wet ? '1' : '0';
    const std::string chan = std::string("11") + std::string(3, w) + "11";
    EXPECT_EQ(test_flags(), (std::vector<std::string>{"1100011", r.width == 2 ? chan : "1100011", chan, "1100011"}));
  }
}

TEST_F(test_flow_wetdry, ponded_water_without_a_path_to_an_open_boundary) {
  const std::vector<std::vector<float>> depths = {{D, D, X, D, D},  //
                                                  {D, D, X, D, D},
                                                  {D, D, X, D, D}};
  struct row {
    bool ponding, open;
    std::vector<std::string> flags;
  };
  for (const row& r : {row{false, true, {"11000", "11000", "11000"}}, row{true, true, {"11011", "11011", "11011"}},
                       row{false, false, {"00000", "00000", "00000"}}}) {
    SCOPED_TRACE(testing::Message() << "ponding " << r.ponding << " open " << r.open);
    reset_all_blocks();
    flow_default();
    test_grid(5, 3);
    if (r.open) test_open_string({test_cell(1, 2)}, 4);
    test_walls();
    test_alloc();
    test_depths(depths);
    flow_def.ponding = r.ponding;
    flow_wetdry(0, structure_wetdry());
    EXPECT_EQ(test_flags(), r.flags);
    // The ghost cell beyond the open face keeps its own state.
    if (r.open) {
      EXPECT_EQ(flow_def.iwet(geo_def.cell2cell(4, test_cell(1, 2))), 1);
    }
  }
}

TEST_F(test_flow_wetdry, closed_basin_dries_until_ponding_is_allowed) {
  test_setup({{D, D, D}, {D, 0.03f, D}, {D, D, D}}, false);
  flow_wetdry(0, structure_wetdry());
  EXPECT_EQ(test_flags(), (std::vector<std::string>{"000", "000", "000"}));
  // What the run set-up does then.
  flow_def.ponding = true;
  flow_wetdry(0, structure_wetdry());
  EXPECT_EQ(test_flags(), (std::vector<std::string>{"111", "101", "111"}));
}

TEST_F(test_flow_wetdry, newly_wetted_cell_starts_from_its_neighbours) {
  test_setup({{D, D, D, D, D},  //
              {D, D, D, D, D},
              {X, X, 0.5f, X, X},
              {D, D, D, D, D},
              {D, D, D, D, D}});
  flow_def_t& fd = flow_def;
  const int c = test_cell(3, 3), n = test_cell(3, 4), s = test_cell(3, 2), e = test_cell(4, 3), w = test_cell(2, 3);
  fd.iwet1(c) = 0;
  fd.u(n) = 1.0f;
  fd.u(s) = 0.5f;
  fd.v(n) = 0.2f;
  fd.v(s) = -0.4f;
  fd.vis(n) = 2.0f;
  fd.vis(s) = 1.0f;
  fd.vis(e) = 3.0f;  // a dry neighbour's value is summed too, over the wet neighbours' count
  fd.u(w) = 0.0f;
  fd.u(test_cell(1, 1)) = 0.7f;  // not newly wet: kept
  flow_wetdry(0, structure_wetdry());
  ASSERT_EQ(fd.iwet(c), 1);
  EXPECT_TRUE(test_close(fd.u(c), 1.5 / 2.0 / 1.25, 1e-6));
  EXPECT_TRUE(test_close(fd.v(c), -0.2 / 2.0 / 1.25, 1e-6));
  EXPECT_TRUE(test_close(fd.vis(c), 6.0 / 2.0, 1e-6));
  EXPECT_EQ(fd.u(test_cell(1, 1)), 0.7f);
}

TEST_F(test_flow_wetdry, edge_flags_and_dry_faces) {
  test_setup({{D, D, D, X},  //
              {D, D, D, X},
              {D, D, X, X}});
  flow_def_t& fd = flow_def;
  fd.flux.fill(1.0f);
  fd.visk.fill(2.0f);
  flow_wetdry(0, structure_wetdry());
  const geo_def_t& g = geo_def;
  for (int i = 1; i <= g.ncells; ++i) {
    int ndry = 0;
    for (int k = 1; k <= 4; ++k) ndry += 1 - fd.iwet(g.cell2cell(k, i));
    EXPECT_EQ(fd.iwetedge(i), fd.iwet(i) == 1 && ndry >= 2 ? 1 : 0) << i;
    for (int k = 1; k <= 4; ++k) {
      const int nb = g.cell2cell(k, i);
      const bool open = fd.iwet(i) == 1 && fd.iwet(nb) == 1;
      EXPECT_EQ(fd.flux(k, i), open ? 1.0f : 0.0f) << i << " " << k;
      EXPECT_EQ(fd.visk(k, i), open ? 2.0f : 0.0f) << i << " " << k;
      EXPECT_EQ(fd.flux(g.face2face(k, i), nb), open ? 1.0f : 0.0f) << i << " " << k;
      EXPECT_EQ(fd.visk(g.face2face(k, i), nb), open ? 2.0f : 0.0f) << i << " " << k;
    }
  }
  EXPECT_EQ(fd.iwetedge(test_cell(1, 1)), 1);  // wall to the west and south
  EXPECT_EQ(fd.iwetedge(test_cell(2, 2)), 0);
  EXPECT_EQ(fd.iwetedge(test_cell(3, 2)), 1);  // land to the east and south
}

TEST_F(test_flow_wetdry, distance_to_the_nearest_dry_cell) {
  // A row of 10 m cells with open ghost cells in deep water, so the one dry cell is the only wall.
  test_grid(5, 1);
  flow_def.mturb = turb_mixing_length;
  test_alloc();
  test_depths({{D, D, D, D, D}});
  flow_def.narrowchan = true;
  flow_def.ponding = true;
  flow_wetdry(0, structure_wetdry());
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(flow_def.diswall(test_cell(i, 1)), 1.0e6f) << "no dry cell";

  test_depths({{D, D, D, D, X}});
  flow_wetdry(0, structure_wetdry());
  // Centre distance less half the side of the dry cell; the dry cell itself sees its ghost cells, which
  // stand on the same dry bed.
  const float expected[5] = {35.0f, 25.0f, 15.0f, 5.0f, 5.0f};
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(test_close(flow_def.diswall(test_cell(i, 1)), expected[i - 1], 1e-4)) << i;
}

// A flux string that brings water into a grid whose cells along it are all dry wets them and the ghost cells
// beyond them; without inflow, or with one of its cells wet by depth, the depths and the rules alone decide.
TEST_F(test_flow_wetdry, flux_string_wets_its_cells_while_all_of_them_are_dry) {
  struct row {
    float qcur;
    float first_depth;  // depth of the string's first cell
    std::vector<std::string> flags;
  };
  for (const row& r : {row{2.0f, X, {"1000", "1000", "1000"}}, row{0.0f, X, {"0000", "0000", "0000"}},
                       row{-2.0f, X, {"0000", "0000", "0000"}}, row{2.0f, D, {"0000", "0000", "1000"}}}) {
    SCOPED_TRACE(testing::Message() << "qcur " << r.qcur << " first depth " << r.first_depth);
    reset_all_blocks();
    flow_default();
    test_grid(4, 3);
    const std::vector<int> cells = {test_cell(1, 1), test_cell(1, 2), test_cell(1, 3)};
    test_open_string(cells, 4);
    test_walls();
    test_alloc();
    test_depths({{X, X, X, X}, {X, X, X, X}, {X, X, X, X}});
    // The first cell and its ghost stand in the given depth; narrow channels allowed, so that a wet cell
    // beside its wet ghost stays wet.
    geo_def.zb(cells[0]) = geo_def.zb(geo_def.cell2cell(4, cells[0])) = -r.first_depth;
    flow_def.narrowchan = true;
    bnd_def_t& b = bnd_def;
    b.nflux = 1;
    b.fluxbnd.allocate(1);
    flux_bnd_type& q = b.fluxbnd(1);
    q.ncells = 3;
    q.cells.allocate(3);
    q.faces.allocate(3);
    for (int j = 1; j <= 3; ++j) {
      q.cells(j) = cells[static_cast<std::size_t>(j - 1)];
      q.faces(j) = 4;
    }
    q.qcur = r.qcur;
    flow_wetdry(0, structure_wetdry());
    EXPECT_EQ(test_flags(), r.flags);
    for (int j = 1; j <= 3; ++j) {
      const int c = q.cells(j);
      EXPECT_EQ(flow_def.iwet(geo_def.cell2cell(4, c)), flow_def.iwet(c)) << j;
      EXPECT_GE(flow_def.h(c), flow_def.hmin) << j;
    }
  }
}

// What a cell holds at the end of a step: a wet cell its pressure; a dry cell what it held and the rain on it,
// and with three levels its last change settles as its time term without fluxes makes it (that term stays
// zero), half a change on in all; at the start a dry cell holds nothing unless the hot-start file says what.
TEST_F(test_flow_wetdry, water_held_by_wet_and_dry_cells) {
  EXPECT_EQ(held_level_k(1, 5.0f, 3.0f, 2.0f, 0.25f, 0.5f), 5.0f);
  EXPECT_EQ(held_level_k(0, 5.0f, 3.0f, 2.0f, 0.0f, 0.5f), 3.5f);
  EXPECT_EQ(held_level_k(0, 5.0f, 3.0f, 3.0f, 1.0f / 3.0f, 0.0f), 3.0f);
  const double c0 = 1.5, c1 = 2.0, c2 = 0.5;
  const float r = static_cast<float>(c2 / c0);
  float ph1 = 9.0f, ph = 10.0f;
  for (int n = 0; n < 40; ++n) {
    const float now = held_level_k(0, 0.0f, ph, ph1, r, 0.0f);
    EXPECT_NEAR(c0 * now - c1 * ph + c2 * ph1, 0.0, 2e-6) << n;
    ph1 = ph;
    ph = now;
  }
  EXPECT_NEAR(ph, 10.5f, 2e-6);

  test_setup({{D, D, X}, {D, D, X}});
  flow_def_t& fd = flow_def;
  fd.ntsch = tsch_three_level;
  fd.ctsch = 1.5f;
  fd.ctsch1 = 2.0f;
  fd.ctsch2 = 0.5f;
  fd.phold1.allocate(geo_def.ncellsD);
  flow_wetdry(0, structure_wetdry());
  const int wet = test_cell(1, 1), dry = test_cell(3, 1);
  ASSERT_EQ(fd.iwet(dry), 0);
  fd.p.fill(2.0f);
  flow_hold_start(false);
  EXPECT_EQ(fd.phold(wet), 2.0f);
  EXPECT_EQ(fd.phold(dry), fd.grav * geo_def.zb(dry));
  EXPECT_EQ(fd.phold1(dry), fd.phold(dry));
  fd.phold(dry) = 12.0f;
  fd.phold1(dry) = 9.0f;
  fd.p(wet) = 4.0f;
  flow_hold_levels(0.5f);
  EXPECT_EQ(fd.phold(wet), 4.0f);
  EXPECT_EQ(fd.phold1(wet), 2.0f);
  EXPECT_FLOAT_EQ(fd.phold(dry), 12.0f + 1.0f + 0.5f);
  EXPECT_EQ(fd.phold1(dry), 12.0f);
  // A two-level step (the first of a run, or a repeated one) keeps a dry cell's water as it is.
  const float held = fd.phold(dry);
  fd.ntsch = tsch_two_level;
  flow_hold_levels(0.0f);
  EXPECT_EQ(fd.phold(dry), held);
  // Values read from a hot-start file stay.
  fd.phold(dry) = 7.0f;
  flow_hold_start(true);
  EXPECT_EQ(fd.phold(dry), 7.0f);
  EXPECT_EQ(fd.phold1(dry), 7.0f);
}

// The state after a call, as raw bits.
std::vector<std::uint32_t> test_state_bits() {
  const flow_def_t& fd = flow_def;
  std::vector<std::uint32_t> bits;
  auto add = [&](const auto& a) {
    for (const auto& x : a) {
      std::uint32_t b = 0;
      std::memcpy(&b, &x, sizeof b);
      bits.push_back(b);
    }
  };
  add(fd.iwet);
  add(fd.iwetedge);
  add(fd.h);
  add(fd.u);
  add(fd.v);
  add(fd.vis);
  add(fd.flux);
  add(fd.visk);
  return bits;
}

// A rough sloping beach with scattered newly wet cells, as a time step sees it: the result must not
// depend on the thread count, with narrow channels allowed or not.
TEST_F(test_flow_wetdry, same_result_with_any_thread_count) {
  for (bool narrow : {false, true}) {
    SCOPED_TRACE(testing::Message() << "narrow channels " << narrow);
    std::vector<std::uint32_t> reference;
    for (int threads : {1, 4}) {
      reset_all_blocks();
      flow_default();
      test_grid(40, 30);
      test_open_string({test_cell(1, 10), test_cell(1, 11), test_cell(1, 12)}, 4);
      test_walls();
      test_alloc();
      flow_def_t& fd = flow_def;
      fd.narrowchan = narrow;
      fd.mturb = turb_mixing_length;
      fd.diswall.allocate(geo_def.ncellsD);
      std::uint32_t seed = 12345;
      auto rnd = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
      };
      for (int i = 1; i <= geo_def.ncellsD; ++i) {
        geo_def.zb(i) = -1.0f + 0.05f * geo_def.x(i) / 10.0f + 0.6f * rnd();
        fd.u(i) = rnd();
        fd.v(i) = rnd() - 0.5f;
        fd.vis(i) = rnd();
        fd.iwet1(i) = rnd() < 0.3f ? 0 : 1;
      }
      fd.flux.fill(1.0f);
      fd.visk.fill(1.0f);
      test_force_threads(threads);
      flow_wetdry(0, structure_wetdry());
      if (reference.empty())
        reference = test_state_bits();
      else
        EXPECT_TRUE(test_state_bits() == reference);
    }
  }
}

}  // namespace
}  // namespace zefrin
