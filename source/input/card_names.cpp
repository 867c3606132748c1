#include "input/card_names.h"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace zefrin {

const std::vector<std::string>& known_cards() {
  static const std::vector<std::string> names = {
#include "card_names.inc"
  };
  return names;
}

const std::vector<std::string>& known_block_words() {
  static const std::vector<std::string> names = {
#include "block_words.inc"
  };
  return names;
}

int card_edit_distance(std::string_view a, std::string_view b) {
  const std::size_t n = a.size(), m = b.size();
  // Three rows of the table: two back (for swaps), the last one and the current one.
  std::vector<int> back2(m + 1), back(m + 1), row(m + 1);
  std::iota(back.begin(), back.end(), 0);
  for (std::size_t i = 1; i <= n; ++i) {
    row[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= m; ++j) {
      const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
      row[j] = std::min({back[j] + 1, row[j - 1] + 1, back[j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) row[j] = std::min(row[j], back2[j - 2] + 1);
    }
    back2.swap(back);
    back.swap(row);
  }
  return back[m];
}

namespace {

// A lower bound of card_edit_distance: the characters one word holds more of than the other (an insertion,
// deletion or substitution changes that count by one at most, a swap not at all). Cheap, it passes over
// most of the names before the distance is worked out.
int bag_distance(std::string_view a, std::string_view b) {
  int count[128] = {};
  for (char c : a) ++count[static_cast<unsigned char>(c) & 127];
  for (char c : b) --count[static_cast<unsigned char>(c) & 127];
  int more = 0, fewer = 0;
  for (int v : count) (v > 0 ? more : fewer) += v > 0 ? v : -v;
  return std::max(more, fewer);
}

}  // namespace

std::string nearest_card(std::string_view word, bool block_words) {
  std::string up(word);
  for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  constexpr int most = 2;
  int best = most + 1;
  std::string_view found;
  bool tie = false;
  // True when word is the name itself.
  const auto same_or_near = [&](const std::string& name) {
    // The card loop cuts a keyword to 37 characters: the cut form is the one a reader knows.
    const std::string_view card = std::string_view(name).substr(0, 37);
    if (card == word) return true;
    // Lengths that differ by more than the edits allowed cannot be near.
    const std::size_t dl = card.size() > up.size() ? card.size() - up.size() : up.size() - card.size();
    if (dl > static_cast<std::size_t>(most) || bag_distance(up, card) > most) return false;
    const int d = card_edit_distance(up, card);
    if (d < best) {
      best = d;
      found = card;
      tie = false;
    } else if (d == best && found != card) {
      tie = true;
    }
    return false;
  };
  for (const std::string& n : known_cards())
    if (same_or_near(n)) return {};
  if (block_words)
    for (const std::string& n : known_block_words())
      if (same_or_near(n)) return {};
  return tie ? std::string() : std::string(found);
}

}  // namespace zefrin
