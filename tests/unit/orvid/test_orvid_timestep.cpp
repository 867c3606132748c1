// Writing time steps: appends, minima and maxima, refused appends that leave the group as it was,
// the logical number of steps, widening, portions, activity flags and changes of a written step.
#include <cmath>

#include "test_orvid.h"

using namespace orvid_test;
namespace lib = orvid::lib;

// The two helpers carry the tests: test_scalar makes a group, with a null value if asked, and
// test_mins_maxs reads back the extremes that the writes stored. Both report through the shared
// err, so they overwrite the result of the call before them.
class orvid_timestep : public orvid_fixture {
 protected:
  hid_t f = -1;
  ov_err_t err = 0;
  void SetUp() override {
    orvid_fixture::SetUp();
    f = test_new_file();
  }
  void TearDown() override {
    orvid::ov_close_file(f, err);
    orvid_fixture::TearDown();
  }
  // NAN stands for "no null value" and has to be tested with isnan, since it compares unequal even
  // to itself. The property is written before any step, so the first write can already take it
  // into account. The caller closes the returned group.
  hid_t test_scalar(const char* p, float null_value = NAN, int level = -1) {
    hid_t d = -1;
    orvid::ov_create_scalar_dataset(f, p, "m", "Hours", level, d, err);
    EXPECT_GT(err, 0);
    if (!std::isnan(null_value)) {
      hid_t props = -1;
      orvid::ov_create_property_group(d, props, err);
      orvid::ov_write_property_float(props, "nullvalue", 1, std::span(&null_value, 1), -1, err);
      orvid::ov_close_group(props, err);
    }
    return d;
  }
  // The result has one entry per logical step, so rows beyond a lowered "NumTimes" do not show up
  // in it. Any name other than "Mins" selects the maxima.
  std::vector<float> test_mins_maxs(hid_t d, const char* which) {
    int n = 0;
    orvid::ov_get_dataset_num_times(d, n, err);
    std::vector<float> v(static_cast<size_t>(n));
    if (std::string(which) == "Mins")
      orvid::ov_get_dataset_mins(d, n, v, err);
    else
      orvid::ov_get_dataset_maxs(d, n, v, err);
    EXPECT_GE(err, 0) << which;
    return v;
  }
};

TEST_F(orvid_timestep, first_step_creates_the_per_step_datasets) {
  hid_t d = test_scalar("wse");
  const std::vector<float> v{1.0f, -2.0f, 3.5f};
  orvid::ov_write_scalar_timestep(d, 0.25, 3, v, err);
  ASSERT_GE(err, 0);
  // The four datasets grow together, one row per step; unequal extents here would mean a
  // half-written step.
  for (const char* name : {"Times", "Values", "Mins", "Maxs"}) EXPECT_EQ(test_extent0(d, name), 1) << name;
  EXPECT_EQ(test_int_attr(d, "Data Type"), 0);
  EXPECT_EQ(test_read_doubles(d, "Times"), std::vector<double>{0.25});
  EXPECT_EQ(test_mins_maxs(d, "Mins"), std::vector<float>{-2.0f});
  EXPECT_EQ(test_mins_maxs(d, "Maxs"), std::vector<float>{3.5f});
  std::vector<float> back(3);
  orvid::ov_read_scalar_values_timestep(d, 1, 3, back, err);
  EXPECT_EQ(back, v);
  orvid::ov_write_scalar_timestep(d, 0.5, 3, v, err);
  int n = 0;
  orvid::ov_get_dataset_num_times(d, n, err);
  EXPECT_EQ(n, 2);
  orvid::ov_close_group(d, err);
}

// With a null value of -999, the row -999, 2, 5 has minimum 2. If all values are null there is
// nothing left to compare, and the null value itself is stored as both extremes. Without the
// property -999 is an ordinary number and becomes the minimum.
TEST_F(orvid_timestep, null_values_take_no_part_in_the_minimum_and_maximum) {
  struct case_t {
    const char* name;
    float null_value;  // NAN: no "nullvalue" property
    std::vector<float> values;
    float min, max;
  };
  const case_t cases[] = {
      {"some_null", -999.0f, {-999.0f, 2.0f, 5.0f}, 2.0f, 5.0f},
      {"all_null", -999.0f, {-999.0f, -999.0f}, -999.0f, -999.0f},
      {"no_property", NAN, {-999.0f, -999.0f}, -999.0f, -999.0f},
      {"no_property_mixed", NAN, {-999.0f, 4.0f}, -999.0f, 4.0f},
  };
  for (const auto& c : cases) {
    // A new group for each case, because the row width (three or two values) and the null value
    // differ between them.
    hid_t d = test_scalar(c.name, c.null_value);
    orvid::ov_write_scalar_timestep(d, 1.0, static_cast<int>(c.values.size()), c.values, err);
    ASSERT_GE(err, 0) << c.name;
    EXPECT_EQ(test_mins_maxs(d, "Mins"), std::vector<float>{c.min}) << c.name;
    EXPECT_EQ(test_mins_maxs(d, "Maxs"), std::vector<float>{c.max}) << c.name;
    orvid::ov_close_group(d, err);
  }
}

// For two components this is the usual length: (3, 4) gives 5. For three it is the cube root, so
// (1, 2, 2) gives cbrt(9), about 2.08, and not the length 3. A null pair is not left out but
// counts as 0, which is why "null_pair" has minimum 0 and not 10.
TEST_F(orvid_timestep, vector_minimum_and_maximum_are_the_kth_root_of_the_sum_of_squares) {
  struct case_t {
    const char* name;
    int k;
    std::vector<float> values;
    double min, max;
  };
  const case_t cases[] = {
      {"two", 2, {3.0f, 4.0f, 0.0f, 0.0f}, 0.0, 5.0},
      {"null_pair", 2, {-999.0f, -999.0f, 6.0f, 8.0f}, 0.0, 10.0},
      {"three", 3, {1.0f, 2.0f, 2.0f}, std::cbrt(9.0), std::cbrt(9.0)},
  };
  for (const auto& c : cases) {
    hid_t d = -1;
    orvid::ov_create_vector_dataset(f, c.name, "m/s", "Hours", -1, d, err);
    hid_t props = -1;
    orvid::ov_create_property_group(d, props, err);
    const float nv = -999.0f;
    orvid::ov_write_property_float(props, "nullvalue", 1, std::span(&nv, 1), -1, err);
    orvid::ov_close_group(props, err);
    // The number of values is the number of floats divided by the components: 4 / 2 = 2 for the
    // pairs, 3 / 3 = 1 for the triple.
    const int n = static_cast<int>(c.values.size()) / c.k;
    orvid::ov_write_vector_timestep(d, 1.0, n, c.k, c.values, err);
    ASSERT_GE(err, 0) << c.name;
    // The root is rounded to float, so the comparison allows the few last-place units of
    // EXPECT_FLOAT_EQ.
    EXPECT_FLOAT_EQ(test_mins_maxs(d, "Mins")[0], static_cast<float>(c.min)) << c.name;
    EXPECT_FLOAT_EQ(test_mins_maxs(d, "Maxs")[0], static_cast<float>(c.max)) << c.name;
    std::vector<float> back(c.values.size());
    // The components are stored as given, nulls included; only the extremes are reduced to one
    // number per step.
    orvid::ov_read_vector_values_timestep(d, 1, n, c.k, back, err);
    EXPECT_EQ(back, c.values) << c.name;
    int k = 0;
    orvid::ov_get_dataset_numcomponents(d, k, err);
    EXPECT_EQ(k, c.k);
    orvid::ov_close_group(d, err);
  }
}

TEST_F(orvid_timestep, refused_appends_leave_the_group_as_it_was) {
  hid_t d = test_scalar("wse");
  const std::vector<float> twelve(12, 1.0f), ten(10, 2.0f);
  orvid::ov_write_scalar_timestep(d, 1.0, 12, twelve, err);
  ASSERT_GE(err, 0);
  orvid::ov_write_scalar_timestep(d, 2.0, 10, ten, err);
  EXPECT_EQ(err, ec::ov_err_dataset) << "rows hold 12 values";
  orvid::ov_write_scalar_timestep(d, 2.0, 0, ten, err);
  EXPECT_EQ(err, ec::ov_err_no_values);
  // All four extents are checked, since a row added to just one of them before the refusal would
  // put the datasets out of step.
  for (const char* name : {"Times", "Values", "Mins", "Maxs"}) EXPECT_EQ(test_extent0(d, name), 1) << name;

  // A vector step into a scalar group: wrong rank.
  orvid::ov_write_vector_timestep(d, 2.0, 6, 2, twelve, err);
  // Twelve floats do fill 6 values of 2 components, so the amount of data is not the reason for
  // the refusal.
  EXPECT_EQ(err, ec::ov_err_dataset);
  EXPECT_EQ(test_extent0(d, "Times"), 1);

  // Exactly one of "Mins" and "Maxs": inconsistent, nothing touched.
  ASSERT_GE(H5Ldelete(d, "Maxs", H5P_DEFAULT), 0);
  // "NumTimes" is set to the one step present, so that a count raised by the refused append would
  // be seen below.
  const int nt = 1;
  ASSERT_GE(lib::ovp_write_int_attribute(d, "NumTimes", 1, &nt), 0);
  orvid::ov_write_scalar_timestep(d, 2.0, 12, twelve, err);
  EXPECT_EQ(err, ec::ov_err_inconsistent);
  EXPECT_EQ(test_extent0(d, "Times"), 1);
  EXPECT_EQ(test_extent0(d, "Values"), 1);
  EXPECT_EQ(test_int_attr(d, "NumTimes"), 1);
  orvid::ov_close_group(d, err);

  // A group not made by the dataset creation (no "DatasetCompression"): nothing created.
  hid_t g = -1;
  orvid::ov_create_generic_group(f, "plain", g, err);
  orvid::ov_write_scalar_timestep(g, 1.0, 12, twelve, err);
  EXPECT_LT(err, 0);
  EXPECT_FALSE(test_has_link(g, "Times"));
  orvid::ov_close_group(g, err);
}

// Lowering the count keeps the rows. With five rows and a count of 3, the next step goes into row
// 4, overwrites it and makes the count 4, while row 5 stays as it was.
TEST_F(orvid_timestep, lowered_step_count_reuses_the_rows_beyond_it) {
  hid_t d = test_scalar("wse");
  for (int s = 1; s <= 5; ++s) {
    const std::vector<float> v{static_cast<float>(s), static_cast<float>(10 * s)};
    orvid::ov_write_scalar_timestep(d, s, 2, v, err);
  }
  // Five steps exist, so 6 would raise the count and is refused, as is a negative number.
  orvid::ov_set_dataset_num_times(d, 6, err);
  EXPECT_EQ(err, -1) << "only lowering";
  orvid::ov_set_dataset_num_times(d, -2, err);
  EXPECT_EQ(err, -1);
  orvid::ov_set_dataset_num_times(d, 3, err);
  ASSERT_GE(err, 0);
  int n = 0;
  orvid::ov_get_dataset_num_times(d, n, err);
  EXPECT_EQ(n, 3);
  const std::vector<float> v{40.0f, 400.0f};
  orvid::ov_write_scalar_timestep(d, 40.0, 2, v, err);
  ASSERT_GE(err, 0);
  EXPECT_EQ(test_int_attr(d, "NumTimes"), 4);
  // The raw dataset still has five entries: the time of row 4 is replaced and the old 5 remains
  // behind the logical end.
  EXPECT_EQ(test_read_doubles(d, "Times"), (std::vector<double>{1, 2, 3, 40, 5}));
  std::vector<float> back(2);
  orvid::ov_read_scalar_values_timestep(d, 4, 2, back, err);
  EXPECT_EQ(back, v);
  orvid::ov_read_scalar_values_timestep(d, 5, 2, back, err);
  EXPECT_EQ(back, (std::vector<float>{5.0f, 50.0f})) << "the fifth row stays, unread";
  // Four entries and not five, because the helper asks for the logical number of steps. The last
  // is the larger of 40 and 400.
  EXPECT_EQ(test_mins_maxs(d, "Maxs"), (std::vector<float>{10, 20, 30, 400}));

  // Cut back to no steps: the next step is step 1, in row 1.
  orvid::ov_set_dataset_num_times(d, 0, err);
  ASSERT_GE(err, 0);
  int s = 0;
  // This call reserves a step without values: it stores the time and the given extremes and hands
  // back the 1-based number of the step in s.
  orvid::ov_initialize_scalar_timestep(d, 99.0, 2, 0.0f, 1.0f, s, err);
  ASSERT_GE(err, 0);
  EXPECT_EQ(s, 1);
  EXPECT_EQ(test_read_doubles(d, "Times")[0], 99.0);
  EXPECT_EQ(test_int_attr(d, "NumTimes"), 1);
  orvid::ov_close_group(d, err);
}

// The fill value -5 is given at creation. Widening from 10 to 15 values changes the rows already
// written too: step 1 then reads ten ones followed by five times -5. From then on a step must
// bring 15 values.
TEST_F(orvid_timestep, extendable_dataset_widens_with_its_fill_value) {
  hid_t d = -1;
  orvid::ov_create_scalar_dset_extndbl(f, "ext", "m", "Hours", -5.0f, -1, d, err);
  std::vector<float> ten(10, 1.0f);
  orvid::ov_write_scalar_timestep(d, 1.0, 10, ten, err);
  ASSERT_GE(err, 0);
  orvid::ov_extend_scalar_dataset(d, 15, err);
  ASSERT_GE(err, 0);
  std::vector<float> back(15);
  orvid::ov_read_scalar_values_timestep(d, 1, 15, back, err);
  ASSERT_GE(err, 0);
  for (int i = 10; i < 15; ++i) EXPECT_EQ(back[static_cast<size_t>(i)], -5.0f);
  orvid::ov_write_scalar_timestep(d, 2.0, 10, ten, err);
  EXPECT_EQ(err, ec::ov_err_dataset) << "steps now carry 15 values";
  std::vector<float> fifteen(15, 2.0f);
  orvid::ov_write_scalar_timestep(d, 2.0, 15, fifteen, err);
  EXPECT_GE(err, 0);
  // Asking for 12 when rows hold 15 succeeds and changes nothing.
  orvid::ov_extend_scalar_dataset(d, 12, err);
  EXPECT_GE(err, 0);
  int n = 0;
  orvid::ov_get_dataset_numvals(d, n, err);
  EXPECT_EQ(n, 15) << "never shrunk";
  orvid::ov_close_group(d, err);

  hid_t s = test_scalar("fixed");
  orvid::ov_write_scalar_timestep(s, 1.0, 10, ten, err);
  // The stack is emptied first, so that the message found below can only come from the calls that
  // follow.
  lib::ovp_clear_error_stack();
  orvid::ov_extend_scalar_dataset(s, 15, err);
  EXPECT_LT(err, 0);
  bool said = false;
  // The whole stack is searched, as the failure may leave other messages before or after this one.
  for (int i = 0; i < lib::ovp_error_count(); ++i)
    said = said || std::string(lib::ovp_error_message(i)) == "Error-Can't extend the space of the Data Set";
  EXPECT_TRUE(said);
  orvid::ov_close_group(s, err);
}

// The step is reserved first, with its time and extremes, and its values follow in portions. A
// portion touches neither the times nor the extremes, so the caller has to give extremes that fit
// the final data.
TEST_F(orvid_timestep, reserved_steps_are_filled_in_portions) {
  hid_t d = test_scalar("wse");
  int s = 0;
  orvid::ov_initialize_scalar_timestep(d, 1.0, 4, -1.0f, 9.0f, s, err);
  ASSERT_GE(err, 0);
  EXPECT_EQ(s, 1);
  const std::vector<float> part{7.0f, 8.0f};
  // Two values starting at position 3, counted from 1, fill positions 3 and 4. The two never
  // written read as 0.
  orvid::ov_write_scalar_timestep_portion(d, s, 2, 3, part, err);
  ASSERT_GE(err, 0);
  std::vector<float> back(4);
  orvid::ov_read_scalar_values_timestep(d, 1, 4, back, err);
  EXPECT_EQ(back, (std::vector<float>{0, 0, 7, 8}));
  EXPECT_EQ(test_mins_maxs(d, "Maxs"), std::vector<float>{9.0f}) << "the caller's maximum stays";
  // Two values from position 4 would need a fifth place in a row of four.
  orvid::ov_write_scalar_timestep_portion(d, s, 2, 4, part, err);
  EXPECT_EQ(err, ec::ov_err_dataset) << "beyond the row";
  orvid::ov_write_scalar_timestep_portion(d, 3, 2, 1, part, err);
  EXPECT_GE(err, 0) << "a later row is grown";
  EXPECT_EQ(test_extent0(d, "Values"), 3);
  // Growing "Values" to row 3 does not make steps: "Times" still has its single entry.
  EXPECT_EQ(test_extent0(d, "Times"), 1);
  orvid::ov_close_group(d, err);

  hid_t v = -1;
  orvid::ov_create_vector_dataset(f, "vel", "m/s", "Hours", -1, v, err);
  orvid::ov_initialize_vector_timestep(v, 1.0, 3, 2, 0.0f, 1.0f, s, err);
  ASSERT_GE(err, 0);
  const std::vector<float> block{5.0f, 6.0f};  // component 2 of values 2 and 3
  // Two values of one component, from value 2 and component 2. The row runs value by value, so the
  // block lands at offsets 3 and 5: 0, 0, 0, 5, 0, 6.
  orvid::ov_write_vector_timestep_portion(v, s, 2, 1, 2, 2, block, err);
  ASSERT_GE(err, 0);
  std::vector<float> vb(6);
  orvid::ov_read_vector_values_timestep(v, 1, 3, 2, vb, err);
  EXPECT_EQ(vb, (std::vector<float>{0, 0, 0, 5, 0, 6}));
  orvid::ov_close_group(v, err);
}

// No scalar step is written in this test; "Active" gets its rows from the activity calls alone.
TEST_F(orvid_timestep, activity_rows_follow_their_own_count) {
  hid_t d = test_scalar("wse");
  const std::vector<unsigned char> a1{1, 0, 1}, a2{0, 7, 0};
  orvid::ov_write_activity_timestep(d, 3, a1, err);
  ASSERT_GE(err, 0);
  orvid::ov_write_activity_timestep(d, 3, a2, err);
  ASSERT_GE(err, 0);
  int n = 0;
  orvid::ov_get_dataset_numactive(d, n, err);
  EXPECT_EQ(n, 3);
  std::vector<int> flags(3);
  orvid::ov_read_activity_timestep(d, 2, 3, flags, err);
  // The flags come back as 0 or 1, so the 7 written in the second row reads as 1.
  EXPECT_EQ(flags, (std::vector<int>{0, 1, 0}));
  std::vector<int> over(2);
  // Index 1 over two steps from step 1: the first flag of a1 is 1 and that of a2 is 0.
  orvid::ov_read_active_vals_at_index(d, 1, 1, 2, over, err);
  EXPECT_EQ(over, (std::vector<int>{1, 0}));
  orvid::ov_write_activity_timestep(d, 4, std::vector<unsigned char>(4, 1), err);
  EXPECT_EQ(err, ec::ov_err_dataset);
  EXPECT_EQ(test_extent0(d, "Active"), 2);
  int s = 0;
  // Two rows were written, so the reserved one is step 3; the refused write before it used up no
  // number.
  orvid::ov_initialize_activity_timestep(d, 3, s, err);
  EXPECT_EQ(s, 3);
  const std::vector<unsigned char> one{1};
  // One flag at position 2 of step 3; its neighbours, never written, read as 0.
  orvid::ov_write_activity_timestep_portion(d, 3, 1, 2, one, err);
  orvid::ov_read_activity_timestep(d, 3, 3, flags, err);
  EXPECT_EQ(flags, (std::vector<int>{0, 1, 0}));
  orvid::ov_close_group(d, err);
}

TEST_F(orvid_timestep, changes_of_a_written_step_keep_its_extremes_right) {
  hid_t d = test_scalar("wse", -999.0f);
  const std::vector<float> v{1.0f, 2.0f, 3.0f};
  orvid::ov_write_scalar_timestep(d, 1.0, 3, v, err);
  orvid::ov_write_scalar_timestep(d, 2.0, 3, v, err);
  const std::vector<int> idx{1, 3};
  const std::vector<float> nv{-999.0f, 10.0f};
  // The indices count from 1, so step 2 goes from 1, 2, 3 to -999, 2, 10. Its extremes are worked
  // out again without the null value, giving 2 and 10, while step 1 keeps 1 and 3.
  orvid::ov_change_scalar_values_timestep_float(d, 2, 2, idx, nv, err);
  EXPECT_EQ(err, 1);
  std::vector<float> back(3);
  orvid::ov_read_scalar_values_timestep(d, 2, 3, back, err);
  EXPECT_EQ(back, (std::vector<float>{-999.0f, 2.0f, 10.0f}));
  EXPECT_EQ(test_mins_maxs(d, "Mins"), (std::vector<float>{1.0f, 2.0f}));
  EXPECT_EQ(test_mins_maxs(d, "Maxs"), (std::vector<float>{3.0f, 10.0f}));
  const std::vector<int> out{4};
  orvid::ov_change_scalar_values_timestep_float(d, 1, 1, out, nv, err);
  EXPECT_EQ(err, ec::ov_err_extent);

  // The given extremes are stored as they are, though the values of step 1 run only from 1 to 3.
  orvid::ov_set_dataset_timestep_min_max(d, 1, -5.0f, 5.0f, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(test_mins_maxs(d, "Mins")[0], -5.0f);
  orvid::ov_set_dataset_timestep_min_max(d, 3, -5.0f, 5.0f, err);
  EXPECT_EQ(err, ec::ov_err_dataset) << "no third step";
  // The refused call must not have grown "Mins" to make room for a third step.
  EXPECT_EQ(test_extent0(d, "Mins"), 2);
  orvid::ov_close_group(d, err);
}
