// The kinds of file a run writes and how a continued run carries each on: the program's list against
// docs/OUTPUTS.md's continuation table, row for row, and the rule of a records kind on a file.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "output/hotstart_def.h"
#include "output/out_files.h"
#include "output/test_out_fixture.h"

namespace zefrin {
namespace {

// The rows of the table whose header is "| Kind | Files | A continued run |": kind -> its rule's word.
std::map<std::string, std::string> documented_kinds(int& rows) {
  std::ifstream in(std::string(ZEFRIN_TEST_SOURCE_DIR) + "/docs/OUTPUTS.md");
  std::map<std::string, std::string> kinds;
  std::string line;
  bool in_table = false;
  rows = 0;
  auto cell = [](const std::string& s, std::size_t& at) {
    const std::size_t end = s.find('|', at);
    std::string c = s.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? s.size() : end + 1;
    const std::size_t a = c.find_first_not_of(' '), b = c.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : c.substr(a, b - a + 1);
  };
  while (std::getline(in, line)) {
    const std::size_t bar = line.find('|');
    if (bar == std::string::npos) {
      in_table = false;
      continue;
    }
    std::size_t at = bar + 1;
    const std::string kind = cell(line, at), files = cell(line, at), rule = cell(line, at);
    if (kind == "Kind" && rule == "A continued run") {
      in_table = true;
      continue;
    }
    if (!in_table || kind.starts_with("---")) continue;
    ++rows;
    // The rule's word leads its cell in bold.
    const std::size_t stop = rule.find("**", 2);
    kinds[kind] = rule.starts_with("**") && stop != std::string::npos ? rule.substr(2, stop - 2) : rule;
  }
  return kinds;
}

TEST(test_out_files, every_kind_with_its_rule_in_the_continuation_table) {
  int rows = 0;
  const std::map<std::string, std::string> documented = documented_kinds(rows);
  ASSERT_FALSE(documented.empty()) << "docs/OUTPUTS.md has no continuation table";
  for (const out_kind_row& k : out_kinds) {
    const auto it = documented.find(std::string(k.name));
    ASSERT_NE(it, documented.end()) << "no row for the " << k.name;
    EXPECT_EQ(it->second, carried_on_word(k.how)) << k.name;
  }
  // No row of the table that the program does not know, none twice.
  EXPECT_EQ(rows, static_cast<int>(out_kinds.size()));
  EXPECT_EQ(documented.size(), out_kinds.size());
}

class test_out_records : public test_out {};

// A records file of a continued run: its header and the records up to the time kept, byte for byte, then the
// run's own; a cold start writes it afresh with its header; a helper of another rule is refused.
TEST_F(test_out_records, a_continued_file_keeps_its_header_and_the_records_up_to_the_restart) {
  const std::string f = test_path("log.csv");
  const std::string first = "time, volume\n  0.1000000E+01,  2.0\n  0.2000000E+01,  3.0\n  0.3000000E+01,  4.0\n";
  std::ofstream(f, std::ios::binary) << first;
  hot_def.coldstart = false;
  hot_def.hotstarttime = 2.0f;
  {
    std::ofstream out;
    open_records(out, out_kind::dredge_log, f, "time, volume\n", record_hours_first, continued_until() + 1e-6);
    out << "  0.3000000E+01,  5.0\n";
  }
  EXPECT_EQ(test_read(f), "time, volume\n  0.1000000E+01,  2.0\n  0.2000000E+01,  3.0\n  0.3000000E+01,  5.0\n");
  hot_def.coldstart = true;
  {
    std::ofstream out;
    open_records(out, out_kind::dredge_log, f, "time, volume\n", record_hours_first, continued_until());
  }
  EXPECT_EQ(test_read(f), "time, volume\n");
  EXPECT_THROW(keep_steps(out_kind::dredge_log, f, 1.0), run_stopped);
}

}  // namespace
}  // namespace zefrin
