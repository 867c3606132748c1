// What the sediment card reader and its two blocks share besides the card-value readers of
// input/card_values.h: a value with its unit, a file and a path, and the comparisons of option words (as
// written, on their leading characters or in full).
#pragma once

#include <string>
#include <string_view>

#include "input/card_file.h"
#include "input/card_values.h"
#include "utilities/arrays.h"

namespace zefrin::sed_cards_detail {

inline constexpr int keyword_len = 37;
inline constexpr int filename_len = 200;
inline constexpr int word_len = 32;

// A value with its optional unit, returned in internalunits; x is the setting the card replaces.
float read_scalar(card_file& f, std::string_view defaultunits, std::string_view internalunits, float x = 0.0f);
// Two words of a card line, read as written: a file and a path.
void read_two_words(card_file& f, const std::string& kw, std::string& a, std::string& b);

// The first n characters of the word and of the name agree (each blank-padded to n).
bool same_start(std::string_view word, std::string_view name, int n);
// Position of the first word of the table whose first n characters the word has (n = 0: the whole
// word); 0 when none has.
int match_word(std::string_view word, const array1<std::string>& names, int first, int last, int n);
// match_word for a card's word just read from f: no match warns naming the card, the word, the outcome (what
// the card does instead) and the words taken.
int match_card_word(const card_file& f, std::string_view kw, std::string_view word, const array1<std::string>& names,
                    int first, int last, int n, std::string_view outcome = "nothing changed");

// The most bed layers a run may have: far more than any bed description needs (a thousand layers of a
// centimetre are ten metres of bed), and few enough that the layer records and the per-cell layer tables
// fit. A layer number or count above it stops the run naming the card, its line and the file.
inline constexpr int max_bed_layers = 1000;
int read_layer_count(card_file& f, const std::string& kw);

// A grain size a card gives (mm, after its unit): above 0 and at most max_grain_mm (sed_layers.h), as the
// percentile datasets' sizes, or the run stops at the card; a size beyond any grain would reach the
// transport formulas and fail their solve at the first step.
float grain_size_mm(card_file& f, std::string_view kw, float d);

// A value of a card's list that has the kind of another card's one value (a class's fall velocity, a layer's
// thickness) takes that card's bounds (its name, and the block it stands in): outside them the run stops at
// the list's card.
float list_value_bounded(card_file& f, std::string_view kw, float v, std::string_view card_of_one,
                         std::string_view block = {});

// The shortest text that reads back as x, for message lines.
std::string free_text(float x);

// A card whose keyword has "_DATASET" in characters 4 to 11 names a percentile dataset (D50_DATASET).
bool is_percentile_card(std::string_view kw);
// The slot of the two-digit percentile in characters at (first, first + 1) of text; stops the run naming
// the card when they are not digits or the percentile has no slot.
int percentile_slot(std::string_view text, std::size_t first, const std::string& card);

}  // namespace zefrin::sed_cards_detail
