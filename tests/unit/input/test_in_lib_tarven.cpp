#include <cmath>
#include <string>

#include "input/in_lib.h"
#include "input/test_in_lib_fixture.h"

using namespace zefrin;

namespace {

using test_tarven = test_in_lib;

// The caller opens the file and passes over its two header lines.
card_file test_open_past_header(const std::string& path) {
  card_file f;
  EXPECT_TRUE(f.open(path));
  std::string line;
  f.read_line(line);
  f.read_line(line);
  return f;
}

TEST_F(test_tarven, fort63_pairs_in_any_layout_and_successive_steps) {
  // Step 1 one pair per line; step 2 pairs packed and split over lines, node numbers in any order.
  const std::string path = test_write("fort.63",
                                      "run title\n  2  3  1800.0  1\n"
                                      "1800.0   1\n1 0.5\n2 -0.25\n3 1.0E-1\n"
                                      "3600.0   2\n7 0.6 9 -0.35\n 4\n 0.2\n");
  card_file f = test_open_past_header(path);
  array1<float> wse;
  wse.allocate(3);
  float t = 0.0f;
  int ierr = -5;
  in_lib::readstep63(f, 3, t, wse, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(t, 1800.0f);
  EXPECT_EQ(wse(1), 0.5f);
  EXPECT_EQ(wse(2), -0.25f);
  EXPECT_EQ(wse(3), 0.1f);
  in_lib::readstep63(f, 3, t, wse, ierr);
  EXPECT_EQ(t, 3600.0f);
  EXPECT_EQ(wse(1), 0.6f);
  EXPECT_EQ(wse(2), -0.35f);
  EXPECT_EQ(wse(3), 0.2f);
  // The file is at its end now.
  const std::string err = test_error_of([&] { in_lib::readstep63(f, 3, t, wse, ierr); });
  EXPECT_EQ(err, "\nERROR: Could not read time stamp information in\n  TARVEN fort.63 file\n   timesec= 3600\n"
                 "   ierr= -1\n  in file: " + path + "\n   at the end of the file\n");
}

TEST_F(test_tarven, fort63_short_step_fails) {
  const std::string path = test_write("fort.63", "t\nh\n60.0 1\n1 0.5\n2 x\n");
  card_file f = test_open_past_header(path);
  array1<float> wse;
  wse.allocate(2);
  float t = 0.0f;
  int ierr = 0;
  EXPECT_EQ(test_error_of([&] { in_lib::readstep63(f, 2, t, wse, ierr); }),
            "\nERROR: Could not read water level data in\n  TARVEN fort.63 file\n  in file: " + path +
                "\n   at line 5\n");
}

TEST_F(test_tarven, fort64_nodes_and_large_velocity_warnings) {
  // Node 2 is split over two lines; the rest of a node's last line is skipped.
  const std::string path = test_write("fort.64",
                                      "t\nh\n900.0 1\n"
                                      "1 5.0 -5.0 trailing words\n2 5.01\n0.0\n3 0.0 -5.01\n4 0.0 1.0\n");
  card_file f = test_open_past_header(path);
  array1<float> un, vn;
  un.allocate(4);
  vn.allocate(4);
  float t = 0.0f;
  int ierr = -5;
  test_take_log();
  in_lib::readstep64(f, 4, t, un, vn, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(t, 900.0f);
  EXPECT_EQ(un(1), 5.0f);
  EXPECT_EQ(vn(1), -5.0f);
  EXPECT_EQ(un(2), 5.01f);
  EXPECT_EQ(vn(2), 0.0f);
  EXPECT_EQ(vn(3), -5.01f);
  EXPECT_EQ(un(4), 0.0f);
  EXPECT_EQ(vn(4), 1.0f);
  // One warning per node beyond the limit; exactly 5.0 gives none.
  EXPECT_EQ(test_take_log(),
            "\nWARNING: Large velocities found in\n  TARVEN fort.64 file\n   k= 2\n   un(k)= 5.01\n   vn(k)= 0\n\n"
            "\nWARNING: Large velocities found in\n  TARVEN fort.64 file\n   k= 3\n   un(k)= 0\n   vn(k)= -5.01\n\n");
}

TEST_F(test_tarven, fort64_failures) {
  struct row {
    const char* text;
    std::string block;  // lines after the first of the error block
  };
  const row rows[] = {
      {"t\nh\n", "Could not read time stamp information in\n  TARVEN fort.64 file\n   timesec= 0\n   ierr= -1\n"},
      {"t\nh\nabc 1\n", "Could not read time stamp information in\n  TARVEN fort.64 file\n   timesec= 0\n   ierr= 1\n"},
      {"t\nh\n10.0 1\n1 0.0 0.0\n2 0.5\n",
       "Could not read velocity data in\n  TARVEN fort.64 file\n   k= 2\n   ierr= -1\n"},
      {"t\nh\n10.0 1\n1.0 0.0 0.0\n", "Could not read velocity data in\n  TARVEN fort.64 file\n   k= 1\n   ierr= 1\n"},
      // A velocity or a time that is not a finite number is refused where it stands.
      {"t\nh\n10.0 1\n1 0.0 0.0\n2 nan 0.0\n",
       "Could not read velocity data in\n  TARVEN fort.64 file\n   k= 2\n   ierr= 1\n"},
      {"t\nh\ninf 1\n", "Could not read time stamp information in\n  TARVEN fort.64 file\n   timesec= 0\n   ierr= 1\n"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    const std::string path = test_write("fort.64", r.text);
    card_file f = test_open_past_header(path);
    array1<float> un, vn;
    un.allocate(2);
    vn.allocate(2);
    float t = 0.0f;
    int ierr = 0;
    const std::string err = test_error_of([&] { in_lib::readstep64(f, 2, t, un, vn, ierr); });
    EXPECT_EQ(err.substr(0, 8 + r.block.size()), "\nERROR: " + r.block);
    EXPECT_NE(err.find("  in file: " + path + "\n"), std::string::npos);
  }
}

}  // namespace
