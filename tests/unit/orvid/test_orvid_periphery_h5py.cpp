// Meshes, grids, geometric paths and cross-sections checked with h5py both ways: h5py reads the layout and
// values the library wrote, and the library reads small files h5py wrote with that layout. The values
// follow the formulas noted in check_orvid_periphery.py.
#include "test_orvid.h"

using namespace orvid_test;
using orvid::orviddefs::readonly;
using orvid::orviddefs::readwrite;

namespace {

// The library and h5py check each other's files here. In one direction four helpers fill a file
// with a mesh, a grid, particle paths and cross-sections, and a Python script then reads it and
// reports its checks. In the other the script writes a small file first, and the library opens it
// read-only and compares what its getters return with fixed values. The numbers on the two sides
// must agree, so a change to a value here needs the matching change in the script.
std::string test_script() { return std::string(ZEFRIN_TEST_SOURCE_DIR) + "/tests/unit/orvid/check_orvid_periphery.py"; }

// The helper returns void because the ASSERT macros need that. A failed ASSERT leaves this helper
// only, and the calling test goes on to the next one.
void test_write_mesh(hid_t f, ov_err_t& err) {
  hid_t m = -1;
  orvid::ov_create_group_for_mesh(f, "Meshes/Bay", m, err);
  ASSERT_GE(err, 0);
  std::vector<int> types(60), ids(240);
  // Types alternate 3, 4, 3, 4 and the ids run from 1 to 240, so row e holds 4e+1 to 4e+4. Each
  // value differs from its neighbours, which makes a swapped row or column visible.
  for (int e = 0; e < 60; ++e) types[static_cast<size_t>(e)] = 3 + e % 2;
  for (int k = 0; k < 240; ++k) ids[static_cast<size_t>(k)] = k + 1;
  std::vector<double> x(8), y(8), z(8);
  for (int i = 0; i < 8; ++i) {
    x[static_cast<size_t>(i)] = i;
    y[static_cast<size_t>(i)] = 2.0 * i;
    z[static_cast<size_t>(i)] = -i;
  }
  // With 60 elements at level 5 the element arrays are large enough to be chunked and compressed,
  // while the 8 nodes stay below the 50 rows where that starts.
  orvid::ov_set_number_of_elements(m, 60, err);
  orvid::ov_write_elem_types(m, 60, types, 5, err);
  orvid::ov_write_elem_node_ids(m, 60, 4, ids, 5, err);
  orvid::ov_set_number_of_nodes(m, 8, err);
  orvid::ov_write_x_node_locations(m, 8, x, 5, err);
  orvid::ov_write_y_node_locations(m, 8, y, err);
  orvid::ov_write_z_node_locations(m, 8, z, err);
  ASSERT_GE(err, 0);
  hid_t props = -1;
  // Made and closed empty, since only its presence in the layout matters here.
  orvid::ov_create_mesh_node_prop_grp(m, props, err);
  orvid::ov_close_group(props, err);
  orvid::ov_close_group(m, err);
  struct extra_t {
    const char* path;
    int n, level;
  };
  // Two further storage cases: 5000 elements need more than one chunk of 1000 rows, and level 0
  // gives a chunked dataset even for 20. The id m is reused, so it is closed at the end of each
  // pass.
  for (const extra_t e : {extra_t{"Meshes/Big", 5000, 5}, extra_t{"Meshes/Zero", 20, 0}}) {
    orvid::ov_create_group_for_mesh(f, e.path, m, err);
    orvid::ov_set_number_of_elements(m, e.n, err);
    orvid::ov_write_elem_types(m, e.n, std::vector<int>(static_cast<size_t>(e.n), 1), e.level, err);
    ASSERT_GE(err, 0) << e.path;
    orvid::ov_close_group(m, err);
  }
  orvid::ov_create_group_for_mesh(f, "Meshes/Same", m, err);
  orvid::ov_set_number_of_elements(m, 9, err);
  // Nine elements share one stored type, so the dataset is shorter than NumElems.
  orvid::ov_set_all_elems_same_type(m, 3, err);
  ASSERT_GE(err, 0);
  orvid::ov_close_group(m, err);
}

void test_write_grid(hid_t f, ov_err_t& err) {
  hid_t g = -1;
  orvid::ov_create_group_for_grid(f, "Grids/Box", g, err);
  ASSERT_GE(err, 0);
  orvid::ov_set_grid_type(g, 2, err);
  orvid::ov_set_number_of_dimensions(g, 3, err);
  orvid::ov_set_extrusion_type(g, 3, err);
  orvid::ov_set_origin(g, 1.0, 2.0, 3.0, err);
  orvid::ov_set_orientation(g, 1, err);
  orvid::ov_set_bearing(g, 30.0, err);
  orvid::ov_set_dip(g, 0.5, err);
  orvid::ov_set_roll(g, -0.5, err);
  orvid::ov_set_computational_origin(g, 1, err);
  orvid::ov_set_u_direction(g, 2, err);
  orvid::ov_set_number_cells_in_i(g, 3, err);
  orvid::ov_set_number_cells_in_j(g, 2, err);
  orvid::ov_set_number_cells_in_k(g, 4, err);
  ASSERT_GE(err, 0);
  // Coordinates mark cell edges, so each direction has one more than its cells: 3, 2 and 4 cells
  // take 4, 3 and 5 values.
  orvid::ov_set_grid_coords_i(g, 4, std::vector<double>{0, 10, 20, 30}, err);
  orvid::ov_set_grid_coords_j(g, 3, std::vector<double>{0, 5, 10}, err);
  orvid::ov_set_grid_coords_k(g, 5, std::vector<double>{0, -1, -2, -3, -4}, err);
  // Four layers over 3 by 2 cells give 24 values. Steps of 0.25 are exact in binary, so the other
  // side can compare without a tolerance; the last value is 5.75.
  std::vector<double> ext(24);
  for (size_t i = 0; i < ext.size(); ++i) ext[i] = 0.25 * static_cast<double>(i);
  orvid::ov_write_extrude_layer_data(g, 4, 24, ext, err);
  ASSERT_GE(err, 0);
  hid_t cells = -1;
  orvid::ov_create_grid_cell_prop_grp(g, cells, err);
  orvid::ov_close_group(cells, err);
  orvid::ov_close_group(g, err);
}

void test_write_paths(hid_t f, ov_err_t& err) {
  hid_t p = -1;
  orvid::ov_create_geometric_path_group(f, "Paths/Floats", "4e5f6a7b-0000-4000-8000-00000000000a", 4, p, -9999.0,
                                        err);
  ASSERT_GE(err, 0);
  // The second step has more particles than the first, 7 against 5, so the stored data has to cope
  // with a count that changes in time.
  for (const int s : {1, 2}) {
    const int n = s == 1 ? 5 : 7;
    std::vector<double> v;
    // Particle q of step s lies at (10s + q, -q, s), so its position tells which one it is: the
    // last of step 2 is (27, -7, 2). The three coordinates of a particle are stored side by side.
    for (int q = 1; q <= n; ++q) v.insert(v.end(), {10.0 * s + q, -1.0 * q, 1.0 * s});
    orvid::ov_write_particle_timestep(p, 3, 0.25 * s, n, v, err);
    ASSERT_GE(err, 0) << s;
  }
  orvid::ov_close_group(p, err);
}

void test_write_sections(hid_t f, ov_err_t& err) {
  hid_t x = -1;
  orvid::ov_create_group_for_xsec(f, "XS", x, err);
  ASSERT_GE(err, 0);
  orvid::ov_set_num_of_xsects(x, 2, 5, err);
  orvid::ov_set_cs_id(x, 2, std::vector<int>{10, 20}, 5, err);
  orvid::ov_set_cs_name(x, 2, std::vector<std::string>{"Weir A", "Bridge at Mill"}, 6, err);
  orvid::ov_set_station(x, 2, std::vector<double>{0.0, 125.5}, 5, err);
  // Sections are indexed from zero, so index 1 is the second of the two. Here only that one gets
  // its z values, and the section at 0 gets a line enum further down.
  orvid::ov_set_xsect_geom_z(x, 1, 3, std::vector<double>{-1.0, -3.5, -1.25}, 5, err);
  orvid::ov_set_xsect_point_exclusive(x, 2, std::vector<int>{1, 0}, 5, err);
  orvid::ov_set_xsect_line_enum_group(x, 1, 5, err);
  orvid::ov_set_xsect_line_enum(x, 0, 4, err);
  orvid::ov_set_xsect_topo_desc(x, 1, std::vector<std::string>{"Survey 2019"}, 11, err);
  ASSERT_GE(err, 0);
  orvid::ov_close_group(x, err);
}

}  // namespace

using orvid_periphery_h5py = orvid_fixture;

TEST_F(orvid_periphery_h5py, h5py_reads_the_layout_we_wrote) {
  // The inner block ends with the file closed, so the data is on disk and the file is free before
  // another process opens it.
  const std::string name = path("periphery.h5");
  {
    ov_err_t err = 0;
    hid_t f = test_new_file("periphery.h5");
    test_write_mesh(f, err);
    test_write_grid(f, err);
    test_write_paths(f, err);
    test_write_sections(f, err);
    orvid::ov_close_file(f, err);
  }
  const run_result r = test_run("/usr/bin/python3 " + quoted(test_script()) + " read " + quoted(name));
  EXPECT_EQ(r.status, 0) << r.output;
  // The exit status alone would not show that checks were skipped, so the total is compared too.
  // Adding or removing a check in the script means changing this number.
  EXPECT_NE(r.output.find("149 passed, 0 failed"), std::string::npos) << r.output;
}

TEST_F(orvid_periphery_h5py, library_reads_what_h5py_wrote) {
  const std::string name = path("from_h5py.h5");
  const run_result r = test_run("/usr/bin/python3 " + quoted(test_script()) + " write " + quoted(name));
  // Stops the test at once, because without the script's file there is nothing to read.
  ASSERT_EQ(r.status, 0) << r.output;
  ov_err_t err = 0;
  hid_t f = -1;
  orvid::ov_open_file(name, readonly, f, err);
  ASSERT_GE(err, 0);

  hid_t m = -1;
  orvid::ov_open_group(f, "M", m, err);
  int n = 0, maxn = 0, single = 0;
  bool same = false;
  orvid::ov_get_number_of_nodes(m, n, err);
  EXPECT_EQ(n, 4);
  std::vector<double> x(4), y(4), z(4);
  orvid::ov_read_x_node_locations(m, 4, x, err);
  orvid::ov_read_y_node_locations(m, 4, y, err);
  orvid::ov_read_z_node_locations(m, 4, z, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(x, (std::vector<double>{0.5, 1.5, 2.5, 3.5}));
  EXPECT_EQ(y, (std::vector<double>{0, -1, -2, -3}));
  EXPECT_EQ(z, (std::vector<double>{0, 2, 4, 6}));
  orvid::ov_get_number_of_elements(m, n, err);
  EXPECT_EQ(n, 2);
  orvid::ov_are_all_elems_same_type(m, same, err);
  EXPECT_TRUE(same);
  orvid::ov_read_elem_types_single_value(m, single, err);
  EXPECT_EQ(single, 5);
  // One stored type stands for both elements: the single-value reader gives 5, and the array
  // reader repeats it to 5, 5.
  std::vector<int> types(2), ids(6);
  orvid::ov_read_elem_types(m, 2, types, err);
  EXPECT_EQ(types, (std::vector<int>{5, 5}));
  orvid::ov_get_max_nodes_in_elem(m, maxn, err);
  EXPECT_EQ(maxn, 3);
  orvid::ov_read_elem_node_ids(m, 2, 3, ids, err);
  EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  orvid::ov_close_group(m, err);

  hid_t g = -1;
  orvid::ov_open_group(f, "G", g, err);
  // These getters share a signature, so a table of pointers and expected values covers them in one
  // loop.
  const struct {
    void (*get)(hid_t, int&, ov_err_t&);
    int value;
  } ints[] = {{orvid::ov_get_grid_type, 1},          {orvid::ov_get_number_of_dimensions, 2},
              {orvid::ov_get_extrusion_type, 0},     {orvid::ov_get_orientation, 0},
              {orvid::ov_get_computational_origin, 3}, {orvid::ov_get_u_direction, 1},
              {orvid::ov_get_number_cells_in_i, 4},  {orvid::ov_get_number_cells_in_j, 2},
              {orvid::ov_get_extrude_num_layers, 3}};
  for (const auto& c : ints) {
    // Starts at -100, which no row expects. Several rows expect 0, and a start of 0 would hide a
    // getter that wrote nothing.
    int v = -100;
    c.get(g, v, err);
    EXPECT_GE(err, 0);
    EXPECT_EQ(v, c.value);
  }
  double ox = 0, oy = 0, oz = 0, bearing = 0;
  orvid::ov_get_origin(g, ox, oy, oz, err);
  EXPECT_EQ(std::vector<double>({ox, oy, oz}), (std::vector<double>{10.0, 20.0, -5.0}));
  orvid::ov_get_bearing(g, bearing, err);
  EXPECT_EQ(bearing, 90.0);
  // Starts as true, so the expected false has to be set by the call.
  bool dip = true;
  orvid::ov_dip_defined(g, dip, err);
  EXPECT_FALSE(dip);
  // The caller sizes these buffers: 4 cells in i need 5 edges, and there are 3 extrusion values.
  std::vector<double> ci(5), ev(3);
  orvid::ov_get_grid_coords_i(g, 5, ci, err);
  EXPECT_EQ(ci, (std::vector<double>{0, 1.5, 3, 4.5, 6}));
  orvid::ov_get_extrude_values(g, 3, ev, err);
  EXPECT_EQ(ev, (std::vector<double>{0, -2, -4}));
  orvid::ov_close_group(g, err);

  hid_t p = -1;
  orvid::ov_open_group(f, "P", p, err);
  int paths = 0, times = 0, dims = 0;
  orvid::ov_get_number_of_paths(p, paths, err);
  orvid::ov_get_number_of_times(p, times, err);
  orvid::ov_get_path_dimensionality(p, dims, err);
  EXPECT_EQ(paths, 2);
  EXPECT_EQ(times, 3);
  EXPECT_EQ(dims, 2);
  // Eight places hold 2 paths at 2 of the 3 times with 2 coordinates each.
  std::vector<double> t(3), locs(8);
  orvid::ov_get_path_times_array(p, 3, t, err);
  EXPECT_EQ(t, (std::vector<double>{1, 2, 3}));
  // The ids are given out of order on purpose. The result is compared as pairs: (2, 10), (2, 20),
  // (3, 10), (3, 20).
  const std::vector<int> which = {2, 1};
  orvid::ov_read_path_locs_for_parts(p, 2, which, 2, 2, locs, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(locs, (std::vector<double>{2, 10, 2, 20, 3, 10, 3, 20}));
  orvid::ov_close_group(p, err);

  hid_t xs = -1;
  orvid::ov_open_group(f, "X", xs, err);
  orvid::ov_get_num_of_xsects(xs, n, err);
  EXPECT_EQ(n, 1);
  int count = 0, length = 0;
  std::vector<std::string> names;
  orvid::ov_get_cs_name(xs, count, names, length, err);
  EXPECT_GE(err, 0);
  // The length counts the terminator: "Pier" has 4 characters and needs 5. The returned string
  // comes without it.
  EXPECT_EQ(length, 5);
  EXPECT_EQ(names, std::vector<std::string>{"Pier"});
  // Left empty, unlike the mesh buffers: these getters size the vector themselves and report how
  // many values they found.
  std::vector<double> station, gz;
  orvid::ov_get_station(xs, count, station, err);
  EXPECT_EQ(station, std::vector<double>{7.5});
  orvid::ov_get_xsect_geom_z(xs, 0, count, gz, err);
  EXPECT_EQ(gz, (std::vector<double>{-2.0, -2.5}));
  std::vector<int> excl;
  orvid::ov_get_xsect_line_exclusive(xs, count, excl, err);
  EXPECT_EQ(excl, (std::vector<int>{0, 1, 1}));
  orvid::ov_close_group(xs, err);
  orvid::ov_close_file(f, err);
}
