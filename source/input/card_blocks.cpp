/*
 * Reports words that a block of the control file does not know, as warnings or in one final error.
 * Warnings and error share the list card_pass_def.not_found, where a block's words are those from
 * its mark onward.
 */
#include "input/card_blocks.h"

#include <string>
#include <vector>

#include "input/card_not_found.h"
#include "input/card_pass_def.h"
#include "utilities/diag_lib.h"

namespace zefrin {

void warn_unknown_block_card(const card_file& f, std::string_view block, std::string_view word) {
  note_block_word_not_found(f, block, word);
  diag_lib::diag_print_warning("Card " + std::string(word) + " not found in block " + std::string(block) +
                               ", line " + std::to_string(f.last_line_number()) + " of " + f.name());
}

// The mark is the list's length, so it holds only while entries are appended, never removed.
std::size_t block_words_mark() { return card_pass_def.not_found.size(); }

bool block_words_since(std::size_t mark) { return card_pass_def.not_found.size() > mark; }

void stop_block_lost(const card_file& f, const std::string& what, std::size_t mark) {
  std::vector<std::string> lines{what};
  const auto& list = card_pass_def.not_found;
  // Starting at mark keeps the words of earlier blocks out of this error.
  for (std::size_t k = mark; k < list.size(); ++k) {
    const card_not_found& c = list[k];
    std::string l = "  Card " + c.keyword + " not found in block " + c.block + ", line " + std::to_string(c.line);
    if (!c.near.empty()) l += "; did you mean " + c.near + "?";
    lines.push_back(l);
  }
  lines.push_back("  Block ending at line " + std::to_string(f.last_line_number()) + " of " + f.name());
  diag_lib::diag_print_error_v(lines);
}

}  // namespace zefrin
