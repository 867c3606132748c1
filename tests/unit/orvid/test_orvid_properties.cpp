// Properties: storage layout by size and level, type codes, strings, existence and the reading rules.
#include "test_orvid.h"

using namespace orvid_test;
namespace lib = orvid::lib;

namespace {

// These tests fix how properties are stored in HDF5 and what may be read back from them. A helper
// reads a dataset's layout, chunk and compression with raw HDF5 calls, so the library's choice of
// storage is judged from outside. The fixture gives the tests a new file with one property group,
// and they write through the library and then ask it for counts, type codes and values. Wrong
// counts, wrong type classes and second writes must fail, and the stored data must survive them.
struct layout_t {
  H5D_layout_t layout = H5D_CONTIGUOUS;
  hsize_t chunk = 0;
  int nfilters = 0;
  unsigned level = 0;
};

// Both ids opened here are closed before returning, so the caller gets plain values and owns
// nothing.
layout_t test_layout(hid_t group, const char* name) {
  layout_t l;
  hid_t d = H5Dopen2(group, name, H5P_DEFAULT);
  hid_t dcpl = H5Dget_create_plist(d);
  l.layout = H5Pget_layout(dcpl);
  // HDF5 gives a chunk size only for chunked datasets, so for others the field keeps its 0. Room
  // for one dimension is enough, as properties are one-dimensional.
  if (l.layout == H5D_CHUNKED) H5Pget_chunk(dcpl, 1, &l.chunk);
  l.nfilters = H5Pget_nfilters(dcpl);
  if (l.nfilters > 0) {
    unsigned flags = 0, cd[4] = {0};
    // Goes in as the room in cd and comes back as the number of values the filter has. For deflate
    // the first of them is the level.
    size_t ncd = 4;
    H5Pget_filter2(dcpl, 0, &flags, &ncd, cd, 0, nullptr, nullptr);
    l.level = cd[0];
  }
  H5Pclose(dcpl);
  H5Dclose(d);
  return l;
}

}  // namespace

class orvid_properties : public orvid_fixture {
 protected:
  hid_t f = -1, props = -1;
  ov_err_t err = 0;
  void SetUp() override {
    orvid_fixture::SetUp();
    f = test_new_file();
    orvid::ov_create_property_group(f, props, err);
    ASSERT_GE(err, 0);
  }
  // The property group is closed before the file that holds it, and the base cleanup comes last.
  void TearDown() override {
    orvid::ov_close_group(props, err);
    orvid::ov_close_file(f, err);
    orvid_fixture::TearDown();
  }
};

TEST_F(orvid_properties, numeric_layout_follows_count_and_level) {
  struct case_t {
    const char* name;
    bool dbl;
    int n, level;
    H5D_layout_t layout;
    hsize_t chunk;
    int nfilters;
  };
  // From 50 values on, a positive level gives chunks of n / 100, held between 10 and 1000: 50
  // gives 0 and is raised to 10, 1100 gives 11, 2000 gives 20, and 250000 gives 2500 and is cut to
  // 1000. Below 50 values, or with a level of 0 or less, the data is contiguous and has no filter.
  // Mesh arrays differ here, as level 0 chunks them.
  const case_t cases[] = {
      {"f1", false, 1, -1, H5D_CONTIGUOUS, 0, 0},          {"f49", false, 49, 5, H5D_CONTIGUOUS, 0, 0},
      {"f50", false, 50, 5, H5D_CHUNKED, 10, 1},           {"f1100", false, 1100, 5, H5D_CHUNKED, 11, 1},
      {"f250000", false, 250000, 5, H5D_CHUNKED, 1000, 1}, {"d2000", true, 2000, 1, H5D_CHUNKED, 20, 1},
      {"f100z", false, 100, 0, H5D_CONTIGUOUS, 0, 0},      {"f100n", false, 100, -3, H5D_CONTIGUOUS, 0, 0},
  };
  for (const auto& c : cases) {
    if (c.dbl) {
      std::vector<double> v(static_cast<size_t>(c.n), 1.25);
      orvid::ov_write_property_double(props, c.name, c.n, v, c.level, err);
    } else {
      std::vector<float> v(static_cast<size_t>(c.n), 1.25f);
      orvid::ov_write_property_float(props, c.name, c.n, v, c.level, err);
    }
    ASSERT_GE(err, 0) << c.name;
    const layout_t l = test_layout(props, c.name);
    EXPECT_EQ(l.layout, c.layout) << c.name;
    EXPECT_EQ(l.chunk, c.chunk) << c.name;
    EXPECT_EQ(l.nfilters, c.nfilters) << c.name;
    // Without a filter there is no level to compare; the helper would report 0 while the case may
    // hold 5 or -3.
    if (c.nfilters) {
      EXPECT_EQ(l.level, static_cast<unsigned>(c.level)) << c.name;
    }
    int n = 0;
    orvid::ov_get_property_number(props, c.name, n, err);
    EXPECT_EQ(n, c.n) << c.name;
  }
}

TEST_F(orvid_properties, null_value_property_reads_back) {
  const float nv = -999.0f;
  orvid::ov_write_property_float(props, "nullvalue", 1, std::span(&nv, 1), -1, err);
  ASSERT_GE(err, 0);
  int n = 0, type = 0;
  orvid::ov_get_property_number(props, "nullvalue", n, err);
  // The queries report success as exactly 1, a stricter check than the err >= 0 used after reads
  // and writes.
  EXPECT_EQ(err, 1);
  EXPECT_EQ(n, 1);
  orvid::ov_get_property_type(props, "nullvalue", type, err);
  EXPECT_EQ(type, 2);
  float back = 0.0f;
  orvid::ov_read_property_float(props, "nullvalue", 1, std::span(&back, 1), err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(back, -999.0f);
  bool exists = false;
  orvid::ov_does_prop_w_name_exist(props, "nullvalue", exists, err);
  EXPECT_EQ(err, 1);
  EXPECT_TRUE(exists);
  hid_t g = H5Gcreate2(props, "agroup", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  H5Gclose(g);
  // Set to true first, so the false must come from the call and not from the earlier state.
  exists = true;
  orvid::ov_does_prop_w_name_exist(props, "agroup", exists, err);
  EXPECT_FALSE(exists) << "a group is not a property";
}

TEST_F(orvid_properties, type_codes_of_stored_datasets) {
  const int i3[3] = {1, -2, 3};
  // The last value, 4000000000, lies above the largest 32-bit signed integer, 2147483647, so it
  // fits only an unsigned type.
  const unsigned u3[3] = {1u, 2u, 4000000000u};
  const double d3[3] = {0.5, 1.5, 2.5};
  orvid::ov_write_property_int(props, "int", 3, i3, -1, err);
  orvid::ov_write_property_uint(props, "uint", 3, u3, -1, err);
  orvid::ov_write_property_double(props, "dbl", 3, d3, -1, err);
  orvid::ov_write_property_string(props, "str", "text", err);
  const hsize_t three = 3;
  hid_t sp = H5Screate_simple(1, &three, nullptr);
  // The dataset is made with HDF5 directly, to have a bitfield whose type is none of those written
  // above. It still gets a code of its own, 11.
  hid_t bits = H5Dcreate2(props, "bits", H5T_NATIVE_B32, sp, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  ASSERT_GE(bits, 0);
  H5Dclose(bits);
  H5Sclose(sp);
  const std::pair<const char*, int> cases[] = {{"int", 1}, {"uint", 5}, {"dbl", 3}, {"str", 4}, {"bits", 11}};
  for (const auto& [name, code] : cases) {
    int t = 0;
    orvid::ov_get_property_type(props, name, t, err);
    EXPECT_EQ(err, 1) << name;
    EXPECT_EQ(t, code) << name;
  }
  // Conversions within a class are HDF5's: unsigned into signed, double into float.
  int ib[3] = {0, 0, 0};
  orvid::ov_read_property_int(props, "int", 3, ib, err);
  EXPECT_EQ(ib[1], -2);
  float fb[3] = {0, 0, 0};
  orvid::ov_read_property_float(props, "dbl", 3, fb, err);
  // 2.5 is exact in both float and double, so the narrowing loses nothing and plain equality
  // holds.
  EXPECT_EQ(fb[2], 2.5f);
  double db[3] = {0, 0, 0};
  orvid::ov_read_property_double(props, "dbl", 3, db, err);
  EXPECT_EQ(db[0], 0.5);
}

TEST_F(orvid_properties, string_property_size_includes_its_nul) {
  // The three trailing blanks are dropped on writing: "abc" and its terminator make the size 4.
  orvid::ov_write_property_string(props, "name", "abc   ", err);
  ASSERT_GE(err, 0);
  int count = 0, size = 0;
  orvid::ov_get_property_string_length(props, "name", count, size, err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(size, 4);
  const layout_t l = test_layout(props, "name");
  // Strings are chunked and compressed at level 9 even for one short value, and their writer takes
  // no level.
  EXPECT_EQ(l.layout, H5D_CHUNKED);
  EXPECT_EQ(l.level, 9u);
  std::vector<std::string> v{"untouched"};
  // A size of 3 leaves no room for the terminator, so the read is refused and the caller's vector
  // keeps its old content. A size above the stored 4, such as 80 below, is accepted.
  orvid::ov_read_property_string(props, "name", 1, 3, v, err);
  EXPECT_EQ(err, ec::ov_err_dataset);
  EXPECT_EQ(v, std::vector<std::string>{"untouched"});
  orvid::ov_read_property_string(props, "name", 1, 4, v, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(v, std::vector<std::string>{"abc"});
  orvid::ov_read_property_string(props, "name", 1, 80, v, err);
  EXPECT_EQ(v, std::vector<std::string>{"abc"});
  char raw[8];
  // Filled with a visible character, so the comparison succeeds only if the call wrote the
  // terminator itself. This form returns its status in place of setting an argument.
  std::fill(raw, raw + 8, '#');
  EXPECT_GE(lib::ov_read_property_string(props, "name", 1, 8, raw), 0);
  EXPECT_STREQ(raw, "abc");
}

TEST_F(orvid_properties, reading_refuses_mismatches_and_writing_never_replaces) {
  const int i2[2] = {7, 8};
  orvid::ov_write_property_int(props, "ints", 2, i2, -1, err);
  ASSERT_GE(err, 0);
  orvid::ov_write_property_string(props, "s", "x", err);
  int ib[3] = {0, 0, 0};
  orvid::ov_read_property_int(props, "ints", 3, ib, err);
  EXPECT_EQ(err, ec::ov_err_dataset) << "count differs from the stored extent";
  float fb[2] = {0, 0};
  // The count is right, so the refusal is about the class: integers are not converted to floating
  // point, although double to float is allowed.
  orvid::ov_read_property_float(props, "ints", 2, fb, err);
  EXPECT_EQ(err, ec::ov_err_type_class);
  orvid::ov_read_property_int(props, "s", 1, ib, err);
  EXPECT_EQ(err, ec::ov_err_type_class);
  std::vector<std::string> sv;
  orvid::ov_read_property_string(props, "ints", 2, 10, sv, err);
  EXPECT_EQ(err, ec::ov_err_type_class);
  int n = 0, size = 0;
  orvid::ov_get_property_string_length(props, "ints", n, size, err);
  EXPECT_EQ(err, ec::ov_err_type_class);
  orvid::ov_read_property_int(props, "missing", 2, ib, err);
  EXPECT_LT(err, 0);
  const int other[2] = {1, 1};
  // A property is written once. The second write fails, and the read after it must still give 7
  // and 8, not the new ones.
  orvid::ov_write_property_int(props, "ints", 2, other, -1, err);
  EXPECT_LT(err, 0);
  orvid::ov_read_property_int(props, "ints", 2, ib, err);
  EXPECT_EQ(ib[0], 7);
  EXPECT_EQ(ib[1], 8);
}

TEST_F(orvid_properties, property_group_is_created_once) {
  hid_t again = -1, opened = -1;
  orvid::ov_create_property_group(f, again, err);
  ASSERT_GE(err, 0);
  EXPECT_EQ(test_string_attr(again, "Grouptype"), "PROPERTIES");
  orvid::ov_open_property_group(f, opened, err);
  ASSERT_GE(err, 0);
  // Two ids for one group may differ, so the groups are compared by their address in the file,
  // which is the same only for the same object.
  H5O_info_t a, b;
  H5Oget_info2(again, &a, H5O_INFO_BASIC);
  H5Oget_info2(opened, &b, H5O_INFO_BASIC);
  EXPECT_EQ(a.addr, b.addr);
  orvid::ov_close_group(again, err);
  orvid::ov_close_group(opened, err);
  hid_t none = -1;
  hid_t g = -1;
  orvid::ov_create_generic_group(f, "empty", g, err);
  // Opening does not create: a group without a property group gives an error, whereas the create
  // form used above would have made one.
  orvid::ov_open_property_group(g, none, err);
  EXPECT_LT(err, 0);
  orvid::ov_close_group(g, err);
}
