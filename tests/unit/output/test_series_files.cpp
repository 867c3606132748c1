// Series files a restarted run continues: the records after the restart time go, the text before them
// stays byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "output/hotstart_def.h"
#include "output/out_files.h"
#include "output/series_files.h"
#include "output/test_out_fixture.h"

namespace zefrin {
namespace {

class test_series : public test_out {
 protected:
  std::string test_file(const std::string& name, const std::string& text) const {
    const std::string p = test_path(name);
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
};

// A header line, then records of two lines: the time and a value, and a continuation line.
bool two_line_records(const std::string& line, double& hours) {
  if (line.empty() || line[0] == '%' || line[0] == '+') return false;
  return first_item_time(line, hours);
}

TEST_F(test_series, records_after_the_cut_time_go_and_the_rest_stays_byte_for_byte) {
  const std::string text = "% header\n 0.5 1\n+ 1\n 1.0 2\n+ 2\n 1.5 3\n+ 3\n% second header\n 2.0 4\n+ 4\n";
  struct cut_case {
    double hours, tol;
    std::string kept;
    int dropped;
  };
  const cut_case cases[] = {
      {1.0, 1e-6, "% header\n 0.5 1\n+ 1\n 1.0 2\n+ 2\n", 2},  // a later header goes with its records
      {0.99999, 5e-5, "% header\n 0.5 1\n+ 1\n 1.0 2\n+ 2\n", 2},  // a time printed as the cut time stays
      {0.0, 1e-6, "% header\n", 4},                               // every record after the start
      {2.0, 1e-6, text, 0},                                       // nothing after the last: untouched
  };
  for (const cut_case& c : cases) {
    const std::string f = test_file("a.txt", text);
    EXPECT_EQ(cut_series_after(f, c.hours, c.tol, two_line_records), c.dropped) << c.hours;
    EXPECT_EQ(test_read(f), c.kept) << c.hours;
    EXPECT_FALSE(std::filesystem::exists(f + ".part"));
  }
  // A missing file stays missing.
  EXPECT_EQ(cut_series_after(test_path("none.txt"), 1.0, 1e-6, two_line_records), 0);
  EXPECT_FALSE(std::filesystem::exists(test_path("none.txt")));
}

TEST_F(test_series, a_cold_start_begins_afresh_and_a_hot_start_goes_on_from_its_time) {
  const std::string text = "  1.0000000E-01  5.0E+00\n  2.0000000E-01  6.0E+00\n  3.0000000E-01  7.0E+00\n";
  const std::string f = test_file("fort.108", text);
  {
    hot_def.coldstart = false;
    hot_def.hotstarttime = 0.2f;  // 0.2 in 4 bytes lies above 0.2: the printed row of that time is kept
    std::ofstream out;
    open_records(out, out_kind::structure_flows, f, "", record_hours_first, continued_until() + restart_time_tolerance(8));
    out << "  3.0000000E-01  8.0E+00\n";
  }
  EXPECT_EQ(test_read(f), "  1.0000000E-01  5.0E+00\n  2.0000000E-01  6.0E+00\n  3.0000000E-01  8.0E+00\n");
  {
    hot_def.coldstart = true;
    std::ofstream out;
    open_records(out, out_kind::structure_flows, f, "", record_hours_first, continued_until() + restart_time_tolerance(8));
    out << "  1.0000000E-01  1.0E+00\n";
  }
  EXPECT_EQ(test_read(f), "  1.0000000E-01  1.0E+00\n");
}

}  // namespace
}  // namespace zefrin
