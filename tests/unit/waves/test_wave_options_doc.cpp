// docs/WAVES.md's table of the options file against the reader: one row per option in the positional order
// (the order of a one-line options file), each row's tag read as its option, its default what the reader
// leaves without the option, and its range what the reader does with values on and beyond its bounds (a
// stop, or a value cut to the bound; a range "—" takes any integer).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "main/zefrin_def.h"
#include "test_wave_fixture.h"
#include "utilities/run_stopped.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

using namespace zefrin;

namespace {

struct test_doc_row {
  std::string tag, option, deflt, range;
  int line = 0;
};

std::string test_cell(const std::string& s) {
  const std::size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

std::string test_unquoted(const std::string& cell) {
  const std::size_t a = cell.find('`'), b = cell.find('`', a + 1);
  return a == std::string::npos || b == std::string::npos ? std::string() : cell.substr(a + 1, b - a - 1);
}

// The rows of the table whose header begins "| Tag | Option |".
std::vector<test_doc_row> test_option_rows() {
  std::vector<test_doc_row> rows;
  std::ifstream in(std::string(ZEFRIN_TEST_SOURCE_DIR) + "/docs/WAVES.md");
  std::string line;
  bool in_table = false;
  for (int n = 1; std::getline(in, line); ++n) {
    if (line.rfind("|", 0) != 0) {
      in_table = false;
      continue;
    }
    std::vector<std::string> cells;
    for (std::size_t at = 1, bar; (bar = line.find('|', at)) != std::string::npos; at = bar + 1)
      cells.push_back(test_cell(line.substr(at, bar - at)));
    if (cells.size() >= 2 && cells[0] == "Tag" && cells[1] == "Option") {
      in_table = true;
      continue;
    }
    if (!in_table || cells.size() < 6 || cells[0].rfind("---", 0) == 0) continue;
    rows.push_back({test_unquoted(cells[0]), test_unquoted(cells[1]), cells[3], cells[5], n});
  }
  return rows;
}

// The bounds of a Range cell: terms "A to B", "A or more", "at most B", joined by ", ", a term followed by
// " (cut to it)" moving a value beyond it onto it. "—" is no bound.
struct test_bounds {
  std::optional<double> lo, hi;
  bool hi_cut = false;
};

std::optional<test_bounds> test_parse_range(const std::string& cell) {
  test_bounds b;
  if (cell == "—") return b;
  const std::string num = "(-?[0-9]+(?:\\.[0-9]+)?)";
  const std::regex to("^" + num + " to " + num + "$"), more("^" + num + " or more$"), most("^at most " + num + "$");
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = cell.find(", ", start);
    std::string term = cell.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    bool cut = false;
    const std::string note = " (cut to it)";
    if (term.size() > note.size() && term.substr(term.size() - note.size()) == note) {
      cut = true;
      term.resize(term.size() - note.size());
    }
    std::smatch m;
    if (std::regex_match(term, m, to)) {
      b.lo = std::stod(m[1].str());
      b.hi = std::stod(m[2].str());
      b.hi_cut = cut;
    } else if (std::regex_match(term, m, more) && !cut) {
      b.lo = std::stod(m[1].str());
    } else if (std::regex_match(term, m, most)) {
      b.hi = std::stod(m[1].str());
      b.hi_cut = cut;
    } else {
      return std::nullopt;
    }
    if (comma == std::string::npos) return b;
    start = comma + 2;
  }
}

class wave_options_doc : public test_wave_fixture {
 protected:
  void SetUp() override {
    test_wave_fixture::SetUp();
    // Inline, the reader leaves the process's thread count alone.
    zefrin_def.noptset = optset_inline_waves;
  }
  // Reads an options file of the given text; true when the reader stopped the run.
  bool test_read(const std::string& text) {
    test_write("w.opt", text);
    wave_def.opts_in = card_file{};
    EXPECT_TRUE(wave_def.opts_in.open("w.opt"));
    testing::internal::CaptureStdout();
    bool stopped = false;
    try {
      wave_lib::options_read();
    } catch (const run_stopped&) {
      stopped = true;
    }
    testing::internal::GetCapturedStdout();
    return stopped;
  }
  // The value option k (25: inest) holds.
  static double test_value(int k) {
    if (k == 25) return wave_def.inest;
    if (k >= 10 && k <= 13) {
      const float* r[4] = {&wave_def.akap, &wave_def.bf, &wave_def.ark, &wave_def.arkr};
      return *r[k - 10];
    }
    return wave_lib::option_int(k);
  }
  // Offers value v to option k by its tag; the cells of a count follow it. True when the run stopped.
  bool test_offer(int k, const std::string& tag, double v, bool integer) {
    // bf counts only with a friction choice: without one it is taken as 0.
    std::string text = k == 11 ? "1 !ibf\n" : "";
    text += (integer ? std::to_string(static_cast<long long>(v)) : std::to_string(v)) + " " + tag + "\n";
    if (k == 4 || k == 25)
      for (long long n = 0; n < std::min<long long>(std::llabs(static_cast<long long>(v)), 4000); ++n)
        text += "1 1\n";
    return test_read(text);
  }
};

}  // namespace

TEST_F(wave_options_doc, every_option_has_its_row_in_the_positional_order_with_its_tag_default_and_range) {
  const std::vector<test_doc_row> rows = test_option_rows();
  ASSERT_EQ(rows.size(), 26u) << "docs/WAVES.md: one row per option and one for inest";
  for (int k = 0; k < 26; ++k) {
    const test_doc_row& row = rows[static_cast<std::size_t>(k)];
    const std::string where = "docs/WAVES.md line " + std::to_string(row.line) + " (" + row.option + "): ";
    // Name, order and tag.
    EXPECT_EQ(row.option, wave_lib::option_name(k)) << where << "row " << k + 1 << " is not the reader's";
    EXPECT_EQ(row.tag, wave_lib::option_tag_text(k)) << where << "tag";
    EXPECT_EQ(wave_lib::option_tag("1 " + row.tag), k) << where << "the reader takes the tag for another option";

    // Default: a file that sets nothing else.
    ASSERT_FALSE(test_read("!free\n")) << where;
    const double d = std::stod(row.deflt);
    EXPECT_NEAR(test_value(k), d, 1e-6) << where << "default " << row.deflt;

    // Range.
    const std::optional<test_bounds> b = test_parse_range(row.range);
    ASSERT_TRUE(b) << where << "range " << row.range << " has no plain bounds";
    const bool integer = k < 10 || k > 13;
    const double step = integer ? 1.0 : 0.01;
    auto expect = [&](double v, bool stop, const char* what) {
      EXPECT_EQ(test_offer(k, row.tag, v, integer), stop)
          << where << "range " << row.range << ": " << v << (stop ? " does not stop" : " stops") << " (" << what << ")";
    };
    if (!b->lo && !b->hi) {
      for (double v : {0.0, -1.0, 1000000.0}) expect(v, false, "no bound");
      continue;
    }
    if (b->lo) {
      expect(*b->lo - step, true, "below");
      expect(*b->lo, false, "lowest");
    }
    if (b->hi) {
      expect(*b->hi, false, "highest");
      expect(*b->hi + step, !b->hi_cut, "above");
      if (b->hi_cut) {
        EXPECT_NEAR(test_value(k), *b->hi, 1e-6) << where << "above the bound is not cut to it";
      }
    }
  }
}
