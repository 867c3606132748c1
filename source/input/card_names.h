// The names of the control file's cards, for the report of a card no reader takes: the build takes them
// from the card tables of docs/CARDS.md, which a unit test holds equal to the cards the readers take.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zefrin {

// Every card name of the control file (all spellings), in the order of the document.
const std::vector<std::string>& known_cards();
// Every word of the blocks (all spellings).
const std::vector<std::string>& known_block_words();

// Edits between a and b: insertions, deletions, substitutions and swaps of two neighbouring characters,
// each counting one (the optimal string alignment distance).
int card_edit_distance(std::string_view a, std::string_view b);

// The one known card (with block_words, card or block word) within two edits of word (compared in upper
// case), or "" when none is, or when two are equally near. A word equal to a known one: "" too.
std::string nearest_card(std::string_view word, bool block_words = false);

}  // namespace zefrin
