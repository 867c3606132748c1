// Field-file readers: value order of each layout, record times, units and the end of a file.
#include <functional>

#include "meteorological/met_field.h"
#include "meteorological/met_lib_read.h"
#include "test_met_fixture.h"
#include "utilities/time_lib.h"

namespace zefrin {
namespace {

// An Oceanweather snapshot header with the grid and date in their columns.
std::string test_owi_header(int nrow, int ncol, float dx, float dy, float ysouth, float xleft, const char* date) {
  // The widths are minimums that keep each number in its columns: a spacing of 0.25 prints as the
  // six characters 0.2500, but 10 would print as 10.0000 and shift everything after it. With a
  // twelve-digit date the line is 80 characters.
  char buf[128];
  std::snprintf(buf, sizeof buf, "iLat=%4diLong=%4dDX=%6.4fDY=%6.4fSWLat=%8.5fSWLon=%8.4fDT=%s", nrow, ncol,
                static_cast<double>(dx), static_cast<double>(dy), static_cast<double>(ysouth),
                static_cast<double>(xleft), date);
  return buf;
}

class test_met_read : public test_met {
 protected:
  card_file test_open(const std::string& name, const std::string& text) {
    // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and cannot stand
    // in a function that returns the file.
    card_file f;
    EXPECT_TRUE(f.open(test_write(name, text)));
    return f;
  }
};

TEST_F(test_met_read, value_orders_of_the_layouts) {
  array2<float> u, v, p;
  // Three rows by two columns: with unequal counts, a reader that swapped the two orders would put
  // values in other elements.
  u.allocate(3, 2);
  v.allocate(3, 2);
  p.allocate(3, 2);
  // Oceanweather: array order, rows fastest; the y block starts on a new line.
  card_file owi = test_open("w.win", test_owi_header(3, 2, 1.0f, 1.0f, 0.0f, 0.0f, "200507070630") +
                                         "\n1 2 3 4 5 6 99 99\n7 8 9 10 11 12\n");
  bool open = true;
  float t = 0.0f;
  // Starts at a value no check expects, so a reader that never sets the status fails.
  int status = 9;
  met_lib::read_wind_owi(owi, open, 3, 2, t, u, v, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(u(1, 1), 1.0f);
  EXPECT_EQ(u(2, 1), 2.0f);
  EXPECT_EQ(u(3, 1), 3.0f);
  // Value n belongs at n = row + 3 (column - 1), so the fourth opens column 2 and the sixth is (3,
  // 2).
  EXPECT_EQ(u(1, 2), 4.0f);
  EXPECT_EQ(u(3, 2), 6.0f);
  // The two 99s left on the first block's line are skipped; read on without a line break, they
  // would land here.
  EXPECT_EQ(v(1, 1), 7.0f);
  EXPECT_EQ(v(3, 2), 12.0f);
  // Hours from the start on the day-count scale, minutes included.
  EXPECT_FLOAT_EQ(t, static_cast<float>(24 * time_lib::julday(2005, 7, 7)) + 6.5f);

  // Wind-and-pressure: one point per line, row by row; pressures as written.
  card_file uvp = test_open("w.txt", "1 0 1000\n2 0 1000\n3 0 1000\n4 0 1000\n5 0 1000\n6 0 1000\n");
  open = true;
  // These records carry no date. Each read moves t on by the increment, here 1, so starting at -1
  // puts the first record at 0.
  t = -1.0f;
  met_lib::read_met_uvp(uvp, open, 3, 2, t, u, v, p, 1.0f, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(t, 0.0f);
  EXPECT_EQ(u(1, 1), 1.0f);
  // The second value goes to the next column, where the Oceanweather order above put it in the
  // next row.
  EXPECT_EQ(u(1, 2), 2.0f);
  EXPECT_EQ(u(2, 1), 3.0f);
  EXPECT_EQ(u(2, 2), 4.0f);
  EXPECT_EQ(u(3, 1), 5.0f);
  EXPECT_EQ(p(3, 2), 1000.0f);
}

TEST_F(test_met_read, units_directions_and_end_of_file) {
  // With the start at midnight of 7 July 2005, record times come back as hours from it: 0300 gives
  // 3 and the Fleet date ending in 06 gives 6.
  zefrin_def.jhrstart = static_cast<float>(24 * time_lib::julday(2005, 7, 7));
  array2<float> u, v, p;
  u.allocate(1, 1);
  v.allocate(1, 1);
  p.allocate(1, 1);
  // Oceanweather pressure in hPa.
  card_file pre = test_open("p.pre", test_owi_header(1, 1, 1.0f, 1.0f, 0.0f, 0.0f, "200507070300") + "\n1000\n");
  bool open = true;
  float t = 0.0f;
  int status = 9;
  met_lib::read_pres_owi(pre, open, 1, 1, t, p, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(p(1, 1), 100000.0f);
  EXPECT_EQ(t, 3.0f);

  // Fleet: the direction the wind comes from, clockwise from north.
  card_file fleet = test_open("f.txt", "2005070706\n10\n90\n2005070707\n10\n0\n");
  open = true;
  met_lib::read_met_spddir(fleet, open, 1, 1, t, u, v, status);
  EXPECT_EQ(t, 6.0f);
  // A wind of 10 from 90 degrees comes from the east and blows west: u = -10 sin 90 = -10 and v =
  // -10 cos 90 = 0. The second record, from 0 degrees, blows south with v = -10. The tolerance
  // absorbs the rounding of the angle in radians.
  EXPECT_TRUE(test_close(u(1, 1), -10.0, 1e-5));
  EXPECT_TRUE(test_close(v(1, 1), 0.0, 1e-5));
  met_lib::read_met_spddir(fleet, open, 1, 1, t, u, v, status);
  EXPECT_TRUE(test_close(u(1, 1), 0.0, 1e-5));
  EXPECT_TRUE(test_close(v(1, 1), -10.0, 1e-5));

  // The end: one warning and a negative status, then -4 without a word.
  test_take_log();
  met_lib::read_met_spddir(fleet, open, 1, 1, t, u, v, status);
  EXPECT_LT(status, 0);
  // The caller learns of the end through this flag as well as the status, and passes the same
  // variable to the next call.
  EXPECT_FALSE(open);
  met_lib::read_met_spddir(fleet, open, 1, 1, t, u, v, status);
  EXPECT_EQ(status, -4);
  // Equality on the whole log, so a second warning from the repeated call would fail here.
  EXPECT_EQ(test_take_log(), "\nWARNING: End of Meteorologic Fleet File Reached\n  At: " + test_path("f.txt") + "\n\n");

  card_file uvp = test_open("u.txt", "1 2 101000\n");
  open = true;
  t = -1.0f;
  met_lib::read_met_uvp(uvp, open, 1, 1, t, u, v, p, 1.0f, status);
  met_lib::read_met_uvp(uvp, open, 1, 1, t, u, v, p, 1.0f, status);
  EXPECT_LT(status, 0);
  EXPECT_EQ(t, 1.0f);  // the time has already moved on
  met_lib::read_met_uvp(uvp, open, 1, 1, t, u, v, p, 1.0f, status);
  EXPECT_EQ(status, -4);
  // Over the three calls t goes from -1 to 0, 1 and 1: the read that meets the end still advances
  // it, the one after does not.
  EXPECT_EQ(t, 1.0f);
}

TEST_F(test_met_read, malformed_lines_stop_the_run) {
  array2<float> u, v, p;
  u.allocate(1, 2);
  v.allocate(1, 2);
  p.allocate(1, 2);
  card_file uvp = test_open("u.txt", "1 2 101000\n1 two 101000\n");
  bool open = true;
  float t = -1.0f;
  int status = 0;
  EXPECT_THROW(met_lib::read_met_uvp(uvp, open, 1, 2, t, u, v, p, 1.0f, status), run_stopped);
  const std::string log = test_take_log();
  EXPECT_NE(log.find("ERROR: Invalid format for Meteorologic Single File"), std::string::npos) << log;
  EXPECT_NE(log.find("line 2"), std::string::npos) << log;

  int nrow = 0, ncol = 0;
  float dx = 0, dy = 0, ys = 0, xl = 0;
  // Latitude and longitude fill their eight columns and touch the next label, so the header cannot
  // be split at blanks. ASSERT, since the values below mean nothing if the parse fails.
  ASSERT_TRUE(owi_grid_header(test_owi_header(81, 106, 0.25f, 0.25f, 17.0f, -99.0f, "200507070000"), nrow, ncol, dx,
                              dy, ys, xl));
  EXPECT_EQ(nrow, 81);
  EXPECT_EQ(ncol, 106);
  // Exact comparison holds because 0.25, 17 and -99 are exact in binary and the header prints all
  // their digits.
  EXPECT_EQ(dx, 0.25f);
  EXPECT_EQ(ys, 17.0f);
  EXPECT_EQ(xl, -99.0f);
}

// A value that is not a number stops each field reader at its own line, naming the file and the value.
TEST_F(test_met_read, values_that_are_not_numbers_stop_at_their_line) {
  array2<float> u, v, p;
  u.allocate(3, 2);
  v.allocate(3, 2);
  p.allocate(3, 2);
  float t = 0.0f;
  int status = 0;
  using reader = std::function<void(card_file&, bool&)>;
  const std::string head = test_owi_header(3, 2, 1.0f, 1.0f, 0.0f, 0.0f, "200507070630") + "\n";
  const struct {
    const char* file;
    std::string text;
    reader read;
    const char* message;
    const char* line;
    // The value as the message prints it, from the parsed number and not the file's text: both
    // infinity and Inf come out as inf.
    const char* value;
  } rows[] = {
      {"w.win", head + "1 2 3\n4 nan 6\n7 8 9 10 11 12\n",
       [&](card_file& f, bool& o) { met_lib::read_wind_owi(f, o, 3, 2, t, u, v, status); },
       "Oceanweather Wind File", "   at line 3", "  Value: nan"},
      {"w2.win", head + "1 2 3 4 5 6\n7 8 9\n10 11 infinity\n",
       [&](card_file& f, bool& o) { met_lib::read_wind_owi(f, o, 3, 2, t, u, v, status); },
       "Oceanweather Wind File", "   at line 4", "  Value: inf"},
      {"p.pre", head + "1000 1000 1000\n1000 -inf 1000\n",
       [&](card_file& f, bool& o) { met_lib::read_pres_owi(f, o, 3, 2, t, p, status); },
       "Oceanweather Pressure File", "   at line 3", "  Value: -inf"},
      {"f.txt", "2005070706\n10\n90\n2005070707\n10\nInf\n",
       [&](card_file& f, bool& o) {
         met_lib::read_met_spddir(f, o, 1, 1, t, u, v, status);
         met_lib::read_met_spddir(f, o, 1, 1, t, u, v, status);
       },
       "Meteorologic Fleet File", "   at line 6", "  Value: inf"},
  };
  for (const auto& r : rows) {
    card_file f = test_open(r.file, r.text);
    bool open = true;
    EXPECT_THROW(r.read(f, open), run_stopped) << r.file;
    // The flag must be false even though the reader left by an exception.
    EXPECT_FALSE(open) << r.file;
    const std::string log = test_take_log();
    // One search string from the message to the line break after the value, so file, line and
    // value must follow one another directly and nothing may trail the value.
    EXPECT_NE(log.find(std::string("ERROR: Value is not a finite number in ") + r.message + "\n  File: " +
                       (dir_ / r.file).string() + "\n" + r.line + "\n" + r.value + "\n"),
              std::string::npos)
        << log;
  }
}

}  // namespace
}  // namespace zefrin
