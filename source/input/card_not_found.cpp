/*
 * Records the control-file keywords and block words that nothing recognised, and words the
 * messages about them. A card is recorded and printed at once, while a block word is only recorded
 * here. Both go onto card_pass_def.not_found with the nearest known name already looked up, so the
 * closing list needs no second search. Printing that list leaves the records in place, so it can
 * be printed again later with those met since.
 */
#include "input/card_not_found.h"

#include <vector>

#include "input/card_names.h"
#include "input/card_pass_def.h"
#include "utilities/diag_lib.h"

namespace zefrin {

std::string did_you_mean(std::string_view word, bool block_words) {
  const std::string near = nearest_card(word, block_words);
  return near.empty() ? std::string() : "; did you mean " + near + "?";
}

void report_card_not_found(const card_file& f, const std::string& keyword, int line) {
  card_pass_def.not_found.push_back({keyword, line, f.name(), "", nearest_card(keyword)});
  diag_lib::diag_print_lines({keyword + " not found, line " + std::to_string(line) + " of " + f.name() +
                              did_you_mean(keyword)});
}

void note_block_word_not_found(const card_file& f, std::string_view block, std::string_view word) {
  card_pass_def.not_found.push_back(
      {std::string(word), f.last_line_number(), f.name(), std::string(block), nearest_card(word, true)});
}

void print_cards_not_found() {
  const std::vector<card_not_found>& list = card_pass_def.not_found;
  if (list.empty()) return;
  const std::size_t n = list.size();
  std::vector<std::string> lines{"", "WARNING: " + std::to_string(n) + (n == 1 ? " card was" : " cards were") +
                                         " not found and skipped:"};
  for (const card_not_found& c : list) {
    std::string l = "  " + c.keyword + ", line " + std::to_string(c.line) + " of " + c.file;
    // block is empty for a card of the control file itself, so only a word met inside a block
    // names one.
    if (!c.block.empty()) l += " (in block " + c.block + ")";
    if (!c.near.empty()) l += "; did you mean " + c.near + "?";
    lines.push_back(l);
  }
  lines.emplace_back("");
  diag_lib::diag_print_lines(lines);
}

}  // namespace zefrin
