/*
 * Checks list_read_text on single records and list_read on a card_file that moves from line to
 * line. The largest test feeds one table of records to a compiled Fortran program and to
 * list_read_text and compares the results in step, so both must keep the table's order. The
 * shorter tests start targets from known values, which shows whether a null, missing or refused
 * item left them alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "input/card_file.h"

using namespace zefrin;
namespace fs = std::filesystem;

namespace {

// The process id keeps test processes that run at the same time apart, and clearing the folder
// first drops what an earlier process with the same id left. The caller removes the folder.
fs::path test_tmpdir(const std::string& name) {
  fs::path d = fs::temp_directory_path() / ("zefrin_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// Fortran fixes only the sign of a read's status: 0 for success, positive for an error, negative
// for end of file. The numbers differ between compilers, so 5010 and 1 both become 1.
int sign_of(int ios) { return ios > 0 ? 1 : (ios < 0 ? -1 : 0); }

// Records in the reference table; the digit is the pattern of targets (see list_read_reference.f90).
const char* const reference_cases[] = {
    "1 K 0.025",
    "1 K 10 'ft'",
    "1 K 10 ft",
    "1 K 2",
    "1 K",
    "1 K abc",
    "1 K 10ft",
    "1 K 5 ! comment",
    "1 K 20 deg celcius",
    "1 K 1.5d0 m",
    "1 K 1.5D-2 m x",
    "1 K, 3.0, m, y",
    "1 K , 3.0 , m , y",
    "1 K 5 2*a",
    "1 K 5 /",
    "1 K 5/",
    "1 K ,, m q",
    "1 'K K' 7 'm s' t",
    "1 K 1e3 'it''s' u",
    "1 K +.5E+2 a b",
    "1 K .5 a b",
    "1 K 5. a b",
    "1 K -7 a b",
    "1 K 1.0e a b",
    "1 K 1.5+3 a b",
    "1 K\t7\tm\tn",
    "1 K \"dq 'x'\" m n",
    "1 K 3* ",
    "1 K  ,  , ,",
    "2 1 2 3",
    "2 1,,3",
    "2 2*7 8",
    "2 1 2.5 3",
    "2 -4 +5 6",
    "2 1 2 /",
    "2 3*",
    "2 ,2",
    "2 1 2",
    "2 1 x 3",
    "2 9999999999 1 1",
    "3 T F",
    "3 .TRUE. .false.",
    "3 true f",
    "3 x t",
    "3 ,t",
    "4 abc def",
    "4 'a b' \"c,d\"",
    "4 abcdefghijklmnopqrstuvwxyzabcdefghijklmnop xyz",
    "4 a,b",
    "4 a / b",
};

}  // namespace

// Our reader against the compiler's own list-directed read, record by record.
TEST(card_file, list_read_matches_fortran_reference) {
  // FAIL() returns from the test, so a machine without the compiler reports a failure, not a skip.
  if (std::system("command -v gfortran >/dev/null 2>&1") != 0) FAIL() << "gfortran is needed for this test";
  const fs::path dir = test_tmpdir("listread");
  const std::string src = std::string(ZEFRIN_TEST_SOURCE_DIR) + "/tests/unit/input/list_read_reference.f90";
  const std::string cmd = "cd '" + dir.string() + "' && gfortran -o ref '" + src + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  {
    std::ofstream out(dir / "cases.txt");
    for (const char* c : reference_cases) out << c << "\n";
  }
  const std::string run = "cd '" + dir.string() + "' && ./ref > out.txt";
  ASSERT_EQ(std::system(run.c_str()), 0);
  std::ifstream in(dir / "out.txt");
  // Hands out the reference output line by line. Each case below must take a status and then one
  // line per target, even when the read failed; one line too few or too many would shift all later
  // comparisons.
  auto next = [&in]() {
    std::string l;
    std::getline(in, l);
    return l;
  };
  auto bracket = [](const std::string& s) { return "[" + s + "]"; };
  for (const char* c : reference_cases) {
    const std::string rec = std::string(c).substr(2);
    SCOPED_TRACE(rec);
    const int ref_ios = std::stoi(next());
    switch (c[0]) {
      case '1': {
        // Null items keep these values, as unit does in "K 5 /", so the reference has to start
        // from the same ones.
        std::string kw = "preset", unit = "preset", suffix = "-";
        float v = -9999.0f;
        const int ios = list_read_text(rec, text_item{kw, 37}, v, text_item{unit, 10}, text_item{suffix, 1});
        // Declarators in one statement are initialised from left to right, so the four calls take
        // their lines in order.
        const std::string rkw = next(), rv = next(), runit = next(), rsuf = next();
        EXPECT_EQ(sign_of(ios), sign_of(ref_ios));
        // After a failed read Fortran leaves the items undefined, so only the status can be
        // compared.
        if (ios == 0) {
          EXPECT_EQ(bracket(kw), rkw);
          EXPECT_FLOAT_EQ(v, std::strtof(rv.c_str(), nullptr));
          EXPECT_EQ(bracket(unit), runit);
          EXPECT_EQ(bracket(suffix.empty() ? " " : suffix), rsuf);
        }
        break;
      }
      case '2': {
        int i = -1, j = -2, k = -3;
        const int ios = list_read_text(rec, i, j, k);
        const int ri = std::stoi(next()), rj = std::stoi(next()), rk = std::stoi(next());
        EXPECT_EQ(sign_of(ios), sign_of(ref_ios));
        if (ios == 0) {
          EXPECT_EQ(i, ri);
          EXPECT_EQ(j, rj);
          EXPECT_EQ(k, rk);
        }
        break;
      }
      case '3': {
        bool l1 = false, l2 = true;
        const int ios = list_read_text(rec, l1, l2);
        const std::string r1 = next(), r2 = next();
        EXPECT_EQ(sign_of(ios), sign_of(ref_ios));
        if (ios == 0) {
          EXPECT_EQ(l1 ? "T" : "F", r1);
          EXPECT_EQ(l2 ? "T" : "F", r2);
        }
        break;
      }
      case '4': {
        std::string a = "preset", b = "preset";
        const int ios = list_read_text(rec, text_item{a, 37}, text_item{b, 37});
        const std::string ra = next(), rb = next();
        EXPECT_EQ(sign_of(ios), sign_of(ref_ios));
        if (ios == 0) {
          EXPECT_EQ(bracket(a), ra);
          EXPECT_EQ(bracket(b), rb);
        }
        break;
      }
    }
  }
  fs::remove_all(dir);
}

// Paths survive unquoted: only a slash standing alone ends the record.
TEST(card_file, slash_inside_an_unquoted_item_is_kept) {
  std::string kw, file, path = "unchanged";
  EXPECT_EQ(list_read_text("GRID_FILE grids/bay_grid.h5 /", text_item{kw, 37}, file, path), io_ok);
  EXPECT_EQ(file, "grids/bay_grid.h5");
  EXPECT_EQ(path, "unchanged");
  std::string unit;
  float v = 0;
  EXPECT_EQ(list_read_text("K 5 m/s", kw, v, unit), io_ok);
  EXPECT_EQ(unit, "m/s");
  EXPECT_EQ(list_read_text("K /abs/path.h5", kw, file), io_ok);
  EXPECT_EQ(file, "/abs/path.h5");
}

// A NUL character would end the name where the system takes it ("ba\0y.cart" opened as "ba"): a text item
// that holds one is refused, quoted or not, and its target is left as it was.
TEST(card_file, a_text_item_holding_a_nul_is_an_error) {
  const std::string nul(1, '\0');
  for (const std::string& line : {"GRID_FILE \"ba" + nul + "y.cart\"", "GRID_FILE ba" + nul + "y.cart"}) {
    std::string kw, file = "unchanged", cut = "unchanged";
    EXPECT_EQ(list_read_text(line, kw, file), io_error);
    EXPECT_EQ(file, "unchanged");
    // Cut to 2 characters the name would be "ba", without the NUL. It is refused all the same, so
    // the check covers more than the part that is kept.
    EXPECT_EQ(list_read_text(line, kw, text_item{cut, 2}), io_error);
    EXPECT_EQ(cut, "unchanged");
  }
}

// A value beyond the range of a 4-byte real is refused rather than read as infinity.
TEST(card_file, real_overflow_is_an_error) {
  float v = 1.0f;
  double d = 0.0;
  // 1e40 lies above the largest 4-byte real, about 3.4e38, but well within an 8-byte one.
  EXPECT_EQ(list_read_text("1e40", v), io_error);
  EXPECT_EQ(v, 1.0f);
  EXPECT_EQ(list_read_text("1e40", d), io_ok);
  EXPECT_EQ(d, 1e40);
}

TEST(card_file, reads_go_on_into_next_lines_and_leave_the_cursor_after_them) {
  card_file f = card_file::from_text("test.zfcards", "CARD_A\n  \n5.5 'm'\nNEXT 1\n! comment\n");
  std::string kw;
  ASSERT_TRUE(list_read(f, text_item{kw, 37}) == io_ok);
  EXPECT_EQ(kw, "CARD_A");
  EXPECT_EQ(f.next_line_number(), 2);
  f.backspace();
  float v = 0;
  std::string unit;
  EXPECT_EQ(list_read(f, kw, v, unit), io_ok);  // the value continues two lines down
  EXPECT_FLOAT_EQ(v, 5.5f);
  EXPECT_EQ(unit, "m");
  EXPECT_EQ(f.next_line_number(), 4);
  std::string line;
  ASSERT_TRUE(f.read_line(line));
  EXPECT_EQ(line, "NEXT 1");
  int n = 0;
  EXPECT_EQ(list_read(f, n), io_error);  // "!" is not an integer
  EXPECT_TRUE(f.at_end());
  EXPECT_EQ(list_read(f, kw), io_end);
}

TEST(card_file, end_of_file_during_a_read_is_io_end) {
  // The last line counts although no line break ends it: b is filled from it, then the file ends
  // before a value for j, which keeps its 7.
  card_file f = card_file::from_text("x", "A 1\nB");
  std::string a, b;
  int i = 0, j = 7;
  EXPECT_EQ(list_read(f, a, i), io_ok);
  EXPECT_EQ(list_read(f, b, j), io_end);
  EXPECT_EQ(b, "B");
  EXPECT_EQ(j, 7);
}

TEST(card_file, missing_file_is_not_created) {
  const fs::path dir = test_tmpdir("missing");
  card_file f;
  EXPECT_FALSE(f.open((dir / "nope.zfcards").string()));
  EXPECT_FALSE(fs::exists(dir / "nope.zfcards"));
  EXPECT_FALSE(f.open(dir.string()));  // a folder is not a file
  {
    // Binary mode keeps "\r\n" as written on every platform. Reading must drop the "\r", and the
    // final line break must not add a third line.
    std::ofstream out(dir / "crlf.txt", std::ios::binary);
    out << "A 1\r\nB 2\r\n";
  }
  ASSERT_TRUE(f.open((dir / "crlf.txt").string()));
  EXPECT_EQ(f.line_count(), 2);
  EXPECT_EQ(f.line(2), "B 2");
  fs::remove_all(dir);
}
