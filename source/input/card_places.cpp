/*
 * Remembers the line each card was taken from and finds it again for messages printed after the
 * card loop. The records stand in card_pass_def.taken, and the lookups search them by keyword, by
 * a name in the line's text, or by line number. Where the last match counts, the search runs from
 * the newest record back; the lookups by line and by count run forward. Lookups by card fall back
 * on the control file, and those by file name on an empty place.
 */
#include "input/card_places.h"

#include <algorithm>
#include <string>
#include <vector>

#include "input/card_pass_def.h"

namespace zefrin {

// Cards inside a block are recorded while the block is read, so the opening card, noted after
// them, has to be put ahead of them. With three records and at = 1 it becomes the second of four;
// an at beyond the end appends it. A line number outside the file is recorded with empty text.
void note_card_taken(const card_file& f, std::string_view keyword, int line, std::size_t at) {
  std::vector<card_taken>& t = card_pass_def.taken;
  const std::string text = line >= 1 && line <= f.line_count() ? f.line(line) : std::string();
  t.insert(t.begin() + static_cast<std::ptrdiff_t>(std::min(at, t.size())),
           {std::string(keyword), "", f.name(), line, 0, text});
}

namespace {

diag_place place_of(const card_taken& c) {
  diag_place p;
  p.kind = place_card;
  p.file = c.file;
  p.card = c.keyword;
  p.block = c.block;
  p.block_line = c.block_line;
  p.line = c.line;
  p.card_line = c.line;
  return p;
}

diag_lib::where taken_place(const card_taken* c) {
  if (!c) return diag_lib::where::file(card_pass_def.control_file);
  return diag_lib::where(place_of(*c));
}

// Every card is one of no names.
bool one_of(std::initializer_list<std::string_view> names, const std::string& keyword) {
  return names.size() == 0 || std::find(names.begin(), names.end(), keyword) != names.end();
}

}  // namespace

namespace {

bool name_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
}

// The name stands in the text as a name of its own: not inside a longer name.
bool holds_name(const std::string& text, std::string_view name) {
  if (name.empty()) return false;
  // The search goes on one character past each rejected hit. For a.h5 in "ba.h5 a.h5" the hit at
  // position 1 follows the letter b and is passed over, and the hit at 6 is taken.
  for (std::size_t k = text.find(name); k != std::string::npos; k = text.find(name, k + 1)) {
    const std::size_t e = k + name.size();
    if ((k == 0 || !name_char(text[k - 1])) && (e >= text.size() || !name_char(text[e]))) return true;
  }
  return false;
}

bool reading_a_card() {
  for (const diag_place* p : diag_def.places)
    if (p->kind == place_card) return true;
  return false;
}

}  // namespace

diag_lib::where card_read_place(std::initializer_list<std::string_view> names, std::string_view holding) {
  const std::vector<card_taken>& t = card_pass_def.taken;
  for (auto it = t.rbegin(); it != t.rend(); ++it)
    if (one_of(names, it->keyword) && (holding.empty() || holds_name(it->text, holding))) return taken_place(&*it);
  return taken_place(nullptr);
}

diag_lib::where card_naming(std::string_view file, std::string_view path) {
  const std::size_t slash = file.find_last_of("/\\");
  const std::string_view base = slash == std::string_view::npos ? file : file.substr(slash + 1);
  if (reading_a_card()) return diag_lib::where(diag_place{});
  const std::vector<card_taken>& t = card_pass_def.taken;
  const auto holds_file = [&](const card_taken& c) { return holds_name(c.text, file) || holds_name(c.text, base); };
  // The card whose line holds the file and the path, else (a card may give the path alone, in the
  // model-parameters file) the path alone; without a path, the file.
  for (auto it = t.rbegin(); it != t.rend(); ++it)
    if (holds_file(*it) && (path.empty() || holds_name(it->text, path))) return taken_place(&*it);
  if (!path.empty())
    for (auto it = t.rbegin(); it != t.rend(); ++it)
      if (holds_name(it->text, path)) return taken_place(&*it);
  return diag_lib::where(diag_place{});
}

bool card_gave_file(const std::string& text, diag_place& place) {
  const std::vector<card_taken>& t = card_pass_def.taken;
  for (auto it = t.rbegin(); it != t.rend(); ++it) {
    list_reader r(it->text);
    std::string item;
    r.read(item);  // the keyword
    // item is cleared before each read, so a read that leaves it as it was cannot offer the
    // previous word again.
    for (item.clear(); r.read(item).ok() && !r.slashed(); item.clear()) {
      // A file's name: a word with an extension that begins with a letter, not a number.
      const std::size_t dot = item.find_last_of('.');
      double x = 0.0;
      // Numbers are ruled out before the extension is looked at, because 1.e5 would pass the
      // letter test below. A word without a dot, or ending in one, has no extension.
      if (dot == std::string::npos || dot + 1 >= item.size() || parse_real_item(item, x)) continue;
      const char c = item[dot + 1];
      if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) continue;
      const std::size_t slash = item.find_last_of("/\\");
      const std::string base = slash == std::string::npos ? item : item.substr(slash + 1);
      if (holds_name(text, item) || holds_name(text, base)) {
        place = place_of(*it);
        return true;
      }
    }
  }
  return false;
}

file_place reading(const card_file& f) { return file_place{card_naming(f.name()), f.place()}; }

dataset_place reading_dataset(std::string_view file, std::string_view path) {
  return dataset_place{card_naming(file, path), diag_lib::where::dataset(file, path)};
}

// A line number alone does not pick out one card, since cards inside blocks are in the same list.
// The record must also have no block and come from the control file.
diag_lib::where card_read_place_at(int line) {
  for (const card_taken& c : card_pass_def.taken)
    if (line > 0 && c.line == line && c.block.empty() && c.file == card_pass_def.control_file) return taken_place(&c);
  return taken_place(nullptr);
}

diag_lib::where card_read_place_nth(std::initializer_list<std::string_view> names, int n) {
  int k = 0;
  // The && raises k only for a matching keyword. With the records A, B, A and the name A, n = 2
  // gives the third record; an n below 1 or above the number of matches gives the control file.
  for (const card_taken& c : card_pass_def.taken)
    if (one_of(names, c.keyword) && ++k == n) return taken_place(&c);
  return taken_place(nullptr);
}

}  // namespace zefrin
