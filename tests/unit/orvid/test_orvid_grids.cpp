// Grids: code ranges, attributes set once or replaced, the third axis, extrusion counts, the defined
// flags and property groups.
#include "test_orvid.h"

using namespace orvid_test;

// Gives each test a new file with an open grid group that has no codes, counts or coordinates yet,
// so absent attributes can be tested before they are set. The shared err keeps only the result of
// the latest call.
class orvid_grids : public orvid_fixture {
 protected:
  hid_t f = -1, grid = -1;
  ov_err_t err = 0;
  // The base set-up comes first and its tear-down last, so the file is made and closed within the
  // frame of the base class.
  void SetUp() override {
    orvid_fixture::SetUp();
    f = test_new_file();
    orvid::ov_create_group_for_grid(f, "Grids/Bay", grid, err);
    ASSERT_GE(err, 0);
  }
  void TearDown() override {
    orvid::ov_close_group(grid, err);
    orvid::ov_close_file(f, err);
    orvid_fixture::TearDown();
  }
};

TEST_F(orvid_grids, codes_outside_their_range_are_refused_and_nothing_written) {
  struct case_t {
    const char* what;
    // The four setters have the same signature, which lets one loop drive them through plain
    // function pointers.
    void (*set)(hid_t, int, ov_err_t&);
    const char* attr;
    // The bad values lie just outside the permitted range; dimensions, for example, accept 2 and 3
    // and refuse 1 and 4.
    int good, bad_low, bad_high;
    int code;
  };
  const case_t cases[] = {
      {"grid type", orvid::ov_set_grid_type, "Gridtype", 3, -1, 4, ec::ov_err_grid_code},
      {"extrusion type", orvid::ov_set_extrusion_type, "Extrudetype", 3, -1, 4, ec::ov_err_grid_code},
      {"orientation", orvid::ov_set_orientation, "Orientation", 1, -1, 2, ec::ov_err_grid_code},
      {"dimensions", orvid::ov_set_number_of_dimensions, "Numdimensions", 3, 1, 4, ec::ov_err_grid_dims},
  };
  for (const auto& c : cases) {
    // Both bad values are tried before the good one: only while the attribute is absent can the
    // test show that a refusal writes nothing.
    c.set(grid, c.bad_low, err);
    EXPECT_EQ(err, c.code) << c.what << " " << c.bad_low;
    c.set(grid, c.bad_high, err);
    EXPECT_EQ(err, c.code) << c.what << " " << c.bad_high;
    EXPECT_FALSE(test_has_attr(grid, c.attr)) << c.what;
    c.set(grid, c.good, err);
    EXPECT_GE(err, 0) << c.what;
    EXPECT_EQ(test_int_attr(grid, c.attr), c.good) << c.what;
  }
  // Integer codes are replaced by a later set.
  orvid::ov_set_grid_type(grid, 0, err);
  int v = -1;
  orvid::ov_get_grid_type(grid, v, err);
  EXPECT_EQ(v, 0);
  orvid::ov_set_number_of_dimensions(grid, 2, err);
  orvid::ov_get_number_of_dimensions(grid, v, err);
  EXPECT_EQ(v, 2);
}

TEST_F(orvid_grids, placement_counts_and_coordinates_round_trip) {
  const struct {
    void (*set)(hid_t, int, ov_err_t&);
    void (*get)(hid_t, int&, ov_err_t&);
    // None of the values is 0, the start value of v below, so a getter that wrote nothing would be
    // noticed. The u direction may be negative.
    int value;
  } ints[] = {{orvid::ov_set_computational_origin, orvid::ov_get_computational_origin, 2},
              {orvid::ov_set_u_direction, orvid::ov_get_u_direction, -3},
              {orvid::ov_set_number_cells_in_i, orvid::ov_get_number_cells_in_i, 3},
              {orvid::ov_set_number_cells_in_j, orvid::ov_get_number_cells_in_j, 2},
              {orvid::ov_set_number_cells_in_k, orvid::ov_get_number_cells_in_k, 5},
              {orvid::ov_set_orientation, orvid::ov_get_orientation, 1}};
  for (const auto& c : ints) {
    c.set(grid, c.value, err);
    ASSERT_GE(err, 0) << c.value;
    int v = 0;
    c.get(grid, v, err);
    EXPECT_GE(err, 0);
    EXPECT_EQ(v, c.value);
  }
  // These coordinates are exact in binary, so equality holds after storing and reading.
  orvid::ov_set_origin(grid, 1000.5, -20.25, 3.0, err);
  double x = 0, y = 0, z = 0;
  orvid::ov_get_origin(grid, x, y, z, err);
  EXPECT_EQ(x, 1000.5);
  EXPECT_EQ(y, -20.25);
  EXPECT_EQ(z, 3.0);

  // Float attributes are created once: the second set fails and the first value stays.
  const struct {
    const char* what;
    void (*set)(hid_t, double, ov_err_t&);
    void (*get)(hid_t, double&, ov_err_t&);
    void (*defined)(hid_t, bool&, ov_err_t&);
  } dbls[] = {{"Bearing", orvid::ov_set_bearing, orvid::ov_get_bearing, orvid::ov_bearing_defined},
              {"Dip", orvid::ov_set_dip, orvid::ov_get_dip, orvid::ov_dip_defined},
              {"Roll", orvid::ov_set_roll, orvid::ov_get_roll, orvid::ov_roll_defined}};
  for (const auto& c : dbls) {
    // Starts as true because the first answer expected is false; an absent attribute is a valid
    // answer, with err at 1.
    bool defined = true;
    c.defined(grid, defined, err);
    EXPECT_EQ(err, 1);
    EXPECT_FALSE(defined) << c.what;
    c.set(grid, 33.5, err);
    EXPECT_GE(err, 0) << c.what;
    // Unlike the integer codes, these can't be corrected by a later set: 45 is refused and 33.5
    // stays.
    c.set(grid, 45.0, err);
    EXPECT_LT(err, 0) << c.what << " set twice";
    double v = 0;
    c.get(grid, v, err);
    EXPECT_EQ(v, 33.5) << c.what;
    c.defined(grid, defined, err);
    EXPECT_TRUE(defined) << c.what;
  }
  bool defined = false;
  // Origin, computational origin and u direction were set earlier in this test, so the three
  // queries must answer true.
  for (auto q : {orvid::ov_origin_defined, orvid::ov_computational_origin_defined, orvid::ov_get_u_direction_defined}) {
    defined = false;
    q(grid, defined, err);
    EXPECT_TRUE(defined);
  }

  // With 3 cells in i and 2 in j set above, these are the 4 and 3 cell edges, one more than the
  // cells.
  const std::vector<double> ci = {0.0, 10.0, 20.0, 30.0}, cj = {0.0, 5.0, 10.0};
  orvid::ov_set_grid_coords_i(grid, 4, ci, err);
  orvid::ov_set_grid_coords_j(grid, 3, cj, err);
  ASSERT_GE(err, 0);
  // The coordinates have a fixed length and are written once, so they need no chunks to grow.
  EXPECT_EQ(test_storage(grid, "CoordsI").layout, H5D_CONTIGUOUS);
  std::vector<double> out(4, -1.0);
  orvid::ov_get_grid_coords_i(grid, 4, out, err);
  EXPECT_EQ(out, ci);
  // The array has room for the 5 values asked for, so the refusal is due to the stored length of
  // 4.
  std::vector<double> untouched(5, -1.0);
  orvid::ov_get_grid_coords_i(grid, 5, untouched, err);
  EXPECT_EQ(err, ec::ov_err_dataset) << "count other than the stored length";
  EXPECT_EQ(untouched, std::vector<double>(5, -1.0));
  orvid::ov_set_grid_coords_i(grid, 4, ci, err);
  EXPECT_LT(err, 0) << "CoordsI is written once";
  int missing = 77;
  orvid::ov_get_number_of_dimensions(grid, missing, err);
  EXPECT_LT(err, 0) << "absent attribute";
  // A failed integer getter leaves its output alone, so callers must look at err and not at the
  // value.
  EXPECT_EQ(missing, 77);
}

TEST_F(orvid_grids, third_axis_only_in_three_dimensions) {
  const std::vector<double> ck = {0.0, -1.0};
  // The coordinate setter reads "Numdimensions" first, so the dimension count has to be set before
  // the third axis.
  orvid::ov_set_grid_coords_k(grid, 2, ck, err);
  EXPECT_LT(err, 0) << "no Numdimensions: the attribute reader's code";
  EXPECT_NE(err, ec::ov_err_grid_dims);
  // The attribute can go from 2 to 3 further down because integer codes are replaceable; the
  // refused call in between must not have created "CoordsK", or the final set would fail.
  orvid::ov_set_number_of_dimensions(grid, 2, err);
  orvid::ov_set_grid_coords_k(grid, 2, ck, err);
  EXPECT_EQ(err, ec::ov_err_grid_dims);
  EXPECT_FALSE(test_has_link(grid, "CoordsK"));
  orvid::ov_set_number_of_dimensions(grid, 3, err);
  orvid::ov_set_grid_coords_k(grid, 2, ck, err);
  EXPECT_GE(err, 0);
  std::vector<double> out(2);
  orvid::ov_get_grid_coords_k(grid, 2, out, err);
  EXPECT_EQ(out, ck);
}

TEST_F(orvid_grids, extrusion_counts_follow_type_layers_and_cells) {
  // NumI 3, NumJ 2 and 4 layers: corner nodes (4 x 3 x 4 = 48), cells (3 x 2 x 4 = 24), layers (4).
  struct case_t {
    int type, count;
    // For the refused cases this is the exact code.
    int result;  // 0: written
  };
  // Wrong counts are mostly the right count of another type, such as 24 cells for the node type 2.
  // Type 1 is refused with its own code whatever the count.
  const case_t cases[] = {
      {2, 48, 0}, {2, 24, ec::ov_err_extrude_count}, {3, 24, 0}, {3, 48, ec::ov_err_extrude_count},
      {0, 4, 0},  {0, 5, ec::ov_err_extrude_count},  {1, 4, ec::ov_err_extrude_type}, {1, 48, ec::ov_err_extrude_type},
  };
  int n = 0;
  for (const auto& c : cases) {
    hid_t g = -1;
    // Each case gets its own group, "E0", "E1" and so on, so that no case sees what another has
    // written.
    orvid::ov_create_group_for_grid(f, "E" + std::to_string(n++), g, err);
    orvid::ov_set_number_cells_in_i(g, 3, err);
    orvid::ov_set_number_cells_in_j(g, 2, err);
    orvid::ov_set_extrusion_type(g, c.type, err);
    // The array matches the count given, so only the rule for the type can refuse it.
    std::vector<double> v(static_cast<size_t>(c.count));
    // Multiples of one half are exact in a double, and distinct values would reveal a wrong order
    // on reading.
    for (size_t i = 0; i < v.size(); ++i) v[i] = 0.5 * static_cast<double>(i);
    orvid::ov_write_extrude_layer_data(g, 4, c.count, v, err);
    if (c.result == 0) {
      EXPECT_GE(err, 0) << "type " << c.type << " count " << c.count;
      int layers = 0;
      orvid::ov_get_extrude_num_layers(g, layers, err);
      EXPECT_EQ(layers, 4);
      std::vector<double> out(v.size());
      orvid::ov_get_extrude_values(g, c.count, out, err);
      EXPECT_EQ(out, v);
    } else {
      EXPECT_EQ(err, c.result) << "type " << c.type << " count " << c.count;
      // The count is checked before either item is stored, so a refusal leaves no layer number
      // without its values.
      EXPECT_FALSE(test_has_attr(g, "Extrudelayers"));
      EXPECT_FALSE(test_has_link(g, "Extrudevals"));
    }
    orvid::ov_close_group(g, err);
  }
  // Type 2 needs the cell counts: their reader's code when absent.
  orvid::ov_set_extrusion_type(grid, 2, err);
  // Four values for four layers would suit type 0, but this grid has type 2 and no cell counts, so
  // the expected number can't be worked out.
  const std::vector<double> v(4, 1.0);
  orvid::ov_write_extrude_layer_data(grid, 4, 4, v, err);
  EXPECT_LT(err, 0);
  EXPECT_NE(err, ec::ov_err_extrude_count);
}

TEST_F(orvid_grids, property_groups_and_search) {
  const struct {
    const char* path;
    void (*create)(hid_t, hid_t&, ov_err_t&);
    void (*get)(hid_t, hid_t&, ov_err_t&);
  } groups[] = {{"PROPERTIES", orvid::ov_create_grid_property_group, orvid::ov_get_grid_property_group},
                {"GridCellProps", orvid::ov_create_grid_cell_prop_grp, orvid::ov_get_grid_cell_property_group},
                {"GridNodeProps", orvid::ov_create_grid_node_prop_grp, orvid::ov_get_grid_node_property_group}};
  for (const auto& g : groups) {
    hid_t a = -1, b = -1;
    // The getter runs first, on a grid without the group, and creates it; the creating call
    // afterwards then opens the existing one.
    g.get(grid, a, err);
    ASSERT_GE(err, 0) << g.path;
    EXPECT_TRUE(test_has_link(grid, g.path));
    // The three groups share the type "PROPERTIES", so only their names tell cell, node and
    // general properties apart.
    EXPECT_EQ(test_string_attr(a, "Grouptype"), "PROPERTIES");
    g.create(grid, b, err);
    ASSERT_GE(err, 0) << g.path;
    H5O_info_t ia, ib;
    H5Oget_info2(a, &ia, H5O_INFO_BASIC);
    H5Oget_info2(b, &ib, H5O_INFO_BASIC);
    // Two handles to one group have different identifiers, so the test compares the address of the
    // object in the file.
    EXPECT_EQ(ia.addr, ib.addr) << g.path << ": the same group both times";
    orvid::ov_close_group(a, err);
    orvid::ov_close_group(b, err);
  }
  hid_t other = -1;
  orvid::ov_create_group_for_grid(f, "Grids/Harbour", other, err);
  orvid::ov_close_group(other, err);
  int count = 0, size = 0;
  orvid::ov_grp_pths_sz_for_grids(f, count, size, err);
  // The property groups made inside "Grids/Bay" have another type and are not counted.
  EXPECT_EQ(count, 2);
  // "Grids/Harbour" has 13 characters, so the size is 14 with the terminator and also holds the
  // shorter "Grids/Bay".
  EXPECT_EQ(size, static_cast<int>(std::string("Grids/Harbour").size()) + 1);
  std::vector<std::string> paths;
  orvid::ov_get_group_paths_for_grids(f, count, size, paths, err);
  EXPECT_EQ(paths, (std::vector<std::string>{"Grids/Bay", "Grids/Harbour"}));
}
