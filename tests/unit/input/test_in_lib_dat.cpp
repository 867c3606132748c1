/*
 * Checks the reader of dataset files through its two entry points: read_dat, which sorts datasets
 * into a scalar and a vector list, and read_datnew, which keeps them in one list in file order.
 * The tests write a small file, read it and compare counts, header fields, times, status flags and
 * values, with array indices starting at 1. A dataset opens with BEGSCL or BEGVEC, gains a time
 * step at each TS line and closes with ENDDS. Failing input is checked by comparing the whole
 * error text that test_error_of returns.
 */
#include <string>
#include <vector>

#include "input/in_lib.h"
#include "input/test_in_lib_fixture.h"

using namespace zefrin;
using in_lib::scaldat_type;
using in_lib::scalvecdat_type;
using in_lib::vecdat_type;

namespace {

using test_dat = test_in_lib;

// The counts start at -1, so a 0 after the call proves that the reader set it and did not just
// leave it alone.
struct test_lists {
  int nscal = -1, nvec = -1;
  array1<scaldat_type> scal;
  array1<vecdat_type> vec;
};

// A full scalar dataset with quoted texts. "TS 0" announces no flags, so the three lines after it
// are the values of the three points.
TEST_F(test_dat, writer_file) {
  const std::string path = test_write("ic.dat",
                                      "DATASET\n"
                                      "OBJTYPE \"scat2d\"\n"
                                      "BEGSCL\n"
                                      "OBJID 12345\n"
                                      "ND 3\n"
                                      "NC 3\n"
                                      "NAME \"Water Elevation\"\n"
                                      "RT_JULIAN 2457573.500000\n"
                                      "TIMEUNITS hours\n"
                                      "TS 0  1.50000000E+01\n"
                                      "  0.1\n  -0.2\n  -999.0\n"
                                      "ENDDS\n");
  test_lists l;
  in_lib::read_dat(path, l.nscal, l.scal, l.nvec, l.vec);
  ASSERT_EQ(l.nscal, 1);
  EXPECT_EQ(l.nvec, 0);
  const scaldat_type& d = l.scal(1);
  EXPECT_EQ(d.name, "Water Elevation");
  EXPECT_EQ(d.nd, 3);
  EXPECT_EQ(d.nc, 3);
  EXPECT_EQ(d.nt, 1);
  EXPECT_EQ(d.istat, 0);
  EXPECT_TRUE(d.rtflag);
  // Exact equality holds because a float of this size moves in steps of 0.25, so the half day is
  // kept.
  EXPECT_EQ(d.rtjulian, 2457573.5f);
  EXPECT_EQ(d.timeunits, "hours");
  // No step of this dataset carries flags, so the status array is never allocated and must not be
  // indexed.
  EXPECT_FALSE(d.stat.allocated());
  ASSERT_EQ(d.times.size(), 1);
  EXPECT_EQ(d.times(1), 15.0f);
  ASSERT_EQ(d.values.size(1), 3);
  ASSERT_EQ(d.values.size(2), 1);
  EXPECT_EQ(d.values(1, 1), 0.1f);
  EXPECT_EQ(d.values(2, 1), -0.2f);
  // -999.0 comes through as an ordinary value; it does not mark the point inactive.
  EXPECT_EQ(d.values(3, 1), -999.0f);
}

TEST_F(test_dat, vector_pairs_with_status_flags) {
  const std::string path = test_write("v.dat",
                                      "BEGVEC\nND 2\nNAME vel\n"
                                      "TS 1 0.5\n1 0\n0.1, 0.2, 0.3\n0.4 extra\n"
                                      "ENDDS\n");
  test_lists l;
  in_lib::read_dat(path, l.nscal, l.scal, l.nvec, l.vec);
  EXPECT_EQ(l.nscal, 0);
  ASSERT_EQ(l.nvec, 1);
  const vecdat_type& d = l.vec(1);
  EXPECT_EQ(d.istat, 1);
  EXPECT_EQ(d.times(1), 0.5f);
  EXPECT_EQ(d.stat(1, 1), 1);
  EXPECT_EQ(d.stat(2, 1), 0);
  // Indices are point, component, step.
  EXPECT_EQ(d.values(1, 1, 1), 0.1f);
  EXPECT_EQ(d.values(1, 2, 1), 0.2f);
  EXPECT_EQ(d.values(2, 1, 1), 0.3f);
  EXPECT_EQ(d.values(2, 2, 1), 0.4f);
}

TEST_F(test_dat, steps_keep_file_order_and_each_read_starts_on_a_new_line) {
  // Values after the nd-th flag on the flags' line are lost; the values come from the next lines.
  const std::string path = test_write("s.dat",
                                      "BEGSCL\nND 2\n"
                                      "TS 0 3.0\n1 2\n"
                                      "TS 1 1.0\n1 0 9 9\n3\n4 5\n"
                                      "ts 0 9.0\n7 7\n"
                                      "BEGSCL\n"
                                      "TS 0 2.0\n5\n\n6\n"
                                      "ENDDS\n");
  test_lists l;
  in_lib::read_dat(path, l.nscal, l.scal, l.nvec, l.vec);
  // The second BEGSCL comes before any ENDDS and does not open another dataset: its step joins the
  // first one.
  ASSERT_EQ(l.nscal, 1);
  const scaldat_type& d = l.scal(1);
  // Three of the four step lines count. The lower-case "ts 0 9.0" is not taken as a step, so
  // neither its time nor its 7 7 shows up.
  ASSERT_EQ(d.nt, 3);
  EXPECT_EQ(d.istat, 0);
  // Times stay as they stand in the file, 3, 1, 2; nothing sorts them.
  EXPECT_EQ(d.times(1), 3.0f);
  EXPECT_EQ(d.times(2), 1.0f);
  EXPECT_EQ(d.times(3), 2.0f);
  EXPECT_EQ(d.values(1, 1), 1.0f);
  // The second step reads 3 from one line and 4 from the next; the 5 behind it is dropped, as the
  // third step begins on a line of its own.
  EXPECT_EQ(d.values(2, 2), 4.0f);
  EXPECT_EQ(d.values(1, 3), 5.0f);
  // The blank line between 5 and 6 is passed over while a value is still wanted.
  EXPECT_EQ(d.values(2, 3), 6.0f);
  // Steps without flags count every point active.
  ASSERT_TRUE(d.stat.allocated());
  EXPECT_EQ(d.stat(1, 1), 1);
  EXPECT_EQ(d.stat(2, 1), 1);
  EXPECT_EQ(d.stat(1, 2), 1);
  EXPECT_EQ(d.stat(2, 2), 0);
  EXPECT_EQ(d.stat(2, 3), 1);
  // From here on, the values a dataset keeps when its file has no TIMEUNITS, RT_JULIAN or NAME
  // line.
  EXPECT_EQ(d.timeunits, "seconds");
  EXPECT_FALSE(d.rtflag);
  EXPECT_EQ(d.rtjulian, -1.0f);
  EXPECT_EQ(d.name, "");
}

// The same file goes through both entry points. Its third dataset has no TS line, and the "ND"
// behind its name on the same line is not read as a card of its own.
TEST_F(test_dat, kinds_alternate_in_both_list_forms) {
  const std::string text =
      "DATASET\nOBJTYPE mesh2d\n"
      "BEGSCL\nND 1\nNAME \"a\"\nTS 0 0\n1\nENDDS\n"
      "BEGVEC\nND 1\nNAME \"b\"\nTS 0 0\n2 3\nENDDS\n"
      "BEGSCL\nNAME \"c c\" ND\nENDDS\n";
  const std::string path = test_write("m.dat", text);
  test_lists l;
  in_lib::read_dat(path, l.nscal, l.scal, l.nvec, l.vec);
  ASSERT_EQ(l.nscal, 2);
  ASSERT_EQ(l.nvec, 1);
  EXPECT_EQ(l.scal(1).name, "a");
  EXPECT_EQ(l.scal(2).name, "c c");
  // A dataset without steps is still counted, with arrays of size 0.
  EXPECT_EQ(l.scal(2).nt, 0);
  EXPECT_EQ(l.scal(2).times.size(), 0);
  EXPECT_EQ(l.scal(2).values.size(), 0);
  EXPECT_EQ(l.vec(1).values(1, 2, 1), 3.0f);

  // Here file order is kept across kinds, a, b, "c c", and ncomp tells them apart: 1 for scalar, 2
  // for vector.
  int ndset = -1;
  array1<scalvecdat_type> all;
  in_lib::read_datnew(path, ndset, all);
  ASSERT_EQ(ndset, 3);
  EXPECT_EQ(all(1).name, "a");
  EXPECT_EQ(all(1).ncomp, 1);
  EXPECT_EQ(all(2).name, "b");
  EXPECT_EQ(all(2).ncomp, 2);
  EXPECT_EQ(all(2).values(1, 1, 1), 2.0f);
  EXPECT_EQ(all(2).values(1, 2, 1), 3.0f);
  EXPECT_EQ(all(3).ncomp, 1);
}

// Names hold 50 characters and time units 10, so 60 letters shrink to 50 and "hours since start"
// to "hours sinc". Longer texts are cut without an error.
TEST_F(test_dat, texts_are_cut_and_unquoted_names_end_at_a_blank) {
  const std::string long_name(60, 'n');
  const std::string path = test_write("n.dat", "BEGSCL\nNAME \"" + long_name +
                                                   "\"\nTIMEUNITS \"hours since start\"\nENDDS\n"
                                                   "BEGSCL\nNAME depth of water\nENDDS\n");
  test_lists l;
  in_lib::read_dat(path, l.nscal, l.scal, l.nvec, l.vec);
  ASSERT_EQ(l.nscal, 2);
  EXPECT_EQ(l.scal(1).name, long_name.substr(0, 50));
  EXPECT_EQ(l.scal(1).timeunits, "hours sinc");
  EXPECT_EQ(l.scal(2).name, "depth");
}

// The two words could not be read as numbers, so a clean finish shows that their lines were passed
// over unread.
TEST_F(test_dat, no_points_still_pass_over_a_line_per_read) {
  // Without "ND" each step's flags and values take no value but a line each.
  const std::string path = test_write("z.dat", "BEGSCL\nTS 1 0.0\nflags\nvalues\nENDDS\n");
  test_lists l;
  in_lib::read_dat(path, l.nscal, l.scal, l.nvec, l.vec);
  ASSERT_EQ(l.nscal, 1);
  EXPECT_EQ(l.scal(1).nt, 1);
  EXPECT_EQ(l.scal(1).nd, 0);
  EXPECT_EQ(l.scal(1).values.size(), 0);
}

// Header lines, even with ND and ENDDS, make no dataset without BEGSCL or BEGVEC; the result is
// two empty lists and no error.
TEST_F(test_dat, files_without_datasets) {
  for (const char* text : {"", "DATASET\nOBJTYPE \"scat2d\"\nND 3\nENDDS\n", "OBJTYPE\n"}) {
    SCOPED_TRACE(text);
    test_lists l;
    in_lib::read_dat(test_write("e.dat", text), l.nscal, l.scal, l.nvec, l.vec);
    EXPECT_EQ(l.nscal, 0);
    EXPECT_EQ(l.nvec, 0);
    EXPECT_EQ(l.scal.size(), 0);
    EXPECT_EQ(l.vec.size(), 0);
  }
}

// Each row breaks one rule, and the block must carry the dataset's name as far as it was read;
// without a NAME line that place stays an empty line.
TEST_F(test_dat, failures_name_the_dataset_file_and_line) {
  struct row {
    const char* text;
    const char* block;  // the error block after "ERROR: " up to the file line
    const char* where;
  };
  // In order: ENDDS missing; OBJTYPE inside an open dataset, though it is accepted ahead of one;
  // 1.0 where a whole-number flag belongs; a word as value; a word as time; a null value between
  // two commas; ND changed from 2 to 3 after a step was stored; a negative ND.
  const row rows[] = {
      {"BEGSCL\nNAME \"eta\"\nND 1\nTS 0 0.0\n1.0\n", "Problem reading scalar dataset:\neta",
       "   at the end of the file"},
      {"BEGSCL\nOBJTYPE mesh\nENDDS\n", "Problem reading scalar dataset:\n", "   at line 2"},
      {"BEGVEC\nNAME v\nND 2\nTS 1 0.0\n1 1.0\n0 0 0 0\nENDDS\n", "Problem reading vector dataset:\nv", "   at line 5"},
      {"BEGVEC\nNAME v\nND 1\nTS 0 0.0\n0.5 abc\nENDDS\n", "Problem reading vector dataset:\nv", "   at line 5"},
      {"BEGSCL\nND 2\nTS 0 zero\n1 2\nENDDS\n", "Problem reading scalar dataset:\n", "   at line 3"},
      {"BEGSCL\nND 2\nTS 0 0.0\n1,,2\nENDDS\n", "Problem reading scalar dataset:\n", "   at line 4"},
      {"BEGSCL\nND 2\nTS 0 0.0\n1 2\nND 3\nTS 0 0.0\n1 2 3\nENDDS\n",
       "Problem reading scalar dataset:\n", "   at line 5\n  ND changes after the first time step"},
      {"BEGSCL\nND -1\nENDDS\n", "Problem reading scalar dataset:\n", "   at line 2\n  ND must not be negative"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    const std::string path = test_write("f.dat", r.text);
    test_lists l;
    EXPECT_EQ(test_error_of([&] { in_lib::read_dat(path, l.nscal, l.scal, l.nvec, l.vec); }),
              std::string("\nERROR: ") + r.block + "\n  in file: " + path + "\n" + r.where + "\n");
  }
  // read_datnew uses one heading for both kinds, so its message says neither scalar nor vector.
  const std::string path = test_write("g.dat", "BEGVEC\nNAME w\n");
  int ndset = 0;
  array1<scalvecdat_type> all;
  EXPECT_EQ(test_error_of([&] { in_lib::read_datnew(path, ndset, all); }),
            "\nERROR: Problem reading dataset:\nw\n  in file: " + path + "\n   at the end of the file\n");
}

TEST_F(test_dat, missing_file_is_not_created) {
  const std::string path = test_path("none.dat");
  test_lists l;
  EXPECT_EQ(test_error_of([&] { in_lib::read_dat(path, l.nscal, l.scal, l.nvec, l.vec); }),
            "\nERROR:  Could not find file: " + path + "\n");
  // Guards against opening the path in a mode that would leave an empty file behind.
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
