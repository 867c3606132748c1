/*
 * Loads text into memory as lines and takes typed values from them one item at a time. The cursor
 * of a card_file is shared with list_reader: it is the index of the next line and also the 1-based
 * number of the last line read, and a reader moves it as soon as it takes a line. A typed read
 * gets its raw item from next_item, for numbers and logicals through numeric_item, then converts
 * it and writes the target only on success. Pending repeats and a slash are kept between calls and
 * answered before any more text is scanned.
 */
#include "input/card_file.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "utilities/run_files.h"

namespace zefrin {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// A line end closes a line rather than opening another, so "a\n" gives one line and "a\n\nb" gives
// three, the middle one empty. One carriage return before the line end is dropped, so files with
// either kind of line end give the same lines.
void split_lines(std::string_view text, std::vector<std::string>& lines) {
  lines.clear();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view l = text.substr(start, end - start);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    lines.emplace_back(l);
    start = end + 1;
  }
}

// Takes off blanks only; a trailing tab stays.
void trim_trailing_blanks(std::string& s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  s.resize(n);
}

}  // namespace

bool card_file::open(const std::string& path) { return read_file(path, true); }

bool card_file::open_own(const std::string& path) { return read_file(path, false); }

// The old lines and cursor are dropped before anything can fail, so an object used again never
// shows the previous file's text under the new name.
bool card_file::read_file(const std::string& path, bool input) {
  name_ = path;
  lines_.clear();
  cursor_ = 0;
  std::error_code ec;
  // The error_code form reports a failure as false instead of throwing. A directory is turned away
  // here because some systems let a stream open one.
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  if (input) note_input(path);
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  split_lines(ss.str(), lines_);
  return true;
}

card_file card_file::from_text(std::string name, std::string_view text) {
  card_file f;
  f.name_ = std::move(name);
  split_lines(text, f.lines_);
  return f;
}

diag_lib::where card_file::place() const {
  diag_place p;
  p.kind = place_file;
  p.file = name_;
  // A pointer, not a copy: a message issued later reports the line reached by then. This is why
  // the card_file must neither move nor die while the place is in use.
  p.line_now = &cursor_;
  p.source = this;
  return diag_lib::where(std::move(p));
}

diag_lib::where card_file::card_place(std::string_view card) const {
  diag_place p;
  p.kind = place_card;
  p.file = name_;
  p.card = std::string(card);
  // The card's own line is copied now, while line_now goes on following the cursor, so a message
  // can tell the card from a later line read on its behalf.
  p.card_line = cursor_;
  p.line_now = &cursor_;
  p.source = this;
  return diag_lib::where(std::move(p));
}

bool card_file::read_line(std::string& line) {
  if (at_end()) return false;
  line = lines_[static_cast<std::size_t>(cursor_)];
  ++cursor_;
  return true;
}

void card_file::backspace() {
  if (cursor_ > 0) --cursor_;
}

// ---------------------------------------------------------------------------------------------------------
// Item conversions

bool parse_int_item(std::string_view item, long long& x) {
  // The target is written only after the whole item has passed, so a bad item leaves it as it was.
  // An empty item or a sign alone fails.
  std::size_t p = 0;
  bool neg = false;
  if (p < item.size() && (item[p] == '+' || item[p] == '-')) neg = item[p++] == '-';
  if (p >= item.size()) return false;
  long long v = 0;
  for (; p < item.size(); ++p) {
    const char c = item[p];
    if (c < '0' || c > '9') return false;
    // Tests for overflow before multiplying, as signed overflow is undefined. With v =
    // 922337203685477580 a next digit of 7 passes and 8 is refused. The sign is applied
    // afterwards, so the most negative long long is refused too.
    if (v > (LLONG_MAX - (c - '0')) / 10) return false;
    v = v * 10 + (c - '0');
  }
  x = neg ? -v : v;
  return true;
}

bool parse_real_item(std::string_view item, double& x) {
  // Accepted: [sign] digits [. digits] [exponent], where the exponent is a letter E, D or Q with an
  // optional sign, or a sign alone ("1.5+3"); also Inf, Infinity and NaN in any case.
  std::string s;
  // The item is rebuilt in s in the form strtod understands, so that "1.5d0" becomes "1.5e0" and
  // "1.5+3" becomes "1.5e+3", which is 1500.
  s.reserve(item.size() + 1);
  std::size_t p = 0;
  if (p < item.size() && (item[p] == '+' || item[p] == '-')) s += item[p++];
  std::string rest(item.substr(p));
  std::string lower;
  for (char c : rest) lower += static_cast<char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
  if (lower == "inf" || lower == "infinity" || lower == "nan") {
    x = std::strtod((s + lower).c_str(), nullptr);
    return true;
  }
  int digits = 0;
  while (p < item.size() && item[p] >= '0' && item[p] <= '9') { s += item[p++]; ++digits; }
  if (p < item.size() && item[p] == '.') {
    s += item[p++];
    while (p < item.size() && item[p] >= '0' && item[p] <= '9') { s += item[p++]; ++digits; }
  }
  // "5." and ".5" each have a digit and pass; "." or a sign alone does not.
  if (digits == 0) return false;
  if (p < item.size()) {
    const char c = item[p];
    if (c == 'e' || c == 'E' || c == 'd' || c == 'D' || c == 'q' || c == 'Q') {
      ++p;
    } else if (c != '+' && c != '-') {
      return false;
    }
    // When the exponent is a sign alone, p still stands on that sign, and the next line copies it
    // after this letter.
    s += 'e';
    if (p < item.size() && (item[p] == '+' || item[p] == '-')) s += item[p++];
    int edigits = 0;
    while (p < item.size() && item[p] >= '0' && item[p] <= '9') { s += item[p++]; ++edigits; }
    if (edigits == 0 || p != item.size()) return false;
  }
  errno = 0;
  const double v = std::strtod(s.c_str(), nullptr);
  // ERANGE is also set for values too small for a double; those are accepted as strtod returns
  // them, and only an overflow to infinity fails.
  if (errno == ERANGE && std::isinf(v)) return false;
  x = v;
  return true;
}

// Only the first letter after an optional point decides; whatever follows it is not looked at, so
// "T", ".true." and "Tide" all read as true.
bool parse_logical_item(std::string_view item, bool& x) {
  std::size_t p = 0;
  if (p < item.size() && item[p] == '.') ++p;
  if (p >= item.size()) return false;
  const char c = item[p];
  if (c == 't' || c == 'T') { x = true; return true; }
  if (c == 'f' || c == 'F') { x = false; return true; }
  return false;
}

// ---------------------------------------------------------------------------------------------------------
// list_reader

list_reader::list_reader(card_file& f) : file_(&f) {}

list_reader::list_reader(std::string_view text) : text_(text), have_line_(true) {}

list_reader::~list_reader() { finish(); }

// The flag makes a second call harmless, which matters because list_read calls this and the
// destructor then calls it again.
void list_reader::finish() {
  if (finished_) return;
  finished_ = true;
  // A read that took no item still passes over one line, as every read starts on a new line.
  if (file_ && !touched_ && status_ == io_ok && !file_->at_end()) ++file_->cursor_;
}

// The cursor moves when the line is taken, not when it is used up, so items left on it are skipped
// by the next reader. The line is copied into text_, where pos_ counts from its start.
bool list_reader::fill_line() {
  if (!file_ || file_->at_end()) {
    status_ = io_end;
    return false;
  }
  text_ = file_->lines_[static_cast<std::size_t>(file_->cursor_)];
  ++file_->cursor_;
  pos_ = 0;
  have_line_ = true;
  touched_ = true;
  return true;
}

// Needs pos_ to be inside the text, on the item's first character; next_item_raw checks this
// before calling.
bool list_reader::scan_item(std::string& item, bool& quoted) {
  item.clear();
  quoted = false;
  const char q = text_[pos_];
  if (q == '\'' || q == '"') {
    quoted = true;
    ++pos_;
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == q) {
        // Two quotes in a row stand for one and do not close the item: 'it''s' gives it's.
        if (pos_ < text_.size() && text_[pos_] == q) {
          item += q;
          ++pos_;
          continue;
        }
        return true;
      }
      item += c;
    }
    return true;  // an unclosed quote runs to the end of the line
  }
  while (pos_ < text_.size() && !is_blank(text_[pos_]) && text_[pos_] != ',') item += text_[pos_++];
  return true;
}

bool list_reader::next_item(std::string& item, bool& quoted, bool& null) {
  const bool got = next_item_raw(item, quoted, null);
  last_null_ = got && null;
  return got;
}

// Pending repeats are served before the slash is looked at, so code that ends the record early
// must also clear repeat_left_, as numeric_item does.
bool list_reader::next_item_raw(std::string& item, bool& quoted, bool& null) {
  null = false;
  if (repeat_left_ > 0) {
    --repeat_left_;
    item = repeat_item_;
    quoted = repeat_quoted_;
    null = repeat_null_;
    return true;
  }
  if (slashed_) {
    null = true;
    return true;
  }
  for (;;) {
    if (!have_line_ && !fill_line()) return false;
    while (pos_ < text_.size() && is_blank(text_[pos_])) ++pos_;
    // At the end of a line a file reader goes on to the next one, passing over blank lines, while
    // a text reader has nothing more to give.
    if (pos_ >= text_.size()) {
      if (!file_) {
        status_ = io_end;
        return false;
      }
      have_line_ = false;
      continue;
    }
    break;
  }
  const char c = text_[pos_];
  // The comma after an item was already taken with that item, so one met here has nothing before
  // it. In "1,,2" the 1 takes the first comma, the second gives the null, and then 2 is read. A
  // comma that ends a line gives no null.
  if (c == ',') {  // nothing between two separators: a null value
    ++pos_;
    null = true;
    return true;
  }
  if (c == '/' && (pos_ + 1 >= text_.size() || is_blank(text_[pos_ + 1]) || text_[pos_ + 1] == ',')) {
    slashed_ = true;
    pos_ = text_.size();
    null = true;
    return true;
  }
  // A repeat count: digits and an asterisk before the value ("3*0.0") or before nothing ("3*").
  std::size_t p = pos_;
  while (p < text_.size() && text_[p] >= '0' && text_[p] <= '9') ++p;
  int repeat = 0;
  if (p > pos_ && p < text_.size() && text_[p] == '*') {
    long long r = 0;
    // The text is all digits here, so the conversion fails only on overflow. A count of 0 is an
    // error, not an empty repeat.
    if (!parse_int_item(std::string_view(text_).substr(pos_, p - pos_), r) || r < 1 || r > INT_MAX) {
      status_ = io_error;
      return false;
    }
    repeat = static_cast<int>(r);
    pos_ = p + 1;
  }
  if (repeat > 0 && (pos_ >= text_.size() || is_blank(text_[pos_]) || text_[pos_] == ',')) {
    null = true;
  } else {
    scan_item(item, quoted);
  }
  // The separator after the item belongs to it: blanks and at most one comma.
  while (pos_ < text_.size() && is_blank(text_[pos_])) ++pos_;
  if (pos_ < text_.size() && text_[pos_] == ',') ++pos_;
  // This call hands out the first value itself: "3*0.0" leaves two pending.
  if (repeat > 1) {
    repeat_left_ = repeat - 1;
    repeat_item_ = item;
    repeat_quoted_ = quoted;
    repeat_null_ = null;
  }
  return true;
}

list_reader& list_reader::read(std::string& s) {
  if (status_ != io_ok) return *this;
  std::string item;
  bool quoted = false, null = false;
  if (!next_item(item, quoted, null)) return *this;
  if (null) return *this;
  if (!text_item_ok(item)) return *this;
  trim_trailing_blanks(item);
  s = std::move(item);
  return *this;
}

list_reader& list_reader::read(text_item t) {
  if (status_ != io_ok) return *this;
  std::string item;
  bool quoted = false, null = false;
  if (!next_item(item, quoted, null)) return *this;
  if (null) return *this;
  if (!text_item_ok(item)) return *this;
  // The cut comes before the trim, so blanks that end up last after cutting go too: "ab  cd" at
  // width 4 gives "ab". A negative width means no cut.
  if (t.width >= 0 && static_cast<int>(item.size()) > t.width) item.resize(static_cast<std::size_t>(t.width));
  trim_trailing_blanks(item);
  t.s = std::move(item);
  return *this;
}

bool list_reader::text_item_ok(const std::string& item) {
  // A NUL character ends a name where the system takes it, so that "a\0b.h5" would be read as one name
  // and opened as another: no text item holds one.
  if (item.find('\0') == std::string::npos) return true;
  status_ = io_error;
  return false;
}

bool list_reader::numeric_item(std::string& item, bool& null) {
  bool quoted = false;
  if (!next_item(item, quoted, null)) return false;
  if (null) return true;
  // A quoted item is text, so '5' in quotes is an error for a number or a logical.
  if (quoted) {
    status_ = io_error;
    return false;
  }
  // The slash is still attached because scan_item stops only at blanks and commas. In "2*5/" one
  // repeat is pending with the text "5/"; clearing it gives 5 once, and later targets stay
  // unchanged.
  if (item.size() > 1 && item.back() == '/') {
    item.pop_back();
    slashed_ = true;
    repeat_left_ = 0;
  }
  return true;
}

list_reader& list_reader::read(double& x) {
  if (status_ != io_ok) return *this;
  std::string item;
  bool null = false;
  if (!numeric_item(item, null) || null) return *this;
  double v = 0.0;
  if (!parse_real_item(item, v)) {
    status_ = io_error;
    return *this;
  }
  x = v;
  return *this;
}

list_reader& list_reader::read(float& x) {
  if (status_ != io_ok) return *this;
  std::string item;
  bool null = false;
  if (!numeric_item(item, null) || null) return *this;
  double v = 0.0;
  // The double is checked before narrowing: "1e39" fits a double but not a float and is an error,
  // while Inf and NaN pass through.
  if (!parse_real_item(item, v) || (std::isfinite(v) && std::fabs(v) > static_cast<double>(FLT_MAX))) {
    status_ = io_error;
    return *this;
  }
  x = static_cast<float>(v);
  return *this;
}

list_reader& list_reader::read(long long& x) {
  if (status_ != io_ok) return *this;
  std::string item;
  bool null = false;
  if (!numeric_item(item, null) || null) return *this;
  long long v = 0;
  if (!parse_int_item(item, v)) {
    status_ = io_error;
    return *this;
  }
  x = v;
  return *this;
}

list_reader& list_reader::read(int& x) {
  if (status_ != io_ok) return *this;
  std::string item;
  bool null = false;
  if (!numeric_item(item, null) || null) return *this;
  long long v = 0;
  // Converted as long long first, so "3000000000" is reported as an error instead of wrapping into
  // an int.
  if (!parse_int_item(item, v) || v < INT_MIN || v > INT_MAX) {
    status_ = io_error;
    return *this;
  }
  x = static_cast<int>(v);
  return *this;
}

list_reader& list_reader::read(bool& x) {
  if (status_ != io_ok) return *this;
  std::string item;
  bool null = false;
  if (!numeric_item(item, null) || null) return *this;
  bool v = false;
  if (!parse_logical_item(item, v)) {
    status_ = io_error;
    return *this;
  }
  x = v;
  return *this;
}

}  // namespace zefrin
