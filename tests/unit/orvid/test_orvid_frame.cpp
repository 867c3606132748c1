// The library frame: message stack and HDF5 error walk, silenced probes, attribute rules, open
// identifiers, the dataset-creation record and the binding's text conventions.
#include <regex>

#include "test_orvid.h"

using namespace orvid_test;
namespace lib = orvid::lib;

using orvid_frame = orvid_fixture;

TEST_F(orvid_frame, message_stack_keeps_256_entries_of_at_most_255_characters) {
  lib::ovp_clear_error_stack();
  const std::string longtext(300, 'x');
  // Both limits are passed on purpose: 300 pushes of 300 characters. Surplus entries are dropped
  // and long texts cut to 255, without an error.
  for (int i = 0; i < 300; ++i) lib::ovp_push_error_message(longtext.c_str());
  EXPECT_EQ(lib::ovp_error_count(), 256);
  EXPECT_EQ(std::string(lib::ovp_error_message(0)).size(), 255u);
  lib::ovp_clear_error_stack();
  EXPECT_EQ(lib::ovp_error_count(), 0);
}

TEST_F(orvid_frame, hdf5_failure_leaves_three_lines_per_record_with_its_texts_as_arguments) {
  // A file name holding conversion specifications: HDF5 quotes it in its error description.
  const std::string name = path("odd%s%n%d.h5");
  hid_t f = -1;
  ov_err_t err = 0;
  orvid::ov_create_file(name, false, f, err);
  ASSERT_GE(err, 0);
  orvid::ov_close_file(f, err);
  // The file was closed just above, so the refusal comes from its existence and not from an open
  // handle.
  orvid::ov_create_file(name, false, f, err);  // exists: refused, records pushed
  EXPECT_LT(err, 0);
  EXPECT_LT(f, 0);
  const int n = lib::ovp_error_count();
  ASSERT_GE(n, 3);
  // Each HDF5 record gives a header, a major and a minor line, in that order, which is why the
  // loop below steps by 3.
  EXPECT_EQ(n % 3, 0);
  // A record longer than 255 characters is cut, its line end included.
  const std::regex first(R"(^  #[0-9]{3}: .* line [0-9]+ in .*\(\): [\s\S]*$)");
  // A dot does not match a line end here, so major and minor must each be exactly one line with
  // its end intact.
  const std::regex major(R"(^    major\([0-9]+\): .*\n$)");
  const std::regex minor(R"(^    minor\([0-9]+\): .*\n$)");
  bool quoted = false;
  for (int i = 0; i < n; i += 3) {
    EXPECT_TRUE(std::regex_match(std::string(lib::ovp_error_message(i)), first)) << lib::ovp_error_message(i);
    EXPECT_TRUE(std::regex_match(std::string(lib::ovp_error_message(i + 1)), major)) << lib::ovp_error_message(i + 1);
    EXPECT_TRUE(std::regex_match(std::string(lib::ovp_error_message(i + 2)), minor)) << lib::ovp_error_message(i + 2);
    // The name must arrive as an argument, not as a format: read as a format, its %s and %n would
    // take arguments that were not passed.
    if (std::string(lib::ovp_error_message(i)).find("odd%s%n%d") != std::string::npos) quoted = true;
  }
  EXPECT_TRUE(quoted) << "the file name should appear verbatim in a record";
  EXPECT_EQ(std::string(lib::ovp_error_message(0)).substr(0, 7), "  #000:");
}

TEST_F(orvid_frame, probes_and_file_opening_clear_or_leave_the_stack) {
  hid_t f = test_new_file();
  EXPECT_EQ(lib::ovp_error_count(), 0);
  // Starts as true so that the false below is known to come from the probe.
  bool exists = true;
  // The return value tells whether the question could be answered, so an absent attribute still
  // gives 1.
  EXPECT_EQ(lib::ovp_attribute_exists(f, "nothing", &exists), 1);
  EXPECT_FALSE(exists);
  EXPECT_EQ(lib::ovp_error_count(), 0) << "a silenced probe adds nothing";
  hid_t g = -1;
  ov_err_t err = 0;
  // This failure fills the stack, which gives the later opening something to clear.
  orvid::ov_open_group(f, "missing", g, err);  // not silenced
  EXPECT_LT(err, 0);
  EXPECT_EQ(g, err);
  EXPECT_GT(lib::ovp_error_count(), 0);
  orvid::ov_close_file(f, err);
  orvid::ov_open_file(path("t.h5"), orvid::orviddefs::readonly, f, err);
  EXPECT_EQ(lib::ovp_error_count(), 0) << "opening a file clears the stack";
  orvid::ov_close_file(f, err);
}

TEST_F(orvid_frame, attribute_writers_and_readers_follow_their_rules) {
  hid_t f = test_new_file();
  const int one = 1, two = 2;
  EXPECT_GE(lib::ovp_write_int_attribute(f, "i", 1, &one), 0);
  // Integer attributes may be written again and the new value wins; the float attribute below
  // refuses a second write and keeps 1.5.
  EXPECT_GE(lib::ovp_write_int_attribute(f, "i", 1, &two), 0);  // replaced
  EXPECT_EQ(test_int_attr(f, "i"), 2);
  const float a = 1.5f, b = 2.5f;
  EXPECT_GE(lib::ovp_write_float_attribute(f, "x", 1, &a), 0);
  EXPECT_LT(lib::ovp_write_float_attribute(f, "x", 1, &b), 0);  // created once only
  float x = 0.0f;
  EXPECT_GE(lib::ovp_read_float_attribute(f, "x", 1, &x), 0);
  EXPECT_EQ(x, 1.5f);
  // HDF5 could convert between integer and float, but the readers refuse the other class in both
  // directions.
  EXPECT_EQ(lib::ovp_read_float_attribute(f, "i", 1, &x), ec::ov_err_type_class);
  int i = 0;
  EXPECT_EQ(lib::ovp_read_int_attribute(f, "x", 1, &i), ec::ov_err_type_class);
  int pair[2] = {0, 0};
  // The count asked for must agree with the stored extent: "i" has one element, so two are
  // refused.
  EXPECT_EQ(lib::ovp_read_int_attribute(f, "i", 2, pair), ec::ov_err_extent);
  EXPECT_EQ(lib::ovp_read_float_attribute(f, "absent", 1, &x), ec::ov_err_general);
  const int three[3] = {1, 2, 3};
  // Replacing does not resize: "i" keeps its single element and three values are refused.
  EXPECT_EQ(lib::ovp_write_int_attribute(f, "i", 3, three), ec::ov_err_extent) << "never reads past the values";
  ov_err_t err = 0;
  orvid::ov_close_file(f, err);
}

TEST_F(orvid_frame, open_identifiers_are_counted_and_closed) {
  hid_t f = test_new_file();
  ov_err_t err = 0;
  hid_t g1 = -1, g2 = -1;
  orvid::ov_create_generic_group(f, "a", g1, err);
  orvid::ov_create_generic_group(f, "b", g2, err);
  int count = -7;
  orvid::ov_get_num_open_identifiers(f, count, err);
  // The file itself is counted along with the groups "a" and "b".
  EXPECT_EQ(count, 3);
  EXPECT_EQ(err, 3);
  std::vector<lib::open_identifier_info> info;
  // Room for two entries is refused while three identifiers are open, so ask for the count first.
  EXPECT_EQ(lib::ov_get_open_identifiers_info(f, 2, info), ec::ov_err_open_count);
  EXPECT_EQ(lib::ov_get_open_identifiers_info(f, 3, info), 1);
  ASSERT_EQ(info.size(), 3u);
  // This closes the file as well as both groups, so f, g1 and g2 are stale afterwards and the test
  // does not close them again.
  orvid::ovi_close_open_identifiers(f, err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(test_open_objects(), 0);
  orvid::ovi_close_open_identifiers(f, err);
  EXPECT_EQ(err, ec::ov_err_open_count);
  orvid::ov_get_num_open_identifiers(f, count, err);
  EXPECT_LT(err, 0);
  // On failure the count carries the error code, so it must not be used as a number before err is
  // tested.
  EXPECT_EQ(count, err);
}

TEST_F(orvid_frame, creation_record_adds_deflate_for_every_level_but_minus_one) {
  hid_t f = test_new_file();
  // Level 0 still installs the deflate filter, at its level without compression; only -1 leaves
  // the filter out.
  for (int level : {0, 6, -1}) {
    lib::dset_props p;
    ASSERT_EQ(lib::ovp_init_dset_props(p, 2, true, level), 1);
    // Dimensions are numbered from 0, so a record of rank 2 accepts 0 and 1 and refuses 2.
    EXPECT_EQ(lib::ovp_set_dset_dim(p, 2, 1, 1, 1), ec::ov_err_extent);
    // An unlimited maximum needs chunked layout in HDF5, as does the deflate filter.
    ASSERT_EQ(lib::ovp_set_dset_dim(p, 0, 1, H5S_UNLIMITED, 1), 1);
    ASSERT_EQ(lib::ovp_set_dset_dim(p, 1, 4, 4, 4), 1);
    hid_t dcpl = lib::ovp_make_creation_props(p);
    ASSERT_GE(dcpl, 0);
    if (level == -1) {
      EXPECT_EQ(H5Pget_nfilters(dcpl), 0);
    } else {
      ASSERT_EQ(H5Pget_nfilters(dcpl), 1);
      unsigned flags = 0, cd[4] = {0};
      // HDF5 reads this as the capacity of cd and writes back the number of values; for deflate
      // the single value is the level.
      size_t ncd = 4;
      EXPECT_EQ(H5Pget_filter2(dcpl, 0, &flags, &ncd, cd, 0, nullptr, nullptr), H5Z_FILTER_DEFLATE);
      EXPECT_EQ(cd[0], static_cast<unsigned>(level));
    }
    H5Pclose(dcpl);
  }
  ov_err_t err = 0;
  orvid::ov_close_file(f, err);
}

TEST_F(orvid_frame, text_arguments_lose_trailing_blanks_only) {
  hid_t f = test_new_file();
  ov_err_t err = 0;
  hid_t g = -1;
  // Leading blanks belong to the name: "  grp   " is stored as "  grp".
  orvid::ov_create_generic_group(f, "  grp   ", g, err);
  ASSERT_GE(err, 0);
  orvid::ov_close_group(g, err);
  EXPECT_TRUE(test_has_link(f, "  grp"));
  EXPECT_FALSE(test_has_link(f, "grp"));
  orvid::ov_create_generic_group(f, "    ", g, err);  // all blank: an empty path
  EXPECT_LT(err, 0);
  orvid::ov_close_file(f, err);
}

TEST_F(orvid_frame, arrays_too_small_for_their_counts_are_refused) {
  hid_t f = test_new_file();
  ov_err_t err = 0;
  hid_t d = -1;
  orvid::ov_create_scalar_dataset(f, "s", "m", "Hours", -1, d, err);
  const std::vector<float> three(3, 1.0f);
  // The count of 4 is compared with the 3 values given before anything is written, so the refused
  // step does not even create "Times".
  orvid::ov_write_scalar_timestep(d, 0.0, 4, three, err);
  EXPECT_EQ(err, ec::ov_err_extent);
  EXPECT_FALSE(test_has_link(d, "Times"));
  orvid::ov_write_scalar_timestep(d, 0.0, 3, three, err);
  EXPECT_GE(err, 0);
  std::vector<float> two(2);
  // Reading has the same check on the receiving side: step 1 exists and holds 3 values, but the
  // array has room for 2.
  orvid::ov_read_scalar_values_timestep(d, 1, 3, two, err);
  EXPECT_EQ(err, ec::ov_err_extent);
  orvid::ov_close_group(d, err);
  orvid::ov_close_file(f, err);
}

TEST_F(orvid_frame, library_can_be_closed_and_used_again) {
  ov_err_t err = -5;
  orvid::ov_initialize(err);
  EXPECT_EQ(err, 0);
  orvid::ov_close(err);
  EXPECT_EQ(err, 0);
  // No new call to ov_initialize comes before this in the test, so closing must leave the library
  // ready for use.
  hid_t f = test_new_file();
  EXPECT_GE(f, 0);
  orvid::ov_close_file(f, err);
  EXPECT_EQ(err, 0);
}
