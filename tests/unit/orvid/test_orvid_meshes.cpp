// Meshes: storage by count and level, the write order the counts enforce, the readers' checks, the
// single-type shortcut, property groups and reopening.
#include <functional>

#include "test_orvid.h"

using namespace orvid_test;

// These tests fix how a mesh is stored in an HDF5 file and what its readers and writers refuse.
// The fixture opens a new file with one mesh group, "Mesh", shared by the tests through f, mesh
// and err. Data goes in by a fixed order: a count first, then arrays whose length must match it,
// and x before y and z, because the x writer makes the dataset the other two fill. Raw HDF5 calls
// look at layout and links behind the library, and its own readers then give the values back.
class orvid_meshes : public orvid_fixture {
 protected:
  hid_t f = -1, mesh = -1;
  ov_err_t err = 0;
  void SetUp() override {
    orvid_fixture::SetUp();
    f = test_new_file();
    orvid::ov_create_group_for_mesh(f, "Mesh", mesh, err);
    ASSERT_GE(err, 0);
    // On success the error argument carries the new group's id and not zero, so later checks test
    // for err >= 0 and not for err == 0.
    ASSERT_EQ(err, mesh);
  }
  // The group is closed before its file, and the base fixture's cleanup runs last, once both ids
  // are released.
  void TearDown() override {
    orvid::ov_close_group(mesh, err);
    orvid::ov_close_file(f, err);
    orvid_fixture::TearDown();
  }
  // Opens a child group with HDF5 itself, so links can be checked without the library. The caller
  // owns the id and must pass it to H5Gclose.
  hid_t sub(const char* name) { return H5Gopen2(mesh, name, H5P_DEFAULT); }
};

// Each case writes the element types, node ids and x coordinates with one count and one level,
// then compares the creation properties of all three datasets with a single expected row.
TEST_F(orvid_meshes, storage_follows_count_and_level) {
  struct case_t {
    const char* path;
    int n, level;
    H5D_layout_t layout;
    hsize_t chunk;
    int deflate;
  };
  // At level 5 the switch from contiguous to chunked lies between 49 and 50 rows. The chunk length
  // fits min(n, 1000): 60 rows give 60, 5000 give 1000. Level 0 is chunked even for 20 rows, with
  // a deflate filter at level 0, while level -1 stays contiguous at 60 rows. A deflate of -1 in
  // the table means no such filter.
  const case_t cases[] = {
      {"m20", 20, 5, H5D_CONTIGUOUS, 0, -1},   {"m49", 49, 5, H5D_CONTIGUOUS, 0, -1},
      {"m50", 50, 5, H5D_CHUNKED, 50, 5},      {"m60", 60, 5, H5D_CHUNKED, 60, 5},
      {"m5000", 5000, 5, H5D_CHUNKED, 1000, 5}, {"z20", 20, 0, H5D_CHUNKED, 20, 0},
      {"n60", 60, -1, H5D_CONTIGUOUS, 0, -1},
  };
  for (const auto& c : cases) {
    hid_t m = -1;
    orvid::ov_create_group_for_mesh(f, c.path, m, err);
    ASSERT_GE(err, 0) << c.path;
    const size_t n = static_cast<size_t>(c.n);
    std::vector<int> types(n, 7), ids(4 * n, 2);
    std::vector<double> x(n, 1.5);
    // The count must be stored before the arrays, since the writers compare their own count with
    // it.
    orvid::ov_set_number_of_elements(m, c.n, err);
    orvid::ov_write_elem_types(m, c.n, types, c.level, err);
    EXPECT_GE(err, 0) << c.path;
    orvid::ov_write_elem_node_ids(m, c.n, 4, ids, c.level, err);
    EXPECT_GE(err, 0) << c.path;
    orvid::ov_set_number_of_nodes(m, c.n, err);
    // Only the x writer takes a level: it makes NodeLocs with room for three columns, so the
    // layout is settled before y and z arrive.
    orvid::ov_write_x_node_locations(m, c.n, x, c.level, err);
    EXPECT_GE(err, 0) << c.path;
    // Both subgroups are already there, because creating the mesh group makes them.
    hid_t el = H5Gopen2(m, "Elements", H5P_DEFAULT), no = H5Gopen2(m, "Nodes", H5P_DEFAULT);
    const auto t = test_storage(el, "Types"), i = test_storage(el, "Nodeids"), l = test_storage(no, "NodeLocs");
    EXPECT_EQ(t.layout, c.layout) << c.path;
    EXPECT_EQ(t.deflate, c.deflate) << c.path;
    EXPECT_EQ(i.deflate, c.deflate) << c.path;
    EXPECT_EQ(l.deflate, c.deflate) << c.path;
    // Chunks are split by rows only. The second dimension is the full width, 4 node ids or 3
    // coordinates, so with 5000 rows a Nodeids chunk is 1000 by 4.
    if (c.layout == H5D_CHUNKED) {
      EXPECT_EQ(t.chunk, (std::vector<hsize_t>{c.chunk})) << c.path;
      EXPECT_EQ(i.chunk, (std::vector<hsize_t>{c.chunk, 4})) << c.path;
      EXPECT_EQ(l.chunk, (std::vector<hsize_t>{c.chunk, 3})) << c.path;
    } else {
      EXPECT_EQ(i.layout, H5D_CONTIGUOUS) << c.path;
      EXPECT_EQ(l.layout, H5D_CONTIGUOUS) << c.path;
    }
    H5Gclose(el);
    H5Gclose(no);
    orvid::ov_close_group(m, err);
  }
}

// A refused call must leave no trace, so the links are looked up after the errors. The order of
// the steps matters: each one relies on the counts and datasets left by those before it.
TEST_F(orvid_meshes, writers_refuse_counts_that_differ_and_write_nothing) {
  const std::vector<int> types = {1, 2, 3};
  const std::vector<double> xyz = {0.0, 1.0, 2.0};
  hid_t el = sub("Elements"), no = sub("Nodes");
  // With NumElems not yet stored there is nothing to match, and this gives the same code as a
  // wrong count.
  orvid::ov_write_elem_types(mesh, 3, types, 5, err);
  EXPECT_EQ(err, ec::ov_err_mesh_elem_count) << "before NumElems";
  orvid::ov_set_number_of_elements(mesh, 2, err);
  orvid::ov_write_elem_types(mesh, 3, types, 5, err);
  EXPECT_EQ(err, ec::ov_err_mesh_elem_count) << "NumElems 2, 3 given";
  // The types array doubles as node ids here, three rows of one column. The call fails on the row
  // count, 3 against 2, so the values do not matter.
  orvid::ov_write_elem_node_ids(mesh, 3, 1, types, 5, err);
  EXPECT_EQ(err, ec::ov_err_mesh_elem_count);
  EXPECT_FALSE(test_has_link(el, "Types"));
  EXPECT_FALSE(test_has_link(el, "Nodeids"));
  // No elements: nothing to store, and no "Nodeids" made.
  orvid::ov_set_number_of_elements(mesh, 0, err);
  EXPECT_EQ(test_int_attr(el, "NumElems"), 0) << "count overwritten";
  // A zero count matches the stored zero, so this succeeds with an empty array and still makes no
  // dataset.
  orvid::ov_write_elem_node_ids(mesh, 0, 3, {}, 5, err);
  EXPECT_GE(err, 0);
  EXPECT_FALSE(test_has_link(el, "Nodeids"));

  orvid::ov_write_x_node_locations(mesh, 3, xyz, 5, err);
  EXPECT_EQ(err, ec::ov_err_mesh_node_count) << "before NumNodes";
  orvid::ov_set_number_of_nodes(mesh, 3, err);
  // The count is right this time. The call fails because NodeLocs does not exist until x has been
  // written.
  orvid::ov_write_y_node_locations(mesh, 3, xyz, err);
  EXPECT_LT(err, 0) << "y before x";
  EXPECT_FALSE(test_has_link(no, "NodeLocs"));
  // The array holds three values but the call says two. It is the count argument that is compared
  // with NumNodes.
  orvid::ov_write_x_node_locations(mesh, 2, xyz, 5, err);
  EXPECT_EQ(err, ec::ov_err_mesh_node_count);
  orvid::ov_write_x_node_locations(mesh, 3, xyz, 5, err);
  EXPECT_GE(err, 0);
  orvid::ov_write_z_node_locations(mesh, 2, xyz, err);
  EXPECT_EQ(err, ec::ov_err_mesh_node_count);
  // Writing x again would have to make NodeLocs a second time, so it fails, and coordinates cannot
  // be replaced this way.
  orvid::ov_write_x_node_locations(mesh, 3, xyz, 5, err);
  EXPECT_LT(err, 0) << "NodeLocs exists";
  H5Gclose(el);
  H5Gclose(no);
}

TEST_F(orvid_meshes, round_trip_and_single_type_replication) {
  // Two triangles and a quadrilateral; the shorter rows are filled by the caller's convention (0).
  const std::vector<int> types = {3, 3, 4};
  // Three rows of four ids, row after row. The triangles are 1 2 3 and 2 4 3, each padded with a
  // 0, and the quadrilateral is 4 5 6 3.
  const std::vector<int> ids = {1, 2, 3, 0, 2, 4, 3, 0, 4, 5, 6, 3};
  const std::vector<double> x = {0.0, 1.0, 0.5, 2.0, 2.5, 1.5}, y = {0.0, 0.0, 1.0, 1.0, 2.0, 2.0},
                            z = {-1.0, -1.5, -2.0, -2.5, -3.0, -3.5};
  orvid::ov_set_number_of_elements(mesh, 3, err);
  orvid::ov_write_elem_types(mesh, 3, types, 1, err);
  orvid::ov_write_elem_node_ids(mesh, 3, 4, ids, 1, err);
  orvid::ov_set_number_of_nodes(mesh, 6, err);
  orvid::ov_write_x_node_locations(mesh, 6, x, 1, err);
  orvid::ov_write_y_node_locations(mesh, 6, y, err);
  orvid::ov_write_z_node_locations(mesh, 6, z, err);
  ASSERT_GE(err, 0);

  int ne = 0, nn = 0, maxn = 0;
  // Starts as true so that the expected false must come from the call.
  bool same = true;
  orvid::ov_get_number_of_elements(mesh, ne, err);
  orvid::ov_get_number_of_nodes(mesh, nn, err);
  orvid::ov_get_max_nodes_in_elem(mesh, maxn, err);
  orvid::ov_are_all_elems_same_type(mesh, same, err);
  EXPECT_EQ(ne, 3);
  EXPECT_EQ(nn, 6);
  // The maximum is the width of the stored table, 4, which the triangles' padded rows share.
  EXPECT_EQ(maxn, 4);
  EXPECT_FALSE(same);
  std::vector<int> rt(3), rids(12);
  orvid::ov_read_elem_types(mesh, 3, rt, err);
  EXPECT_EQ(rt, types);
  orvid::ov_read_elem_node_ids(mesh, 3, 4, rids, err);
  EXPECT_EQ(rids, ids);
  std::vector<double> rx(6), ry(6), rz(6);
  orvid::ov_read_x_node_locations(mesh, 6, rx, err);
  orvid::ov_read_y_node_locations(mesh, 6, ry, err);
  orvid::ov_read_z_node_locations(mesh, 6, rz, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(rx, x);
  EXPECT_EQ(ry, y);
  EXPECT_EQ(rz, z);
  int single = 0;
  orvid::ov_read_elem_types_single_value(mesh, single, err);
  EXPECT_EQ(err, ec::ov_err_mesh_dataset) << "one value per element is not a single value";

  hid_t m2 = -1;
  orvid::ov_create_group_for_mesh(f, "Same", m2, err);
  orvid::ov_set_number_of_elements(m2, 4, err);
  // Stores the type once for all four elements, in place of a Types array with one entry per
  // element.
  orvid::ov_set_all_elems_same_type(m2, 3, err);
  ASSERT_GE(err, 0);
  orvid::ov_are_all_elems_same_type(m2, same, err);
  EXPECT_TRUE(same);
  orvid::ov_read_elem_types_single_value(m2, single, err);
  EXPECT_EQ(single, 3);
  // The filler -9 shows that the reader fills all four places from the one stored value.
  std::vector<int> four(4, -9);
  orvid::ov_read_elem_types(m2, 4, four, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(four, (std::vector<int>{3, 3, 3, 3}));
  orvid::ov_set_all_elems_same_type(m2, 5, err);
  EXPECT_LT(err, 0) << "Types is written once";
  orvid::ov_close_group(m2, err);
}

TEST_F(orvid_meshes, readers_check_the_group_type_and_shapes) {
  orvid::ov_set_number_of_nodes(mesh, 3, err);
  const std::vector<double> x = {1.0, 2.0, 3.0};
  orvid::ov_write_x_node_locations(mesh, 3, x, -1, err);
  // The buffer has room for more than is asked, so the refusal comes from 2 differing from
  // NumNodes 3. The -7 filler then proves that it was left untouched.
  std::vector<double> out(4, -7.0);
  orvid::ov_read_x_node_locations(mesh, 2, out, err);
  EXPECT_EQ(err, ec::ov_err_mesh_dataset) << "count other than NumNodes";
  EXPECT_EQ(out, std::vector<double>(4, -7.0)) << "nothing read";
  bool same = false;
  orvid::ov_are_all_elems_same_type(mesh, same, err);
  EXPECT_EQ(err, ec::ov_err_mesh_dataset) << "no Types";
  int maxn = 0;
  orvid::ov_get_max_nodes_in_elem(mesh, maxn, err);
  EXPECT_EQ(err, ec::ov_err_mesh_dataset) << "no Nodeids";

  // A grid with the same members is still not a mesh.
  hid_t grid = -1;
  orvid::ov_create_group_for_grid(f, "Grid", grid, err);
  // Gives the grid the two subgroups a mesh has, so that a reader which looked only for them would
  // be fooled. The ids are closed at once, as only the links are needed.
  for (const char* s : {"Nodes", "Elements"}) H5Gclose(H5Gcreate2(grid, s, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
  int n = 0;
  std::vector<int> iv(4);
  std::vector<double> dv(4);
  // The readers differ in their arguments, so each is wrapped in a lambda that one loop can call.
  // They capture by reference, which lets the loop see the err they set.
  const std::vector<std::pair<const char*, std::function<void()>>> readers = {
      {"elements", [&] { orvid::ov_get_number_of_elements(grid, n, err); }},
      {"nodes", [&] { orvid::ov_get_number_of_nodes(grid, n, err); }},
      {"same type", [&] { orvid::ov_are_all_elems_same_type(grid, same, err); }},
      {"single", [&] { orvid::ov_read_elem_types_single_value(grid, n, err); }},
      {"types", [&] { orvid::ov_read_elem_types(grid, 4, iv, err); }},
      {"max nodes", [&] { orvid::ov_get_max_nodes_in_elem(grid, n, err); }},
      {"node ids", [&] { orvid::ov_read_elem_node_ids(grid, 1, 4, iv, err); }},
      {"x", [&] { orvid::ov_read_x_node_locations(grid, 4, dv, err); }},
      {"y", [&] { orvid::ov_read_y_node_locations(grid, 4, dv, err); }},
      {"z", [&] { orvid::ov_read_z_node_locations(grid, 4, dv, err); }},
  };
  for (const auto& [name, call] : readers) {
    // Cleared before each call, so a code left by the previous reader cannot pass for this one's.
    err = 0;
    call();
    EXPECT_EQ(err, ec::ov_err_not_mesh) << name;
  }
  orvid::ov_close_group(grid, err);
}

TEST_F(orvid_meshes, property_groups_and_reopening) {
  // Plain function pointers suffice here because the create and get forms share one signature. The
  // path serves only to label failures.
  const struct {
    const char* path;
    void (*create)(hid_t, hid_t&, ov_err_t&);
    void (*get)(hid_t, hid_t&, ov_err_t&);
  } groups[] = {{"PROPERTIES", orvid::ov_create_mesh_property_group, orvid::ov_get_mesh_property_group},
                {"Nodes/PROPERTIES", orvid::ov_create_mesh_node_prop_grp, orvid::ov_get_mesh_node_property_group},
                {"Elements/PROPERTIES", orvid::ov_create_mesh_elem_prop_grp, orvid::ov_get_mesh_elem_prop_grp}};
  for (const auto& g : groups) {
    hid_t a = -1, b = -1;
    g.get(mesh, a, err);  // absent: made by the get form too
    ASSERT_GE(err, 0) << g.path;
    EXPECT_EQ(test_string_attr(a, "Grouptype"), "PROPERTIES") << g.path;
    // The marker is written through the first id and looked up through the second. Finding it
    // proves that the create form opened the existing group and did not make a new one.
    const int v = 42;
    orvid::ov_write_property_int(a, "marker", 1, std::span(&v, 1), -1, err);
    g.create(mesh, b, err);
    ASSERT_GE(err, 0) << g.path;
    bool exists = false;
    orvid::ov_does_prop_w_name_exist(b, "marker", exists, err);
    EXPECT_TRUE(exists) << g.path << ": the second call opens the same group";
    orvid::ov_close_group(a, err);
    orvid::ov_close_group(b, err);
  }

  orvid::ov_set_number_of_nodes(mesh, 9, err);
  hid_t again = -1;
  // Creating a mesh at a path that already holds one opens it. The node count of 9 set just above
  // has to survive this.
  orvid::ov_create_group_for_mesh(f, "Mesh", again, err);
  ASSERT_GE(err, 0);
  int nn = 0;
  orvid::ov_get_number_of_nodes(again, nn, err);
  EXPECT_EQ(nn, 9) << "reopened with its subgroups unchanged";
  orvid::ov_close_group(again, err);

  // The 123 is a plausible id left in the output on purpose: the test wants a negative one after
  // the failure, so the library must overwrite it.
  hid_t grid = -1, bad = 123;
  orvid::ov_create_generic_group(f, "Plain", grid, err);
  orvid::ov_close_group(grid, err);
  orvid::ov_create_group_for_mesh(f, "Plain", bad, err);
  EXPECT_EQ(err, ec::ov_err_general) << "a group of another type";
  EXPECT_LT(bad, 0);

  int count = 0, size = 0;
  // The size covers the longest path and its terminator: "Mesh" has 4 characters, giving 5. The
  // property groups inside the mesh and the generic group "Plain" are not counted.
  orvid::ov_grp_pths_sz_for_meshes(f, count, size, err);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(size, 5);
  std::vector<std::string> paths;
  orvid::ov_get_group_paths_for_meshes(f, count, size, paths, err);
  EXPECT_EQ(paths, std::vector<std::string>{"Mesh"});
}
