/*
 * Drives the readers of single control-file cards with cards held in memory and compares the
 * values, the log text and the line the cursor is left on. test_card has already read the keyword,
 * as the card loop would have, so a reader must go back to that line for its values. The fixture
 * stands the process outside the case folder, so file names have to be resolved from the control
 * file's folder. Failures go through test_error_of, which expects run_stopped and returns the log.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>

#include "input/bndpath2id.h"
#include "input/card_bid.h"
#include "input/card_boolean.h"
#include "input/card_counts.h"
#include "input/card_dataset.h"
#include "input/card_datetime.h"
#include "input/card_file.h"
#include "input/card_scalar.h"
#include "stacking/reset_all_blocks.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "utilities/run_stopped.h"
#include "test_fixture.h"

using namespace zefrin;

namespace {

// A control file whose first card line the card loop has just read (only its keyword).
card_file test_card(const std::string& text) {
  card_file f = card_file::from_text("test.zfcards", text);
  std::string keyword;
  list_read(f, text_item{keyword, 37});
  return f;
}

// A fresh folder per test for files that must exist and for the diagnostic log.
class test_card_parsers : public test_in_folder {
 protected:
  test_card_parsers() : test_in_folder("zefrin_card_parsers_") {}
  void SetUp() override {
    test_in_folder::SetUp();
    std::filesystem::create_directories(dir_ / "work");
    // Names are joined to this string as they stand, so "grid.h5" needs the closing "/".
    folder_ = (dir_ / "case").string() + "/";
    std::filesystem::create_directories(folder_);
    old_cwd_ = std::filesystem::current_path();
    // The process stands beside the case folder, not in it: a reader that looked a name up from
    // the working folder would miss the files test_touch makes.
    std::filesystem::current_path(dir_ / "work");
  }
  void TearDown() override {
    // Leaves dir_/work before the base class tears down, so that the process does not stand in a
    // folder that may go away.
    std::filesystem::current_path(old_cwd_);
    test_in_folder::TearDown();
  }

  // Creates an empty file in the control file's folder.
  void test_touch(const std::string& name) { std::ofstream(folder_ + name) << ""; }

  // Runs f, which must stop the run; returns the log it wrote (console output is swallowed).
  std::string test_error_of(const std::function<void()>& f) {
    // Empties the log first, so that the text returned holds only what f wrote.
    test_take_log();
    testing::internal::CaptureStdout();
    // EXPECT_THROW also catches an exception of another type and goes on, so the capture below is
    // ended in either case. ASSERT_THROW would not compile in a function that returns a value.
    EXPECT_THROW(f(), run_stopped);
    console_ = testing::internal::GetCapturedStdout();
    return test_take_log();
  }

  std::filesystem::path old_cwd_;
  std::string folder_;  // the control file's folder, with its separator
  std::string console_;
};

// ---------------------------------------------------------------------------------------------------------
// card_scalar

TEST_F(test_card_parsers, scalar_values_and_units) {
  // defunits is the unit taken when the line names none, units the one the result is given in: "K
  // 2" with days and hours gives 2 x 24 = 48.
  struct row {
    const char* line;
    const char* defunits;
    const char* units;
    double expected;
  };
  // A unit may be in upper case (12 IN is 1 ft) and may hold a slash (18 km/h is 18 / 3.6 = 5
  // m/s). A word starting with "!" or "#" in the unit's place counts as no unit, so 5 is taken in
  // ft and becomes 1.524 m. -9999 passes here because its unit is given; the bare number stops the
  // run in the next test.
  const row rows[] = {
      {"K 0.025", " ", " ", 0.025},
      {"K 10 \"ft\"", "m", "m", 3.048},
      {"K 10 ft", "m", "m", 3.048},
      {"K 2", "days", "hours", 48.0},
      {"K -9999 \"m\"", "m", "m", -9999.0},
      {"K 5 ! a comment", "ft", "m", 1.524},  // a comment word: the default unit
      {"K 5 #note", "ft", "m", 1.524},
      {"K 20 \"deg\" \"c\"", "f", "f", 68.0},  // two words make "deg c"
      {"K 20 deg celcius", "f", "f", 68.0},
      {"K 5 m/s", "m/s", "m/s", 5.0},  // a slash inside an unquoted unit is part of it
      {"K 18 km/h", "m/s", "m/s", 5.0},
      {"K 5 mps", "m/s", "m/s", 5.0},
      {"K 3 -", " ", " ", 3.0},  // "-" names the no-unit class
      {"K 1.5d0", " ", " ", 1.5},
      {"K 5 /", "ft", "m", 1.524},  // a lone slash ends the line
      {"K\t7,  'ft'", "m", "m", 2.1336},
      {"K 12 IN", "ft", "ft", 1.0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line);
    card_file f = test_card(std::string(r.line) + "\nNEXT 1\n");
    float v = 0.0f;
    int ierr = 9;
    card_scalar(f, r.defunits, r.units, v, ierr);
    EXPECT_EQ(ierr, 0);
    // The tolerance is relative, wide enough for the rounding of a 4-byte real, with 1e-6 added
    // for small results; for -9999 it comes to about 0.02.
    EXPECT_NEAR(v, r.expected, 2e-6 * std::fabs(r.expected) + 1e-6);
    EXPECT_EQ(f.next_line_number(), 2);  // the card loop reads on after the card line
  }
}

TEST_F(test_card_parsers, scalar_missing_value_stops) {
  // "10ft" is not split into a number and a unit, and a bare -9999 stands for a missing value. The
  // target keeps its 1.0 in each case.
  for (const char* line : {"K", "K abc", "K 10ft", "K -9999", "K abc 'm'"}) {
    SCOPED_TRACE(line);
    card_file f = test_card(line);
    float v = 1.0f;
    int ierr = 0;
    EXPECT_EQ(test_error_of([&] { card_scalar(f, "m", "m", v, ierr); }),
              "\nERROR: Invalid Card Specification:\n" + std::string(line) + "\n  Missing Card Value\n");
    EXPECT_EQ(v, 1.0f);
  }
  card_file f = test_card("K nan");
  float v = 1.0f;
  int ierr = 0;
  EXPECT_NE(test_error_of([&] { card_scalar(f, "m", "m", v, ierr); }).find("ERROR: Invalid Card Specification:"),
            std::string::npos);
}

// A long line is read and shown whole: nothing past column 200 is lost.
TEST_F(test_card_parsers, scalar_reads_and_shows_the_whole_card_line) {
  // With the keyword in column 1 and 220 blanks after it, the value starts in column 222.
  const std::string pad(220, ' ');
  card_file f = test_card("K" + pad + "10 ft\nNEXT 1\n");
  float v = 0.0f;
  int ierr = 9;
  card_scalar(f, "m", "m", v, ierr);
  EXPECT_NEAR(v, 3.048f, 1e-6f);
  const std::string bad = "K" + pad + "abc";
  card_file g = test_card(bad);
  EXPECT_EQ(test_error_of([&] { card_scalar(g, "m", "m", v, ierr); }),
            "\nERROR: Invalid Card Specification:\n" + bad + "\n  Missing Card Value\n");
  card_file h = test_card("K" + pad + "2012-01-15 06:30:00\n");
  int y = 0, mo = 0, d = 0, hr = 0, mi = 0, sec = -1;
  card_datetime(h, y, mo, d, hr, mi, sec);
  EXPECT_EQ(y, 2012);
  EXPECT_EQ(hr, 6);
  EXPECT_EQ(mi, 30);
}

TEST_F(test_card_parsers, scalar_unit_errors_name_the_card_and_line) {
  struct row {
    const char* line;
    const char* units;
    const char* error;
  };
  // The message shows the unit as the reader put it together: the word after 'm' joins it as "m
  // !", so a comment after a unit is not skipped, and "nauticalmile" is cut to its first 10
  // characters.
  const row rows[] = {
      {"K 5 'm' ! comment", "m", "Unit conversion error: Unknown \"from\" unit type: m !\n"},
      {"K 5 nauticalmile", "m", "Unit conversion error: Unknown \"from\" unit type: nauticalmi\n"},
      {"K 5 'm'", " ",
       "Unit conversion error: \"To\" and \"from\" units do not match\n   \"To\" Units:\n"
       "   \"From\" Units: m\n"},
      {"K 5 m/s", "m",
       "Unit conversion error: \"To\" and \"from\" units do not match\n   \"To\" Units: m\n"
       "   \"From\" Units: m/s\n"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line);
    card_file f = test_card(r.line);
    float v = 0.0f;
    int ierr = 0;
    const std::string block = std::string("\nERROR: ") + r.error + "  Card: K\n  Line 1: " + r.line +
                              "\n  File: test.zfcards\n";
    EXPECT_EQ(test_error_of([&] { card_scalar(f, r.units, r.units, v, ierr); }), block);
    // The console gets the same block as the log, and after it a line asking for a key, which the
    // log does not hold.
    EXPECT_EQ(console_, block + "   Press any key to continue.\n");
  }
}

// ---------------------------------------------------------------------------------------------------------
// card_boolean

TEST_F(test_card_parsers, boolean_values) {
  struct row {
    const char* value;
    int result;  // 1 true, 0 false, -1 invalid (switch unchanged)
  };
  // The first letters decide, in upper or lower case: "ON" is enough for true, so ONE passes, and
  // "OFF" for false, so OFFSET passes, while OF is too short and is refused.
  const row rows[] = {{"on", 1},  {"On", 1},    {"ON", 1},   {"ONE", 1},  {"off", 0},
                      {"OFFSET", 0}, {"OF", -1}, {"YES", -1}, {"TRUE", -1}, {"1", -1}};
  for (const auto& r : rows) {
    // Each value is tried from both states: from one alone, a switch the reader never wrote could
    // already hold the expected result.
    for (const bool before : {false, true}) {
      SCOPED_TRACE(std::string(r.value) + (before ? " (was on)" : " (was off)"));
      card_file f = test_card(std::string("DEBUG_MODE ") + r.value + "\nNEXT 1\n");
      bool sw = before;
      int ierr = 9;
      test_take_log();
      card_boolean(f, sw, ierr);
      EXPECT_EQ(f.next_line_number(), 2);
      if (r.result < 0) {
        EXPECT_EQ(ierr, -2);
        EXPECT_EQ(sw, before);
        EXPECT_EQ(test_take_log(),
                  "\nWARNING: Invalid value for card:\nDEBUG_MODE\n  Value must be either ON or OFF\n\n");
      } else {
        EXPECT_EQ(ierr, 0);
        EXPECT_EQ(sw, r.result == 1);
        EXPECT_EQ(test_take_log(), "");
      }
    }
  }
}

TEST_F(test_card_parsers, boolean_value_missing_from_the_card_line_stops) {
  // The next card is never taken as the value: the run stops naming the card, its line and the file.
  for (const char* text : {"DEBUG_MODE\nON more\nNEXT 1\n", "DEBUG_MODE\n", "DEBUG_MODE ! on\n"}) {
    SCOPED_TRACE(text);
    card_file f = test_card(text);
    bool sw = true;
    int ierr = 9;
    const std::string line = std::string(text).substr(0, std::string(text).find('\n'));
    EXPECT_EQ(test_error_of([&] { card_boolean(f, sw, ierr); }),
              "\nERROR: Could not read ZEFRIN-Flow Control file card:\nDEBUG_MODE\n  Value must be ON or OFF\n"
              "  Line 1: " + line + "\n  File: test.zfcards\n");
    EXPECT_TRUE(sw);
  }
}

// ---------------------------------------------------------------------------------------------------------
// card_dataset

TEST_F(test_card_parsers, dataset_references) {
  test_touch("grid.h5");
  test_touch("grid.H5");
  test_touch("depth.dat");
  std::filesystem::create_directories(folder_ + "grids");
  test_touch("grids/bay_grid.h5");
  // A file of the same name in the working folder is not the one named: names are the control file's.
  std::ofstream("local.h5") << "";
  test_touch("local.h5");
  const std::string mp = "bay_mp.h5";  // the default file need not exist
  struct row {
    std::string line;
    std::string file;
    const char* path;
    const char* log;
  };
  // A lone word without an extension is a path inside the default file mp. A word with one names a
  // file, which is put after folder_ as it stands ("../case/" is not shortened) unless it is
  // absolute. The path is taken only with the extension "h5", so the grid.H5 and depth.dat rows
  // keep "previous". A missing path brings a warning for K but none for INITIAL_STARTUP_FILE.
  const row rows[] = {
      {"K grid.h5 \"Datasets/Depth\"", folder_ + "grid.h5", "Datasets/Depth", ""},
      {"K grid.h5 Datasets/Depth", folder_ + "grid.h5", "Datasets/Depth", ""},
      {"K grids/bay_grid.h5 Datasets/Depth", folder_ + "grids/bay_grid.h5", "Datasets/Depth", ""},
      {"K 'Datasets/Depth'", mp, "Datasets/Depth", ""},
      {"K Datasets/Depth", mp, "Datasets/Depth", ""},  // unquoted path with a slash survives whole
      {"K grid.H5 'Datasets/Depth'", folder_ + "grid.H5", "previous", ""},  // "H5" is not "h5" here
      {"K depth.dat 'Datasets/Depth'", folder_ + "depth.dat", "previous", ""},
      {"K grid.h5", folder_ + "grid.h5", "previous", "\nWARNING: Path not specified for dataset card:\nK\n\n"},
      {"INITIAL_STARTUP_FILE grid.h5", folder_ + "grid.h5", "previous", ""},
      {"K local.h5 'A/B'", folder_ + "local.h5", "A/B", ""},
      {"K ../case/grid.h5 'A/B'", folder_ + "../case/grid.h5", "A/B", ""},
      {"K " + folder_ + "grids/bay_grid.h5 'A/B'", folder_ + "grids/bay_grid.h5", "A/B", ""},  // absolute
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line);
    card_file f = test_card(r.line + "\nNEXT 1\n");
    std::string file = "old", path = "previous";
    test_take_log();
    card_dataset(f, mp, folder_, file, path);
    EXPECT_EQ(file, r.file);
    EXPECT_EQ(path, r.path);
    EXPECT_EQ(test_take_log(), r.log);
    EXPECT_EQ(f.next_line_number(), 2);
  }
}

TEST_F(test_card_parsers, dataset_errors) {
  std::string file, path;
  card_file f = test_card("K missing.h5 'Datasets/Depth'");
  EXPECT_EQ(test_error_of([&] { card_dataset(f, "mp.h5", folder_, file, path); }),
            "\nERROR: Could not find file:\n" + folder_ + "missing.h5\n  Named by K, line 1 of test.zfcards\n");
  // No word, a lone slash, an empty quoted name and an unclosed quote all count as no value.
  for (const char* line :
       {"BATHYMETRY_DATASET", "BATHYMETRY_DATASET /", "BATHYMETRY_DATASET \"\"", "BATHYMETRY_DATASET \""}) {
    SCOPED_TRACE(line);
    card_file g = test_card(line);
    EXPECT_EQ(test_error_of([&] { card_dataset(g, "mp.h5", folder_, file, path); }),
              "\nERROR: Could not read dataset card:\nBATHYMETRY_DATASET\n");
  }
}

// ---------------------------------------------------------------------------------------------------------
// Counts against the values a file holds

TEST_F(test_card_parsers, values_held_counts_items_and_repeats) {
  struct row {
    const char* text;
    long long held;
  };
  // The keyword counts too, an empty place between commas does not, and a repeat n*v counts n
  // times: "A 100*0.5" holds 1 + 100 = 101. In "A 3* x*2 *4" only 3* is a repeat, which gives 1 +
  // 3 + 1 + 1 = 6. With a repeat too large for an integer the total stops at 2 to the power 50
  // instead of overflowing.
  for (const row& r : {row{"", 0}, row{"A 1 2 3", 4}, row{"A 1,2,,3\n  4\t5", 6}, row{"A 'x y' \"p, q\" 2", 4},
                       row{"A 100*0.5", 101}, row{"A 3* x*2 *4", 6}, row{"A 99999999999999999999*1", 1LL << 50}}) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(values_held(card_file::from_text("t", r.text)), r.held);
  }
}

TEST_F(test_card_parsers, a_count_beyond_the_values_held_stops_naming_card_line_and_file) {
  // The four values are GRID_FILE, x, NUMBER_WEIRS and the count itself. The limit is a loose one,
  // since the words of other cards count towards it.
  const card_file f = card_file::from_text("test.zfcards", "GRID_FILE x\nNUMBER_WEIRS 1000000000\n");
  check_count(f, "NUMBER_WEIRS", 2, 3);  // within the 4 values the file holds
  EXPECT_EQ(test_error_of([&] { check_count(f, "NUMBER_WEIRS", 2, 1000000000); }),
            "\nERROR: Could not read ZEFRIN-Flow Control file card:\nNUMBER_WEIRS\n"
            "  Count 1000000000 is more than the file holds values for (4)\n"
            "  Line 2: NUMBER_WEIRS 1000000000\n  File: test.zfcards\n");
}

// ---------------------------------------------------------------------------------------------------------
// card_datetime

TEST_F(test_card_parsers, datetime_fields) {
  struct row {
    const char* line;
    int y, mo, d, h, mi, s;
  };
  // Seconds left out become 0, a "T" may join date and time, and a one-digit hour may follow a
  // blank. The last two rows need the search for "-" and ":" to start after the keyword, which
  // holds such a sign itself.
  const row rows[] = {
      {"K 2012-01-15 06:30:00", 2012, 1, 15, 6, 30, 0},
      {"K 2012-01-15T06:30:00", 2012, 1, 15, 6, 30, 0},
      {"K 2012-01-15 06:30", 2012, 1, 15, 6, 30, 0},
      {"K 1999-12-31  6:05:59", 1999, 12, 31, 6, 5, 59},
      {"K '2012-01-15 06:30:00'", 2012, 1, 15, 6, 30, 0},
      {"START-DATE 2012-01-15 06:30:00", 2012, 1, 15, 6, 30, 0},  // a keyword holding "-"
      {"AT:TIME 2012-01-15 06:30:00", 2012, 1, 15, 6, 30, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line);
    card_file f = test_card(std::string(r.line) + "\nNEXT 1\n");
    // s starts at -1 because 0 is a result the table expects: a reader that never wrote the
    // seconds would be noticed.
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = -1;
    card_datetime(f, y, mo, d, h, mi, s);
    EXPECT_EQ(y, r.y);
    EXPECT_EQ(mo, r.mo);
    EXPECT_EQ(d, r.d);
    EXPECT_EQ(h, r.h);
    EXPECT_EQ(mi, r.mi);
    EXPECT_EQ(s, r.s);
    EXPECT_EQ(f.next_line_number(), 2);
  }
}

TEST_F(test_card_parsers, datetime_errors) {
  struct row {
    const char* line;
    const char* shown;
  };
  // shown is the text the message quotes. For an unreadable minute it starts two characters before
  // the ":", which gives "06:3x:00"; in the last row it is what follows the keyword, and in the
  // others the whole line.
  const row rows[] = {
      {"K 2012-1-5 06:30:00", "K 2012-1-5 06:30:00"},
      {"K 2012-01-15", "K 2012-01-15"},           // no time
      {"K 06:30:00", "K 06:30:00"},               // no date
      {"K 2012-01-   06:30:00", "K 2012-01-   06:30:00"},  // a blank day is missing, not 0
      {"K 2012-01-15 06:3x:00", "06:3x:00"},      // the examined time text
      {"K :30 2012-01-15", " :30 2012-01-15"},  // fewer than two characters before the ":"
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line);
    card_file f = test_card(r.line);
    int y, mo, d, h, mi, s;
    EXPECT_EQ(test_error_of([&] { card_datetime(f, y, mo, d, h, mi, s); }),
              "\nERROR: Could not read date:\n" + std::string(r.shown) + "\n  Line 1\n  File: test.zfcards\n");
  }
}

// ---------------------------------------------------------------------------------------------------------
// card_bid and bndpath2id

TEST_F(test_card_parsers, bid_references) {
  for (const char* n : {"file.bid", "file.h5", "file.H5", "file.2dm"}) test_touch(n);
  struct row {
    const char* text;
    const char* file;
    const char* path;
    int id;
    int next;
  };
  const row rows[] = {
      {"K file.bid 3", "file.bid", "3", 3, 2},
      {"K ../case/file.bid 5", "../case/file.bid", "5", 5, 2},  // "../" from the control file's folder
      {"K file.2dm, 12", "file.2dm", "12", 12, 2},
      {"K file.h5 \"Boundary/Cellstring #2\"", "file.h5", "Boundary/Cellstring #2", 2, 2},
      {"K file.H5 'Boundary/Cellstring (4)'", "file.H5", "Boundary/Cellstring (4)", 4, 2},  // case-blind here
      {"K file.h5 Boundary/Cellstring #2", "file.h5", "Boundary/Cellstring", 1, 2},  // unquoted: ends at the blank
      {"K file.bid\n5\n", "file.bid", "5", 5, 3},  // the number on the next line
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    card_file ctl = test_card(std::string(r.text) + "\nNEXT 1\n");
    std::string file, path;
    int id = -1;
    card_bid(ctl, folder_, file, path, id);
    EXPECT_EQ(file, folder_ + r.file);
    EXPECT_EQ(path, r.path);
    EXPECT_EQ(id, r.id);
    EXPECT_EQ(ctl.next_line_number(), r.next);
  }
}

TEST_F(test_card_parsers, bid_errors) {
  // Both files exist, so file.txt fails on its type alone and "file.bid abc" gets as far as the
  // number.
  test_touch("file.txt");
  test_touch("file.bid");
  struct row {
    const char* line;
    std::string log;
  };
  const row rows[] = {
      {"K file.txt 1",
       "\nERROR: Unsupported Boundary ID File type:\n" + folder_ + "file.txt\n  File must be *.h5, *.2dm, or *.bid\n"},
      {"K missing.bid 1",
       "\nERROR: Could not find Boundary ID file:\n" + folder_ + "missing.bid\n  Named by K, line 1 of test.zfcards\n"},
      // A file with a folder part is looked for in the control file's folder as well.
      {"K sub/missing.bid 1",
       "\nERROR: Could not find Boundary ID file:\n" + folder_ + "sub/missing.bid\n  Named by K, line 1 of test.zfcards\n"},
      {"K file.bid abc", "\nERROR: Could not read the boundary string number:\nabc\n  Boundary ID file: " + folder_ +
                             "file.bid\n"},
      {"K file.bid",
       "\nERROR: Could not read Boundary ID card:\nK\n  The card needs a file and a cell string path or number\n"
       "  File: test.zfcards, line 1\n"},
      // A blank name names no file.
      {"K \"\" 1",
       "\nERROR: Could not read Boundary ID card:\nK\n  The card needs a file and a cell string path or number\n"
       "  File: test.zfcards, line 1\n"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line);
    card_file ctl = test_card(r.line);
    std::string file, path;
    int id = 0;
    EXPECT_EQ(test_error_of([&] { card_bid(ctl, folder_, file, path, id); }), r.log);
  }
}

TEST_F(test_card_parsers, bndpath2id_numbers) {
  struct row {
    const char* path;
    int id;
  };
  // The number stands after "#" or in brackets, and the last mark wins: S(2)#4 gives 4, S#4(2)
  // gives 2. The 3 in Cs#3/Named belongs to an earlier part of the path and is passed over. An
  // empty path, a name without a mark and an unclosed bracket give 1.
  const row rows[] = {
      {"Boundary/Cellstring #2", 2}, {"Cellstrings/Cs (12)   ", 12}, {"Cs#3/Named", 1}, {"Cellstring", 1},
      {"", 1},  {"Cs (7", 1},         {"S(2)#4", 4},                   {"S#4(2)", 2},
      {"Cs # 9", 9},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.path);
    int id = -1;
    bndpath2id(r.path, id);
    EXPECT_EQ(id, r.id);
  }
  // A mark without a whole number stops the run; falling back to 1 here would silently pick
  // another boundary string.
  for (const char* bad : {"Cs #x", "Cs (a)", "Cs #", "Cs #2.5"}) {
    SCOPED_TRACE(bad);
    int id = 0;
    EXPECT_EQ(test_error_of([&] { bndpath2id(bad, id); }),
              "\nERROR: Could not read the boundary string number from the cell string path:\n" + std::string(bad) +
                  "\n");
  }
}

}  // namespace
