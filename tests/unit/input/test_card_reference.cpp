// docs/CARDS.md against the cards the program reads. The cards are not taken from a list kept by hand: every
// upper-case word that stands as a string in the sources (and every card the document names) is offered
// to the control file's card readers as the card loop offers it, once in an implicit and once in an
// explicit run, and the words a reader claims are the cards. A card a reader learns without a line in the
// document fails the test, and so does a line for a card no reader knows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "flow/flow_def.h"
#include "input/card_file.h"
#include "main/zefrin_def.h"
#include "stacking/setup_tables.h"
#include "test_fixture.h"
#include "utilities/diag_lib.h"

namespace zefrin {
namespace {

const std::string source_dir = ZEFRIN_TEST_SOURCE_DIR;
constexpr std::size_t keyword_width = 37;  // the card loop cuts keywords to this width

// Upper-case words standing alone in a string literal of the sources.
std::set<std::string> source_words() {
  std::set<std::string> words;
  const std::regex literal("\"([A-Z0-9][A-Z0-9_\\-]*[A-Z][A-Z0-9_\\-]*)\"");
  for (const auto& e : std::filesystem::recursive_directory_iterator(source_dir + "/source")) {
    const std::string ext = e.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    const std::string text = test_read(e.path());
    for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator(); ++it)
      words.insert((*it)[1].str());
  }
  return words;
}

// The cards of the document: the backquoted names in the first column of every table whose first header
// cell is "Card" (tables of block words start with "Word" and are not control-file cards).
std::set<std::string> documented_cards(std::vector<std::string>& twice) {
  std::set<std::string> cards;
  std::ifstream in(source_dir + "/docs/CARDS.md");
  std::string line;
  bool in_cards = false;
  const std::regex name("`([^`]+)`");
  while (std::getline(in, line)) {
    if (line.rfind("|", 0) != 0) {
      in_cards = false;
      continue;
    }
    std::string first = line.substr(1, line.find('|', 1) - 1);
    first.erase(0, first.find_first_not_of(' '));
    first.erase(first.find_last_not_of(' ') + 1);
    if (first == "Card") {
      in_cards = true;
      continue;
    }
    if (!in_cards || first.rfind("---", 0) == 0) continue;
    for (auto it = std::sregex_iterator(first.begin(), first.end(), name); it != std::sregex_iterator(); ++it)
      if (!cards.insert((*it)[1].str()).second) twice.push_back((*it)[1].str());
  }
  return cards;
}

// The card step whose reader claims the word as the first word of a control-file line ("" when none does):
// it says found, stops the run on the values that follow (which only a reader of the card reads), or
// reads lines past the card's own (a block).
std::string claimed_by(const std::string& word, bool explicit_run) {
  test_reset_keeping_log();
  zefrin_def.ctlfile = "cards.zfcards";
  for (const setup_step& s : default_steps())
    if (s.when == nullptr || s.when()) s.run();
  if (explicit_run) flow_def.isolscheme = solscheme_explicit;
  card_file ctl = card_file::from_text("cards.zfcards", word + " 1 1 1\nEND_PARAMETERS\n");
  std::string keyword;
  list_read(ctl, text_item{keyword, static_cast<int>(keyword_width)});
  for (const card_step& reader : card_steps()) {
    bool found = false;
    try {
      reader.cards(ctl, keyword, found);
    } catch (const std::exception&) {
      return reader.name;
    }
    if (found || ctl.last_line_number() > 1) return reader.name;
  }
  return {};
}

class test_card_reference : public test_in_folder {
 protected:
  test_card_reference() : test_in_folder("card_reference_") {}
};

TEST_F(test_card_reference, every_card_the_readers_know_has_its_line_and_no_other) {
  std::vector<std::string> twice;
  const std::set<std::string> documented = documented_cards(twice);
  ASSERT_GT(documented.size(), 100u) << "docs/CARDS.md not found or without card tables";
  EXPECT_TRUE(twice.empty()) << "named twice in docs/CARDS.md: " << ::testing::PrintToString(twice);

  std::set<std::string> candidates = source_words();
  candidates.insert(documented.begin(), documented.end());
  // The readers talk on the console; only their verdict matters here.
  testing::internal::CaptureStdout();
  std::map<std::string, std::string> known;  // card, the step that reads it
  for (const std::string& w : candidates) {
    std::string step = claimed_by(w, false);
    if (step.empty()) step = claimed_by(w, true);
    if (!step.empty()) known.emplace(w.substr(0, keyword_width), step);
  }
  testing::internal::GetCapturedStdout();

  std::set<std::string> documented_cut;  // as the card loop sees them
  for (const std::string& d : documented) documented_cut.insert(d.substr(0, keyword_width));
  std::vector<std::string> undocumented, unknown;
  for (const auto& [k, step] : known)
    if (!documented_cut.count(k)) undocumented.push_back(k + " (" + step + ")");
  for (const std::string& d : documented)
    if (!known.count(d.substr(0, keyword_width))) unknown.push_back(d);
  auto joined = [](const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& x : v) s += "\n  " + x;
    return s;
  };
  EXPECT_TRUE(undocumented.empty()) << undocumented.size() << " cards without a line in docs/CARDS.md (and the"
                                    << " card step that reads them):" << joined(undocumented);
  EXPECT_TRUE(unknown.empty()) << unknown.size() << " cards of docs/CARDS.md that no reader knows:" << joined(unknown);
}

}  // namespace
}  // namespace zefrin
