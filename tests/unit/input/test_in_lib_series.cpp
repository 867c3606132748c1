/*
 * Checks the readers of two series formats: read_xys for x-y pairs and read_tsd for rows of a time
 * and one or more values. The tests write a small file, read it into counts and arrays indexed
 * from 1, and compare the results, the logged warning or the whole error text. The two formats
 * differ in how they find their length: an xy file must state its number of points, whereas a tsd
 * header may leave the rows to be counted. Line numbers in messages are part of what is compared.
 */
#include <string>
#include <vector>
#include <utility>

#include "input/in_lib.h"
#include "input/test_in_lib_fixture.h"
#include "utilities/file_helpers.h"
#include "utilities/time_lib.h"

using namespace zefrin;

namespace {

using test_xys = test_in_lib;
using test_tsd = test_in_lib;

// ---------------------------------------------------------------------------------------------------------
// xy-series files

TEST_F(test_xys, values_on_one_line_or_spread_read_alike) {
  // The third item of the header is the count, so 3 points take six numbers, wherever the line
  // breaks fall. In the second text a pair is split over two lines, and a blank line and a comma
  // stand between numbers. What follows the sixth number, 99 or a whole line, is left out.
  for (const char* data : {"xys 7 3  extra words\n0 1.5 1 2.5 2 3.5 99\n",
                           "xys 7 3\n0\n1.5 1\n2.5\n\n2, 3.5\nignored line\n"}) {
    SCOPED_TRACE(data);
    // Starts at a value no file gives, so the check below proves that the count was set.
    int n = -9;
    array1<float> x, y;
    in_lib::read_xys(test_write("a.xys", data), n, x, y);
    ASSERT_EQ(n, 3);
    ASSERT_EQ(x.size(), 3);
    ASSERT_EQ(y.size(), 3);
    EXPECT_EQ(x(1), 0.0f);
    EXPECT_EQ(x(3), 2.0f);
    EXPECT_EQ(y(1), 1.5f);
    EXPECT_EQ(y(2), 2.5f);
    EXPECT_EQ(y(3), 3.5f);
  }
}

// Lines after the rows the count gives are not read: the first of them is named, so that a count too small
// does not drop the rows after it without a word. Blank lines after the rows say nothing.
TEST_F(test_xys, lines_past_the_count_are_named) {
  for (const auto& [data, warned] : std::vector<std::pair<std::string, bool>>{
           {"xys 1 2\n0 1 1 2\n\n5 6\n7 8\n", true}, {"xys 1 2\n0 1\n1 2\n\n", false}}) {
    SCOPED_TRACE(data);
    // Drops what was logged before, so that a warning of the previous row cannot count for this
    // one.
    test_take_log();
    int n = 0;
    array1<float> x, y;
    const std::string path = test_write("a.xys", data);
    in_lib::read_xys(path, n, x, y);
    EXPECT_EQ(n, 2);
    const std::string log = test_take_log();
    // Compared with the flag, the search covers both cases: the warning must be there when
    // expected and absent otherwise.
    EXPECT_EQ(log.find("WARNING: XYS file " + path + " holds lines after the 2 rows its count gives: line 4 and those "
                       "after it are not read\n  Line 4: 5 6\n") != std::string::npos,
              warned)
        << log;
  }
}

// A count of 0 still costs one read after the header, so some line has to follow; its content does
// not matter. The same header with nothing after it is among the failures below.
TEST_F(test_xys, zero_points_need_one_more_line) {
  int n = -9;
  array1<float> x, y;
  in_lib::read_xys(test_write("a.xys", "xys 1 0\nanything\n"), n, x, y);
  EXPECT_EQ(n, 0);
  // Empty but allocated, so callers may ask for its size.
  EXPECT_TRUE(x.allocated());
  EXPECT_EQ(x.size(), 0);
  EXPECT_EQ(y.size(), 0);
}

TEST_F(test_xys, failures_name_the_file_and_line) {
  struct row {
    const char* text;
    const char* first;
    const char* where;  // last line of the block
  };
  const row rows[] = {
      {"xys 1 3\n0 1 1 2 2\n", "Problem reading data in XYS file: ", "   at the end of the file"},
      {"xys 1 0\n", "Problem reading data in XYS file: ", "   at the end of the file"},
      {"xys 1 2\n0 1\n1 abc\n", "Problem reading data in XYS file: ", "   at line 3"},
      {"xys 1 2\n0 1,,2 3\n", "Problem reading data in XYS file: ", "   at line 2"},   // a null value
      {"xys 1 2\n0 1 /\n1 2\n", "Problem reading data in XYS file: ", "   at line 2"},  // cut off by a slash
      {"xys 1 2.5\n0 1 1 2\n", "Problem reading header of XYS file: ", "   at line 1"},
      {"xys 1 -2\n0 1 1 2\n", "Problem reading header of XYS file: ", "   at line 1"},
      {"xys 1\n", "Problem reading header of XYS file: ", "   at the end of the file"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    const std::string path = test_write("a.xys", r.text);
    int n = 0;
    array1<float> x, y;
    // The headings end in a blank, which the message does not keep at the end of its line, so it
    // is trimmed before comparing.
    EXPECT_EQ(test_error_of([&] { in_lib::read_xys(path, n, x, y); }),
              "\nERROR: " + rtrim_blanks(r.first) + "\n" + path + "\n" + r.where + "\n");
  }
}

TEST_F(test_xys, missing_file_is_not_created) {
  const std::string path = test_path("none.xys");
  int n = 0;
  array1<float> x, y;
  EXPECT_EQ(test_error_of([&] { in_lib::read_xys(path, n, x, y); }),
            "\nERROR:  Could not find file: " + path + "\n");
  EXPECT_FALSE(std::filesystem::exists(path));
}

// ---------------------------------------------------------------------------------------------------------
// ".tsd" files

const char* const tsd_rows = "0.0 1.0 10.0\n3600.0 2.0 20.0\n7200.0 3.0 30.0\n";

// Gives the expected reference date as a float, the type of reftime, so the tests can compare for
// equality without a tolerance.
float test_day(int y, int mo, int d, int h, int mi, int s) {
  float jd = 0.0f;
  time_lib::calendar2julian(y, mo, d, h, mi, s, jd);
  return jd;
}

// After the two texts the header gives columns and rows. Here 3 columns mean a time and two
// values, so nvals is 2, and 0 rows tells the reader to count them itself.
TEST_F(test_tsd, writer_file_counts_its_rows) {
  // Trailing blank lines are not rows.
  const std::string path = test_write(
      "a.tsd", std::string("TIME_SERIES\n\"Boundary WSE\" \"Unassigned\" 3 0 \"07/04/2016 10:30:15\"\n") + tsd_rows +
                   "\n  \n");
  std::string name, units;
  int nvals = 0, ntimes = 0;
  float reftime = 0.0f;
  array1<float> times;
  array2<float> values;
  in_lib::read_tsd(path, name, units, nvals, ntimes, reftime, times, values);
  EXPECT_EQ(name, "Boundary WSE");
  EXPECT_EQ(units, "Unassigned");
  EXPECT_EQ(nvals, 2);
  ASSERT_EQ(ntimes, 3);
  EXPECT_EQ(reftime, test_day(2016, 7, 4, 10, 30, 15));
  ASSERT_EQ(times.size(), 3);
  // The first index is the row, the second the value column; the time column is kept apart in
  // times.
  ASSERT_EQ(values.size(1), 3);
  ASSERT_EQ(values.size(2), 2);
  EXPECT_EQ(times(2), 3600.0f);
  EXPECT_EQ(times(3), 7200.0f);
  EXPECT_EQ(values(1, 1), 1.0f);
  EXPECT_EQ(values(1, 2), 10.0f);
  EXPECT_EQ(values(3, 1), 3.0f);
  EXPECT_EQ(values(3, 2), 30.0f);
}

// Different headers over the same three rows must give the same series, apart from the number of
// rows.
TEST_F(test_tsd, header_variants_read_alike) {
  struct row {
    const char* header;
    int ntimes;  // rows expected
  };
  // Zero or a negative row count means "count them", while 2 reads just the first two of three.
  // The date takes at most 20 characters: with two blanks it fills them exactly, and "07/04/2016
  // 10:30:15 EST" loses the zone name.
  const row rows[] = {
      {"\"s\" \"m\" 3 0 \"07/04/2016 10:30:15\"\n", 3},                 // no "TIME_SERIES" line
      {"TIME_SERIES_V2\n\"s\" \"m\" 3 -1 \"07/04/2016 10:30:15\"\n", 3},  // longer first word still counts
      {"TIME_SERIES\n\"s\" \"m\" 3 2 \"07/04/2016  10:30:15\"\n", 2},    // two blanks; fewer rows asked
      {"TIME_SERIES\ns, m, 3, 3, \"07/04/2016 10:30:15 EST\"\n", 3},    // only 20 characters of the date
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.header);
    const std::string path = test_write("a.tsd", std::string(r.header) + tsd_rows);
    std::string name, units;
    int nvals = 0, ntimes = 0;
    float reftime = 0.0f;
    array1<float> times;
    array2<float> values;
    in_lib::read_tsd(path, name, units, nvals, ntimes, reftime, times, values);
    EXPECT_EQ(name, "s");
    EXPECT_EQ(units, "m");
    EXPECT_EQ(nvals, 2);
    EXPECT_EQ(ntimes, r.ntimes);
    EXPECT_EQ(reftime, test_day(2016, 7, 4, 10, 30, 15));
    // Row 2 is the last one that all the variants read.
    EXPECT_EQ(values(2, 2), 20.0f);
  }
}

TEST_F(test_tsd, header_alone_gives_empty_series) {
  const std::string path = test_write("a.tsd", "TIME_SERIES\n\"s\" \"m\" 2 0 \"01/01/2000 12:00:00\"\n");
  std::string name, units;
  // Starts at -1, so the 0 expected below must come from the reader.
  int nvals = 0, ntimes = -1;
  float reftime = 0.0f;
  array1<float> times;
  array2<float> values;
  in_lib::read_tsd(path, name, units, nvals, ntimes, reftime, times, values);
  EXPECT_EQ(ntimes, 0);
  // The number of values comes from the header, 2 columns less the time, so it is known even
  // without rows.
  EXPECT_EQ(nvals, 1);
  // A fixed number in place of test_day, which pins the day count itself: 36526 for 1 January
  // 2000, and 0.5 for noon.
  EXPECT_EQ(reftime, 36526.5f);
  EXPECT_TRUE(times.allocated());
  EXPECT_EQ(times.size(), 0);
  EXPECT_EQ(values.size(), 0);
}

TEST_F(test_tsd, failures_name_the_file_and_line) {
  const std::string ts = "TIME_SERIES\n";
  const std::string hdr = "\"s\" \"m\" 3 0 \"07/04/2016 10:30:15\"\n";
  struct row {
    std::string text;
    std::string first;
    std::string rest;  // lines after the file name ("%f" stands for it: the line the message service adds)
  };
  const std::vector<row> rows = {
      {"", "Problem reading file: ", ""},
      {"\n\n", "Problem reading file: ", "  At: line 2 of %f\n"},
      {"time_series\n" + hdr + tsd_rows, "Problem reading header in TSD file: ", "   at line 2\n"},
      {ts + "\"s\" \"m\" 1 0 \"07/04/2016 10:30:15\"\n0.0\n",
       "Invalid Number of Colums in TSD File: ", "  Must be equal or greater than 2\n  At: line 2 of %f\n"},
      {ts + "\"s\" \"m\" 3 5 \"07/04/2016 10:30:15\"\n" + tsd_rows,
       "Problem reading data in TSD file: ", "   at line 6\n"},
      {hdr + "0.0 1.0\n3600.0 2.0 20.0\n", "Problem reading data in TSD file: ", "   at line 3\n"},
      {ts + hdr + "0.0 1.0 x\n", "Problem reading data in TSD file: ", "   at line 3\n"},
      {ts + hdr + "0.0,,1.0\n", "Problem reading data in TSD file: ", "   at line 3\n"},
      // Values that are not finite numbers: a time, a value.
      {ts + hdr + "nan 1.0 10.0\n", "Value is not a finite number in TSD file: ", "   at line 3\n  Value: nan\n"},
      {ts + hdr + "0.0 1.0 10.0\n3600.0 -inf 20.0\n",
       "Value is not a finite number in TSD file: ", "   at line 4\n  Value: -inf\n"},
      // A blank line inside the rows is a row, and it takes the next line's values.
      {ts + hdr + "0.0 1.0 10.0\n\n3600.0 2.0 20.0\n", "Problem reading data in TSD file: ", "   at line 5\n"},
      {ts + "\"s\" \"m\" 3 0 \"2016-07-04 10:30:15\"\n" + tsd_rows, "Problem reading reference date in TSD file: ",
       "   at line 2\n  Expected mm/dd/yyyy hh:mm:ss, found: \"2016-07-04 10:30:15\"\n"},
      {ts + "\"s\" \"m\" 3 0 \"07/04/2016\"\n" + tsd_rows, "Problem reading reference date in TSD file: ",
       "   at line 2\n  Expected mm/dd/yyyy hh:mm:ss, found: \"07/04/2016\"\n"},
      {ts + "\"s\" \"m\" 3 0 \"13/04/2016 10:30:15\"\n" + tsd_rows, "Problem reading reference date in TSD file: ",
       "   at line 2\n  Expected mm/dd/yyyy hh:mm:ss, found: \"13/04/2016 10:30:15\"\n"},
      // A date that does not exist would shift every time of the series.
      {ts + "\"s\" \"m\" 3 0 \"02/30/2016 10:30:15\"\n" + tsd_rows, "Problem reading reference date in TSD file: ",
       "   at line 2\n  The date \"02/30/2016 10:30:15\" does not exist: the day 30 is not 1 to 29 (February 2016)\n"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    const std::string path = test_write("a.tsd", r.text);
    std::string name, units;
    int nvals = 0, ntimes = 0;
    float reftime = 0.0f;
    array1<float> times;
    array2<float> values;
    std::string rest = r.rest;
    // The path is known only once the file is written, so it is put in here; rows without "%f"
    // stay as they are.
    if (const std::size_t k = rest.find("%f"); k != std::string::npos) rest.replace(k, 2, path);
    EXPECT_EQ(test_error_of([&] { in_lib::read_tsd(path, name, units, nvals, ntimes, reftime, times, values); }),
              "\nERROR: " + rtrim_blanks(r.first) + "\n" + path + "\n" + rest);
  }
}

TEST_F(test_tsd, missing_file_is_not_created) {
  const std::string path = test_path("none.tsd");
  std::string name, units;
  int nvals = 0, ntimes = 0;
  float reftime = 0.0f;
  array1<float> times;
  array2<float> values;
  EXPECT_EQ(test_error_of([&] { in_lib::read_tsd(path, name, units, nvals, ntimes, reftime, times, values); }),
            "\nERROR:  Could not find file: " + path + "\n");
  // As for the xy files, a failed read must not leave a new file at the path.
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
