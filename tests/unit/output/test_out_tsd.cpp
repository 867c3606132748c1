// Time-series files: the exact layout, read back by the model's own reader and by a Python reader written
// from the layout.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "input/in_lib.h"
#include "output/test_out_fixture.h"
#include "output/tsd.h"
#include "utilities/run_files_def.h"
#include "utilities/run_stopped.h"
#include "utilities/time_lib.h"

namespace zefrin {

namespace {

array1<float> values(std::initializer_list<float> v) {
  array1<float> a("tsd.values");
  a.allocate(static_cast<int>(v.size()));
  int k = 1;
  for (float x : v) a(k++) = x;
  return a;
}

}  // namespace

TEST_F(test_out, tsd_layout_and_read_back) {
  const std::string file = test_path("echo.tsd");
  // 1 January 2000 plus a quarter of a day and one second: a 4-byte day number would lose the second.
  const double refday = static_cast<double>(time_lib::julday(2000, 1, 1)) + 0.25 + 1.0 / 86400.0;
  out_lib::open_tsd(file, "Boundary WSE", "Unassigned", 3, 0, refday);
  out_lib::append_tsd(file, 3, 0.0f, values({0.125f, -1.5f, 1.0e6f}));
  out_lib::append_tsd(file, 3, 3600.0f, values({0.25f, 2.0f, -0.0001f}));
  const std::string expected =
      "TIME_SERIES\n"
      "\"Boundary WSE\"  \"Unassigned\"       4       0  \"01/01/2000 06:00:01\"\n"
      "        0.000      0.1250    -1.5000***********\n"
      "     3600.000      0.2500     2.0000    -0.0001\n";
  EXPECT_EQ(test_read(file), expected);

  // The model's reader (the value that did not fit is left out of the file: rewrite it readable first).
  out_lib::open_tsd(file, "Boundary WSE", "Unassigned", 3, 0, refday);
  out_lib::append_tsd(file, 3, 0.0f, values({0.125f, -1.5f, 100.0f}));
  out_lib::append_tsd(file, 3, 3600.0f, values({0.25f, 2.0f, -0.0001f}));
  run_files_def = run_files_def_t{};  // the fixture file the program's writer made is read as an input
  std::string name, units;
  int nvals = 0, ntimes = 0;
  float reftime = 0.0f;
  array1<float> times("t");
  array2<float> vals("v");
  std::array<int, 6> cal{};
  in_lib::read_tsd(file, name, units, nvals, ntimes, reftime, times, vals, &cal);
  EXPECT_EQ(name, "Boundary WSE");
  EXPECT_EQ(units, "Unassigned");
  ASSERT_EQ(nvals, 3);
  ASSERT_EQ(ntimes, 2);
  EXPECT_EQ(cal, (std::array<int, 6>{2000, 1, 1, 6, 0, 1}));
  EXPECT_EQ(times(2), 3600.0f);
  EXPECT_EQ(vals(1, 3), 100.0f);
  EXPECT_EQ(vals(2, 2), 2.0f);

  // A reader written from the layout alone.
  const std::string script = test_path("read_tsd.py");
  std::ofstream(script) << "import sys\n"
                           "lines = open(sys.argv[1]).read().splitlines()\n"
                           "assert lines[0] == 'TIME_SERIES'\n"
                           "head = lines[1].split('\"')\n"
                           "assert head[1] == 'Boundary WSE' and head[3] == 'Unassigned' and head[5] == '01/01/2000 06:00:01'\n"
                           "cols, rows = map(int, head[4].split())\n"
                           "for line in lines[2:]:\n"
                           "    t = float(line[:13]); assert line[13] == ' '\n"
                           "    v = [float(line[14 + 11 * k:25 + 11 * k]) for k in range(cols - 1)]\n"
                           "    print(t, *v)\n";
  FILE* p = popen(("/usr/bin/python3 " + script + " " + file).c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[256];
  while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
  EXPECT_EQ(pclose(p), 0);
  EXPECT_EQ(out, "0.0 0.125 -1.5 100.0\n3600.0 0.25 2.0 -0.0001\n");
}

TEST_F(test_out, tsd_long_lines_and_missing_file) {
  const std::string file = test_path("long.tsd");
  out_lib::open_tsd(file, "Boundary Vel", "Unassigned", 10001, 0, 36526.0);
  array1<float> v("long");
  v.allocate(10001);
  for (int k = 1; k <= 10001; ++k) v(k) = 1.0f;
  out_lib::append_tsd(file, 10001, 60.0f, v);
  const std::string text = test_read(file);
  const std::size_t second = text.find('\n', text.find('\n') + 1) + 1;
  const std::size_t third = text.find('\n', second) + 1;
  EXPECT_EQ(third - second, 14u + 10000u * 11u + 1u);  // the time and 10000 values
  EXPECT_EQ(text.substr(third), "     1.0000\n");
  EXPECT_THROW(out_lib::append_tsd(test_path("never_opened.tsd"), 1, 0.0f, v), run_stopped);
}

// The older single-call writer: modes 0, 1 and 2, the date with blanks instead of leading zeros, read back.
TEST_F(test_out, tsd_single_call_writer_modes) {
  const std::string file = test_path("old.tsd");
  // 5 March 2001, 07:08:09.
  const double refday = static_cast<double>(time_lib::julday(2001, 3, 5)) + (7.0 * 3600.0 + 8.0 * 60.0 + 9.0) / 86400.0;
  array1<float> times = values({0.5f, 1800.0f});
  array2<float> vals("tsd.vals");
  vals.allocate(2, 3);
  const float v[2][3] = {{0.125f, -1.5f, 1.0e6f}, {3.0e-5f, 2.0f, -7.25f}};
  for (int j = 1; j <= 2; ++j)
    for (int k = 1; k <= 3; ++k) vals(j, k) = v[j - 1][k - 1];

  // A file that does not exist is refused by every mode, and none is created.
  for (int mode : {0, 1, 2}) {
    try {
      out_lib::write_tsd(file, "WSE", mode, "m", 3, 2, refday, times, vals);
      ADD_FAILURE() << "mode " << mode;
    } catch (const run_stopped& e) {
      EXPECT_EQ(std::string(e.what()), "Could not open file:") << mode;  // the first piece, trimmed
    }
    EXPECT_FALSE(std::ifstream(file).good());
  }

  std::ofstream(file) << "old contents\n";
  const std::string head = " WSE m 3 2  3/ 5/2001  7: 8: 9\n";
  out_lib::write_tsd(file, "WSE", 0, "m", 3, 2, refday, times, vals);
  EXPECT_EQ(test_read(file), head);  // mode 0: the header alone, the old contents gone
  out_lib::write_tsd(file, "WSE", 1, "m", 3, 2, refday, times, vals);
  out_lib::write_tsd(file, "WSE", 2, "m", 3, 2, refday, times, vals);
  // Mode 1 starts afresh with header and rows; mode 2 appends the rows. Read it back item by item.
  std::istringstream in(test_read(file));
  std::string name, units, date, clock;
  int nvals = 0, nrows = 0;
  std::getline(in, date);
  EXPECT_EQ(date + "\n", head);
  for (int pass = 0; pass < 2; ++pass)
    for (int j = 1; j <= 2; ++j) {
      float t = 0.0f;
      ASSERT_TRUE(in >> t);
      EXPECT_EQ(t, times(j));
      for (int k = 1; k <= 3; ++k) {
        float x = 0.0f;
        ASSERT_TRUE(in >> x);
        EXPECT_EQ(x, vals(j, k)) << pass << " " << j << " " << k;  // free format keeps every bit
      }
    }
  std::string rest;
  EXPECT_FALSE(in >> rest);
  std::istringstream h(head);
  h >> name >> units >> nvals >> nrows;
  EXPECT_EQ(name + units, "WSEm");
  EXPECT_EQ(nvals * 10 + nrows, 32);

  // A row count of 0 still writes one row.
  out_lib::write_tsd(file, "WSE", 1, "m", 3, 0, refday, times, vals);
  const std::string text = test_read(file);
  EXPECT_EQ(text.substr(text.find('\n') + 1), " 0.5 0.125 -1.5 1E+06\n");
}

}  // namespace zefrin
