/*
 * Turns the words and numbers of a control-file line into settings for the sediment card readers.
 * Values come from the shared card_file through card_scalar or card_values, and grain sizes and
 * list values then pass the bounds of a related card before they are returned. Option words go
 * through same_start and match_word, which gives a table position or 0, and match_card_word adds
 * the warning for the 0. Percentile cards are recognised by their keyword, and their two digits
 * are then looked up in sed_def.
 */
#include "sediment/sed_card_values.h"

#include <charconv>
#include <string>
#include <vector>

#include "input/card_bounds.h"
#include "input/card_scalar.h"
#include "input/card_values.h"
#include "sediment/sed_def.h"
#include "sediment/sed_layers.h"
#include "utilities/diag_lib.h"

namespace zefrin::sed_cards_detail {

float read_scalar(card_file& f, std::string_view defaultunits, std::string_view internalunits, float x) {
  int ierr = 0;
  card_scalar(f, defaultunits, internalunits, x, ierr);
  return x;
}

void read_two_words(card_file& f, const std::string& kw, std::string& a, std::string& b) {
  card_values(f, kw).word(a, filename_len).word(b, filename_len);
}

float grain_size_mm(card_file& f, std::string_view kw, float d) {
  // A grain size of a list takes the bounds of the card of one grain size.
  return list_value_bounded(f, kw, d, "SEDIMENT_GRAIN_SIZE");
}

float list_value_bounded(card_file& f, std::string_view kw, float v, std::string_view card_of_one,
                         std::string_view block) {
  const card_bound* b = card_bound_of(card_of_one, block);
  double moved = 0.0;
  // A card without a row in the bounds table lets its value through unchecked.
  if (b && !inside(b->range, static_cast<double>(v), moved)) card_values(f, kw).fail(card_bound_phrase(*b));
  return v;
}

bool same_start(std::string_view word, std::string_view name, int n) {
  const auto n_chars = static_cast<std::size_t>(n);
  // The padding keeps a short word from matching: with n = 3, "CO" becomes "CO " and differs from
  // "CON".
  std::string a(word.substr(0, n_chars)), b(name.substr(0, n_chars));
  a.resize(n_chars, ' ');
  b.resize(n_chars, ' ');
  return a == b;
}

int match_word(std::string_view word, const array1<std::string>& names, int first, int last, int n) {
  for (int k = first; k <= last; ++k)
    if (n > 0 ? same_start(word, names(k), n) : word == names(k)) return k;
  return 0;
}

int match_card_word(const card_file& f, std::string_view kw, std::string_view word, const array1<std::string>& names,
                    int first, int last, int n, std::string_view outcome) {
  const int k = match_word(word, names, first, last, n);
  if (k == 0) {
    std::vector<std::string> words;
    for (int j = first; j <= last; ++j) words.push_back(names(j));
    warn_unknown_word(f, kw, word, outcome, words, "one of its words",
                      n > 0 ? "the words (their first " + std::to_string(n) + " letters count)" : "the words");
  }
  return k;
}

int read_layer_count(card_file& f, const std::string& kw) {
  card_values v(f, kw);
  int n = 0;
  v.integer(n);
  // Only the upper limit is tested here; a caller that needs 0 or more tests that itself.
  if (n > max_bed_layers) v.fail("a layer count or number of at most " + std::to_string(max_bed_layers));
  return n;
}

std::string free_text(float x) {
  char buf[32];
  // to_chars writes no terminating null, so the end pointer gives the length.
  const auto r = std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, r.ptr);
}

bool is_percentile_card(std::string_view kw) { return kw.size() >= 11 && kw.substr(3, 8) == "_DATASET"; }

int percentile_slot(std::string_view text, std::size_t first, const std::string& card) {
  int p = 0;
  // "D50_DATASET" with first = 1 gives 5 * 10 + 0 = 50. The size is tested before the characters,
  // so no index runs past the text.
  const bool digits = text.size() >= first + 2 && text[first] >= '0' && text[first] <= '9' &&
                      text[first + 1] >= '0' && text[first + 1] <= '9';
  if (digits) p = (text[first] - '0') * 10 + (text[first + 1] - '0');
  const int slot = digits && p >= 1 ? sed_def.iper(p) : 0;
  // A percentile without a slot would otherwise be dropped without a word.
  if (slot == 0) diag_lib::diag_print_error("Invalid percentile dataset card: " + card);
  return slot;
}

}  // namespace zefrin::sed_cards_detail
