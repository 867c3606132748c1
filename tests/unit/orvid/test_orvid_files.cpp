// ORVID files and the group tree: creation and opening checks, typed groups along paths, absolute paths
// and the search for groups of one type.
#include <cstring>
#include <fstream>

#include "test_orvid.h"

using namespace orvid_test;
namespace lib = orvid::lib;
using orvid::orviddefs::readonly;
using orvid::orviddefs::readwrite;

using orvid_files = orvid_fixture;

// The file from the first call holds one extra link, "keep", which serves as the marker: it must
// survive a refused creation and be gone after an overwriting one.
TEST_F(orvid_files, create_refuses_an_existing_file_unless_overwriting) {
  hid_t f = test_new_file();
  ov_err_t err = 0;
  hid_t g = -1;
  orvid::ov_create_generic_group(f, "keep", g, err);
  orvid::ov_close_group(g, err);
  orvid::ov_close_file(f, err);

  // A start value no call would return, so the later comparison shows that the failed creation did
  // write to the identifier.
  hid_t f2 = 123;
  orvid::ov_create_file(path("t.h5"), readwrite, f2, err);
  EXPECT_LT(err, 0);
  // A failed creation puts the same negative code in the identifier as in err, so a caller who
  // tests only one of them still sees the failure.
  EXPECT_EQ(f2, err);
  orvid::ov_open_file(path("t.h5"), readonly, f, err);
  ASSERT_GE(err, 0);
  EXPECT_TRUE(test_has_link(f, "keep")) << "the first file is unchanged";
  orvid::ov_close_file(f, err);

  orvid::ov_create_file(path("t.h5"), true, f, err);
  ASSERT_GE(err, 0);
  H5G_info_t info;
  ASSERT_GE(H5Gget_info(f, &info), 0);
  // A file that had been opened rather than truncated would still hold "keep" and count 3 links.
  EXPECT_EQ(info.nlinks, 2u) << "only \"File Type\" and \"File Version\"";
  EXPECT_TRUE(test_has_link(f, "File Type"));
  EXPECT_TRUE(test_has_link(f, "File Version"));
  float v = 0.0f;
  orvid::ov_get_library_version_file(f, v, err);
  EXPECT_GE(err, 0);
  // The comparison needs the float literal: 2.1 as a double differs from 2.1f and would not match.
  EXPECT_EQ(v, 2.1f);
  orvid::ov_close_file(f, err);
  // This query takes no file, so it works after the close; its success code is 1.
  orvid::ov_get_library_version(v, err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(v, 2.1f);
}

TEST_F(orvid_files, open_checks_the_file_type_text_in_full) {
  struct case_t {
    const char* type;  // nullptr: no "File Type" dataset
    // A positive entry only stands for success, where err is the open identifier; a negative entry
    // is the exact code expected.
    ov_err_t expected_sign;
  };
  // A longer text, two other spellings in upper and lower case and an absent dataset get the same
  // code, so neither a prefix match nor a comparison that ignores case would pass.
  const case_t cases[] = {{"Orvid", 1}, {"Orvidx", -4002}, {"orvid", -4002}, {"ORVID", -4002}, {nullptr, -4002}};
  int i = 0;
  for (const auto& c : cases) {
    const std::string name = path("case" + std::to_string(i++) + ".h5");
    // Created through HDF5 directly, because the library's own creation would write a correct
    // "File Type" itself.
    hid_t raw = H5Fcreate(name.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
    ASSERT_GE(raw, 0);
    if (c.type) {
      ASSERT_GE(lib::ovp_write_string_dataset(raw, "File Type", c.type), 0);
    }
    H5Fclose(raw);
    hid_t f = 99;
    ov_err_t err = 0;
    orvid::ov_open_file(name, readonly, f, err);
    if (c.expected_sign > 0) {
      EXPECT_GE(err, 0) << (c.type ? c.type : "none");
      EXPECT_EQ(f, err);
      orvid::ov_close_file(f, err);
    } else {
      EXPECT_EQ(err, c.expected_sign) << (c.type ? c.type : "none");
      // A refused type sets the identifier to -1 rather than to the error code, unlike a refused
      // creation.
      EXPECT_EQ(f, -1);
    }
  }
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is opened below.
  std::ofstream(path("text.h5")) << "not an HDF5 file\n";
  hid_t f = 0;
  ov_err_t err = 0;
  orvid::ov_open_file(path("text.h5"), readonly, f, err);
  EXPECT_EQ(err, ec::ov_err_not_hdf5);
  // A file that does not exist yields the same code as one with foreign content, so callers can't
  // tell the two apart by err.
  orvid::ov_open_file(path("missing.h5"), readonly, f, err);
  EXPECT_EQ(err, ec::ov_err_not_hdf5);
}

TEST_F(orvid_files, file_version_must_be_a_one_element_float) {
  hid_t raw = H5Fcreate(path("v.h5").c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
  float v = -1.0f;
  ov_err_t err = 0;
  orvid::ov_get_library_version_file(raw, v, err);
  EXPECT_EQ(err, ec::ov_err_dataset);
  lib::dset_props p;
  (void)lib::ovp_init_dset_props(p, 1, false, -1);
  (void)lib::ovp_set_dset_dim(p, 0, 1, 1, 1);
  // HDF5 would convert a stored integer to float on reading, so the refusal below shows that the
  // reader looks at the class of the dataset and does not rely on the read failing.
  const int two = 2;
  ASSERT_GE(lib::ovp_write_int_dataset(raw, "File Version", H5T_NATIVE_INT, p, &two), 0);
  orvid::ov_get_library_version_file(raw, v, err);
  EXPECT_EQ(err, ec::ov_err_type_class);
  // Neither failure touches the output; it still has its start value after both.
  EXPECT_EQ(v, -1.0f);
  H5Fclose(raw);
}

TEST_F(orvid_files, generic_group_path_creates_missing_groups_and_types_the_last) {
  hid_t f = test_new_file();
  ov_err_t err = 0;
  hid_t c = -1;
  orvid::ov_create_generic_group(f, "a/b/c", c, err);
  ASSERT_GE(err, 0);
  EXPECT_EQ(c, err);
  hid_t a = H5Gopen2(f, "a", H5P_DEFAULT);
  hid_t b = H5Gopen2(f, "a/b", H5P_DEFAULT);
  // Only the last group of a path receives a type; "a" and "a/b" are made on the way and stay
  // untyped.
  EXPECT_FALSE(test_has_attr(a, "Grouptype"));
  EXPECT_FALSE(test_has_attr(b, "Grouptype"));
  EXPECT_EQ(test_string_attr(c, "Grouptype"), "Generic");
  H5Gclose(a);
  H5Gclose(b);
  orvid::ov_close_group(c, err);

  // The first path reopens the existing Generic group. In the other two an empty part ends the
  // path, so "a/b/c//d" stops at "c" and "d" is not made.
  for (const char* again : {"a/b/c", "a/b/c/", "a/b/c//d"}) {
    hid_t g = -1;
    orvid::ov_create_generic_group(f, again, g, err);
    ASSERT_GE(err, 0) << again;
    int size = 0;
    // The size must be asked for first, since it is the bound handed to the call that fetches the
    // path.
    orvid::ov_get_group_absolute_path_size(g, size, err);
    std::string p;
    orvid::ov_get_group_absolute_path(g, size, p, err);
    EXPECT_EQ(p, "a/b/c") << again;
    orvid::ov_close_group(g, err);
  }
  EXPECT_FALSE(test_has_link(f, "a/b/c/d"));
  orvid::ov_close_file(f, err);
}

TEST_F(orvid_files, group_path_refuses_untyped_and_other_typed_last_groups) {
  hid_t f = test_new_file();
  ov_err_t err = 0;
  // Made directly with HDF5, so it has no "Grouptype" and can't pass for a generic group.
  hid_t g = H5Gcreate2(f, "plain", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  H5Gclose(g);
  hid_t p = lib::ovp_create_group_path(f, "props", "PROPERTIES");
  ASSERT_GE(p, 0);
  H5Gclose(p);
  for (const char* name : {"plain", "props"}) {
    hid_t id = 77;
    orvid::ov_create_generic_group(f, name, id, err);
    EXPECT_LT(err, 0) << name;
    EXPECT_LT(id, 0) << name;
    // A group opened to look at its type has to be closed again when it is refused, or the count
    // would be 2.
    EXPECT_EQ(test_open_objects(), 1) << name;  // only the file
  }
  // The parent itself is never taken for the last group, so the caller's handle stays open.
  hid_t parent = -1;
  orvid::ov_create_generic_group(f, "parent", parent, err);
  // These paths are empty or begin with an empty part. Even "/parent", which plain HDF5 would
  // resolve from the root to an existing generic group, is refused.
  for (const char* bad : {"", "/", "/parent", "//x"}) {
    hid_t id = 77;
    orvid::ov_create_generic_group(parent, bad, id, err);
    EXPECT_LT(err, 0) << '"' << bad << '"';
    EXPECT_GT(H5Iis_valid(parent), 0) << '"' << bad << '"';
  }
  orvid::ov_close_group(parent, err);
  orvid::ov_close_file(f, err);
}

TEST_F(orvid_files, absolute_path_is_bounded_by_the_size_given) {
  hid_t f = test_new_file();
  ov_err_t err = 0;
  hid_t b = -1;
  orvid::ov_create_generic_group(f, "a/b", b, err);
  int size = 0;
  orvid::ov_get_group_absolute_path_size(b, size, err);
  // Three characters of "a/b" plus the terminator make 4; the path is reported without a leading
  // slash.
  EXPECT_EQ(size, 4);
  EXPECT_EQ(err, 4);
  char raw[8];
  // With the size 4, bytes 0 to 3 may be written and byte 4 is the first that must still hold the
  // marker.
  std::memset(raw, '#', sizeof raw);
  EXPECT_EQ(lib::ov_get_group_absolute_path(b, size, raw), 0);
  EXPECT_STREQ(raw, "a/b");
  EXPECT_EQ(raw[4], '#') << "nothing written past the size";
  std::string p = "unchanged";
  // A size of 1 leaves room for the terminator alone and is refused. A size of 3 is accepted and
  // cuts the path to two characters, "a/".
  orvid::ov_get_group_absolute_path(b, 1, p, err);
  EXPECT_EQ(err, -1);
  EXPECT_EQ(p, "unchanged");
  orvid::ov_get_group_absolute_path(b, 3, p, err);
  EXPECT_EQ(p, "a/");
  orvid::ov_close_group(b, err);
  orvid::ov_close_file(f, err);
}

TEST_F(orvid_files, search_descends_through_generic_and_untyped_groups_only) {
  hid_t f = test_new_file();
  ov_err_t err = 0;
  // An ASSERT inside the lambda leaves only the lambda, not the test. The scalar dataset is itself
  // a group, hence the group close.
  auto make = [&](const char* p) {
    hid_t d = -1;
    orvid::ov_create_scalar_dataset(f, p, "m", "Hours", -1, d, err);
    ASSERT_GE(err, 0) << p;
    orvid::ov_close_group(d, err);
  };
  hid_t g = -1;
  orvid::ov_create_generic_group(f, "gen", g, err);
  orvid::ov_close_group(g, err);
  make("gen/s1");
  make("plain/deeper/s2");
  // The type MESH stops the search here, so "mesh/s3" is missing from the count of 2 below.
  hid_t mesh = lib::ovp_create_group_path(f, "mesh", "MESH");
  H5Gclose(mesh);
  make("mesh/s3");
  int count = 0, longest = 0;
  orvid::ov_get_scalar_datasets_info(f, count, longest, err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(count, 2);
  // The longest path has 15 characters, which with the terminator gives 16.
  EXPECT_EQ(longest, static_cast<int>(std::string("plain/deeper/s2").size()) + 1);
  std::vector<std::string> paths;
  orvid::ov_get_scalar_dataset_paths(f, count, longest, paths, err);
  EXPECT_EQ(paths, (std::vector<std::string>{"gen/s1", "plain/deeper/s2"}));

  orvid::ov_get_scalar_dataset_paths(f, 1, longest, paths, err);
  EXPECT_EQ(paths, (std::vector<std::string>{"gen/s1"})) << "fewer slots: the first matches only";
  // Slots of 7 just hold "gen/s1" with its terminator; the second path needs 16, and its slot
  // stays empty instead of receiving a cut path.
  orvid::ov_get_scalar_dataset_paths(f, 2, 7, paths, err);
  EXPECT_EQ(paths, (std::vector<std::string>{"gen/s1", ""})) << "a path longer than its slot is not stored";

  hid_t start = H5Gopen2(f, "plain", H5P_DEFAULT);
  orvid::ov_get_scalar_dataset_paths(start, 1, 20, paths, err);
  EXPECT_EQ(paths, (std::vector<std::string>{"deeper/s2"})) << "relative to the start group";
  H5Gclose(start);
  // The type of the start group is not tested, only that of groups met below it: started inside
  // "mesh", the search finds "s3".
  mesh = H5Gopen2(f, "mesh", H5P_DEFAULT);
  orvid::ov_get_scalar_datasets_info(mesh, count, longest, err);
  EXPECT_EQ(count, 1);
  H5Gclose(mesh);

  hid_t dset = H5Dopen2(f, "File Version", H5P_DEFAULT);
  orvid::ov_get_scalar_datasets_info(dset, count, longest, err);
  EXPECT_LT(err, 0) << "a start that is neither file nor group";
  H5Dclose(dset);
  orvid::ov_close_file(f, err);
}
