// Cross-sections: the group tree, every list of the table written and read back through its binding
// procedures, string sizes, absent lists, lists of another class and the write order.
#include "test_orvid.h"

using namespace orvid_test;
namespace lib = orvid::lib;

// SetUp leaves each test with an open file f and a section group xs that has its fixed child
// groups but no numbered ones. Tests that use numbered groups create them first.
class orvid_xsections : public orvid_fixture {
 protected:
  hid_t f = -1, xs = -1;
  ov_err_t err = 0;
  void SetUp() override {
    orvid_fixture::SetUp();
    f = test_new_file();
    orvid::ov_create_group_for_xsec(f, "River/Sections", xs, err);
    ASSERT_GE(err, 0);
    // On success the creating call returns the new group's handle in err as well, so any
    // non-negative value means success, not just 0 or 1.
    ASSERT_EQ(err, xs);
  }
  void TearDown() override {
    // The group is closed before the file that holds it.
    orvid::ov_close_group(xs, err);
    orvid::ov_close_file(f, err);
    orvid_fixture::TearDown();
  }
  // The path is taken relative to xs. A group that cannot be opened gives "<absent>", so one
  // comparison checks both presence and type.
  std::string type_of(const std::string& path) {
    hid_t g = H5Gopen2(xs, path.c_str(), H5P_DEFAULT);
    if (g < 0) return "<absent>";
    std::string t = test_string_attr(g, "Grouptype");
    H5Gclose(g);
    return t;
  }
};

TEST_F(orvid_xsections, group_tree_and_searches) {
  // The section group carries the type of a mesh, which decides the outcome of the two searches at
  // the end of this test.
  EXPECT_EQ(test_string_attr(xs, "Grouptype"), "MESH");
  const std::pair<const char*, const char*> fixed[] = {{"CrossSectionGeometry", "GeomGroup"},
                                                       {"LineProperties", "LineGroup"},
                                                       {"PointProperties", "PointGroup"},
                                                       {"Profiles", "ProfilesGroup"},
                                                       {"XSECS", "XSECSGroup"}};
  for (const auto& [name, type] : fixed) EXPECT_EQ(type_of(name), type) << name;
  orvid::ov_set_num_of_xsects(xs, 3, 5, err);
  ASSERT_GE(err, 0);
  // The numbered groups count from 0: three sections make 0, 1 and 2 under each of the three
  // parents, and number 3 must not exist.
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(type_of("CrossSectionGeometry/CrossSectionGeometry" + n), "GeomGroup") << i;
    EXPECT_EQ(type_of("LineProperties/LineProperties" + n), "LineGroup") << i;
    EXPECT_EQ(type_of("PointProperties/PointProperties" + n), "PointGroup") << i;
  }
  EXPECT_EQ(type_of("CrossSectionGeometry/CrossSectionGeometry3"), "<absent>");
  // Again with 3: "XSECS" is not written twice, the groups are reopened, and the call succeeds.
  orvid::ov_set_num_of_xsects(xs, 3, 5, err);
  EXPECT_GE(err, 0);
  int n = 0;
  orvid::ov_get_num_of_xsects(xs, n, err);
  EXPECT_EQ(n, 3);
  // Another number would leave "XSECS" unlike the groups: refused, and no group made.
  orvid::ov_set_num_of_xsects(xs, 5, 5, err);
  EXPECT_EQ(err, ec::ov_err_general);
  EXPECT_EQ(type_of("CrossSectionGeometry/CrossSectionGeometry3"), "<absent>");

  orvid::ov_set_xsect_line_enum_group(xs, 2, 5, err);
  ASSERT_GE(err, 0);
  // Two enumeration groups are numbered 0 and 1, so the last one is "Material Enums1".
  EXPECT_EQ(type_of("LineProperties/Material Enums1"), "LineGroup");
  orvid::ov_get_xsect_line_enum_group(xs, n, err);
  EXPECT_EQ(n, 2);
  orvid::ov_set_xsect_line_enum(xs, 0, 4, err);
  ASSERT_GE(err, 0);
  orvid::ov_get_xsect_line_enum(xs, 0, n, err);
  EXPECT_EQ(n, 4);
  hid_t e = H5Gopen2(xs, "LineProperties/Material Enums0", H5P_DEFAULT);
  // The count is stored contiguous, a layout that HDF5 cannot combine with compression filters.
  EXPECT_EQ(test_storage(e, "Number of Enums").layout, H5D_CONTIGUOUS);
  H5Gclose(e);

  // Typed as a mesh: found by the mesh search and not by the cross-section search.
  int count = -1, size = 0;
  // The count starts at -1, so the 0 expected below must have been written by the search.
  orvid::ov_grp_pths_sz_for_xsecs(f, count, size, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(count, 0);
  orvid::ov_grp_pths_sz_for_meshes(f, count, size, err);
  EXPECT_EQ(count, 1);
  std::vector<std::string> paths;
  orvid::ov_get_group_paths_for_meshes(f, count, size, paths, err);
  EXPECT_EQ(paths, std::vector<std::string>{"River/Sections"});
}

// Every list of the table through its binding procedures: the values come back as written, a second
// write of the same list fails, and a list absent from a fresh group leaves the outputs as they were.
TEST_F(orvid_xsections, every_list_round_trips_through_its_bindings) {
  // The section and enumeration groups have to exist before the lists, since the per-section lists
  // are written into them.
  orvid::ov_set_num_of_xsects(xs, 2, 5, err);
  orvid::ov_set_xsect_line_enum_group(xs, 2, 5, err);
  ASSERT_GE(err, 0);
  // This second tree gets the same groups but no lists, so a getter called on it meets an absent
  // list and not an absent group.
  hid_t fresh = -1;
  orvid::ov_create_group_for_xsec(f, "Fresh", fresh, err);
  orvid::ov_set_num_of_xsects(fresh, 2, 5, err);
  orvid::ov_set_xsect_line_enum_group(fresh, 2, 5, err);
  const std::vector<int> ints = {4, -1, 7, 9};
  const std::vector<double> dbls = {0.5, -2.25, 1e6};
  // The third text has 14 characters, more than the 10 the text macros allow, so it shows the cut.
  const std::vector<std::string> texts = {"Upstream", "Mid", "Mouth of river"};
  // Each macro adds one, and the total is compared at the end, so a row added to or lost from the
  // table is noticed.
  int lists = 0;

// Lists for the whole group. The getter sizes the vector itself and returns the count. For the
// absent list, c and v are preset to -5 and 8, values no read would give, and must survive a call
// that still reports success.
#define TEST_XS_INT(n)                                                              \
  {                                                                                 \
    orvid::ov_set_##n(xs, 4, ints, 5, err);                                         \
    EXPECT_GE(err, 0) << #n;                                                        \
    int c = 0;                                                                      \
    std::vector<int> v;                                                             \
    orvid::ov_get_##n(xs, c, v, err);                                               \
    EXPECT_GE(err, 0) << #n;                                                        \
    EXPECT_EQ(c, 4) << #n;                                                          \
    EXPECT_EQ(v, ints) << #n;                                                       \
    orvid::ov_set_##n(xs, 4, ints, 5, err);                                         \
    EXPECT_LT(err, 0) << #n << " written twice";                                    \
    c = -5;                                                                         \
    v = {8};                                                                        \
    orvid::ov_get_##n(fresh, c, v, err);                                            \
    EXPECT_GE(err, 0) << #n;                                                        \
    EXPECT_EQ(c, -5) << #n;                                                         \
    EXPECT_EQ(v, std::vector<int>{8}) << #n;                                        \
    ++lists;                                                                        \
  }
// The three numbers are exact in binary, so comparing the vectors for equality is sound.
#define TEST_XS_DBL(n)                                                              \
  {                                                                                 \
    orvid::ov_set_##n(xs, 3, dbls, 5, err);                                         \
    EXPECT_GE(err, 0) << #n;                                                        \
    int c = 0;                                                                      \
    std::vector<double> v;                                                          \
    orvid::ov_get_##n(xs, c, v, err);                                               \
    EXPECT_EQ(c, 3) << #n;                                                          \
    EXPECT_EQ(v, dbls) << #n;                                                       \
    ++lists;                                                                        \
  }
// The length call must come first, because its result is passed on to the reader. With a limit of
// 10 characters the stored size is 11, the extra byte being the NUL, and "Mouth of river" comes
// back as "Mouth of r".
#define TEST_XS_TEXT(n)                                                             \
  {                                                                                 \
    orvid::ov_set_##n(xs, 3, texts, 10, err);                                       \
    EXPECT_GE(err, 0) << #n;                                                        \
    int c = 0, len = 0;                                                             \
    orvid::ov_get_##n##_len(xs, c, len, err);                                       \
    EXPECT_EQ(c, 3) << #n;                                                          \
    EXPECT_EQ(len, 11) << #n;                                                       \
    std::vector<std::string> v;                                                     \
    orvid::ov_get_##n(xs, c, v, len, err);                                          \
    EXPECT_GE(err, 0) << #n;                                                        \
    EXPECT_EQ(v, (std::vector<std::string>{"Upstream", "Mid", "Mouth of r"})) << #n; \
    ++lists;                                                                        \
  }
// The second argument is the section, counted from 0. Section 1 is written and read; section 0 has
// its group but no list, so v keeps what section 1 gave. Section 5 of 2 has no group and the write
// fails.
#define TEST_XS_SEC_INT(n)                                                          \
  {                                                                                 \
    orvid::ov_set_##n(xs, 1, 4, ints, 5, err);                                      \
    EXPECT_GE(err, 0) << #n;                                                        \
    int c = 0;                                                                      \
    std::vector<int> v;                                                             \
    orvid::ov_get_##n(xs, 1, c, v, err);                                            \
    EXPECT_EQ(v, ints) << #n;                                                       \
    orvid::ov_get_##n(xs, 0, c, v, err);                                            \
    EXPECT_GE(err, 0) << #n << " section 0 has none";                               \
    EXPECT_EQ(v, ints) << #n;                                                       \
    orvid::ov_set_##n(xs, 5, 4, ints, 5, err);                                      \
    EXPECT_LT(err, 0) << #n << " section 5 of 2";                                   \
    ++lists;                                                                        \
  }
// Section 2 is the first number out of range when there are two sections, 0 and 1, so this checks
// the exact border.
#define TEST_XS_SEC_DBL(n)                                                          \
  {                                                                                 \
    orvid::ov_set_##n(xs, 1, 3, dbls, 5, err);                                      \
    EXPECT_GE(err, 0) << #n;                                                        \
    int c = 0;                                                                      \
    std::vector<double> v;                                                          \
    orvid::ov_get_##n(xs, 1, c, v, err);                                            \
    EXPECT_EQ(c, 3) << #n;                                                          \
    EXPECT_EQ(v, dbls) << #n;                                                       \
    orvid::ov_set_##n(xs, 2, 3, dbls, 5, err);                                      \
    EXPECT_LT(err, 0) << #n << " section 2 of 2";                                   \
    ++lists;                                                                        \
  }
// Both the length call and the reader take the section, and each has to name the section that was
// written.
#define TEST_XS_SEC_TEXT(n)                                                         \
  {                                                                                 \
    orvid::ov_set_##n(xs, 1, 3, texts, 10, err);                                    \
    EXPECT_GE(err, 0) << #n;                                                        \
    int c = 0, len = 0;                                                             \
    orvid::ov_get_##n##_len(xs, 1, c, len, err);                                    \
    EXPECT_EQ(len, 11) << #n;                                                       \
    std::vector<std::string> v;                                                     \
    orvid::ov_get_##n(xs, 1, c, v, len, err);                                       \
    EXPECT_EQ(v, (std::vector<std::string>{"Upstream", "Mid", "Mouth of r"})) << #n; \
    ++lists;                                                                        \
  }
// Each row of the table passes through here: the kind in its last column is pasted onto the macro
// name, so a row of kind INT runs TEST_XS_INT with its name. The group, child and dataset columns
// are not used.
#define TEST_XS(name, group, child, dataset, kind) TEST_XS_##kind(name)
  // Expanding the table writes out one test block per row. A kind without a matching TEST_XS_
  // macro would not compile.
  OV_XSECT_LISTS(TEST_XS)
#undef TEST_XS
  EXPECT_EQ(lists, 35);
  orvid::ov_close_group(fresh, err);
}

TEST_F(orvid_xsections, a_name_is_stored_with_its_nul) {
  const std::vector<std::string> name = {"Weir A   "};  // trailing blanks do not count
  // The text has nine characters, three of them trailing blanks, so "Weir A" with its six fits the
  // limit of 6 exactly.
  orvid::ov_set_cs_name(xs, 1, name, 6, err);
  ASSERT_GE(err, 0);
  hid_t g = H5Gopen2(xs, "XSECS", H5P_DEFAULT);
  hid_t d = H5Dopen2(g, "CS Name", H5P_DEFAULT);
  hid_t t = H5Dget_type(d);
  // Six characters and the NUL make a string type of 7 bytes.
  EXPECT_EQ(H5Tget_size(t), 7u);
  // The setter takes no compression level, yet the names are stored with deflate 9.
  EXPECT_EQ(test_storage(g, "CS Name").deflate, 9);
  H5Tclose(t);
  H5Dclose(d);
  H5Gclose(g);
  int count = 0, length = 0;
  orvid::ov_get_cs_name_len(xs, count, length, err);
  EXPECT_EQ(count, 1);
  // The length call reports the stored size with the NUL, which is the room a caller's buffer
  // needs for each name.
  EXPECT_EQ(length, 7);
  // One byte more than needed, filled with 'x', so that a write past the seventh byte would show.
  char raw[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
  EXPECT_GE(lib::ov_get_cs_name(xs, &count, raw, &length, 8), 0);
  // The explicit length 7 keeps the NUL in both strings. Built from the bare literal, the expected
  // string would end at six characters.
  EXPECT_EQ(std::string(raw, 7), std::string("Weir A\0", 7));
  EXPECT_EQ(raw[7], 'x') << "nothing past the stored bytes";
  // A buffer of 6 cannot take 7 bytes, and the call refuses instead of cutting the name.
  EXPECT_EQ(lib::ov_get_cs_name(xs, &count, raw, &length, 6), ec::ov_err_extent) << "no room";
}

TEST_F(orvid_xsections, getters_refuse_another_class_and_absent_lists_change_nothing) {
  // The 17 is carried through the whole first half of the test: one absent list and three refusals
  // must leave it unchanged.
  int count = 17;
  std::vector<double> station = {3.0};
  orvid::ov_get_station(xs, count, station, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(count, 17);
  EXPECT_EQ(station, std::vector<double>{3.0});

  // Lists of another class than the getter expects are refused, and nothing is read.
  hid_t g = H5Gopen2(xs, "XSECS", H5P_DEFAULT);
  const std::vector<int> as_int = {1, 2};
  // The typed setters cannot produce a wrong class, so the datasets are written directly: integers
  // where doubles are expected, doubles in place of integers, and a double where text belongs.
  ASSERT_GE(lib::ov_write_property_int(g, "Station", 2, as_int.data(), -1), 0);
  const std::vector<double> as_dbl = {1.5};
  ASSERT_GE(lib::ov_write_property_double(g, "CS ID", 1, as_dbl.data(), -1), 0);
  ASSERT_GE(lib::ov_write_property_double(g, "Note", 1, as_dbl.data(), -1), 0);
  H5Gclose(g);
  // The same call succeeded above while the list was absent. Now that it exists with the wrong
  // class, the result is an error, but the outputs are again left alone.
  orvid::ov_get_station(xs, count, station, err);
  EXPECT_EQ(err, ec::ov_err_type_class);
  EXPECT_EQ(station, std::vector<double>{3.0});
  std::vector<int> ids = {6};
  orvid::ov_get_cs_id(xs, count, ids, err);
  EXPECT_EQ(err, ec::ov_err_type_class);
  EXPECT_EQ(ids, std::vector<int>{6});
  int length = 0;
  // For text the class is checked as early as the length call, before a caller could size a buffer
  // from it.
  orvid::ov_get_note_len(xs, count, length, err);
  EXPECT_EQ(err, ec::ov_err_type_class);
  EXPECT_EQ(count, 17);

  // The point exclusivity list is read like its siblings.
  const std::vector<int> excl = {1, 0, 1};
  orvid::ov_set_xsect_point_exclusive(xs, 3, excl, -1, err);
  std::vector<int> back;
  orvid::ov_get_xsect_point_exclusive(xs, count, back, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(back, excl);

  // Per-section and enumeration lists need their groups first.
  const std::vector<double> x = {1.0};
  // The fixture makes only the parent groups, so the numbered group of section 0 does not exist
  // until ov_set_num_of_xsects has run.
  orvid::ov_set_xsect_geom_x(xs, 0, 1, x, -1, err);
  EXPECT_LT(err, 0) << "before the number of sections";
  // In the same way "Material Enums0" appears only with ov_set_xsect_line_enum_group, so setting
  // its count first fails.
  orvid::ov_set_xsect_line_enum(xs, 0, 4, err);
  EXPECT_LT(err, 0) << "before the enumeration groups";
}
