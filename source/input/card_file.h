// Free-format text input: a file held as lines with a cursor, and the list-directed item reader that
// every card line, time-series file and console reply goes through.
//
// Item rules: items are separated by blanks, tabs or a comma (with optional blanks around it); an item
// may be quoted with ' or " (a doubled quote inside stands for one) and then holds blanks, commas and
// slashes; "1.5d0" exponents; "3*0.0" repeats a value and "3*" repeats a null; a null value (nothing
// between two commas) leaves its target unchanged; logicals T, F, .TRUE., .false.; a slash standing alone
// ends the record and leaves the remaining targets unchanged, while a slash inside an unquoted item is
// part of it, so that "grids/bay_grid.h5" survives.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "utilities/diag_lib.h"

namespace zefrin {

// Status of a read, as an I/O status value: 0 success, -1 end of file (or end of the text when reading
// from a line), 1 an item that cannot be converted to its target.
enum io_status : int { io_ok = 0, io_end = -1, io_error = 1 };

class card_file {
 public:
  card_file() = default;
  // Reads a whole file. Returns false (and stays empty) when it cannot be opened; never creates it.
  bool open(const std::string& path);
  // A file the run wrote itself and reads back (the wave model's pass file): read as open() reads, but not
  // noted as an input, with which the run's own write of it would clash.
  bool open_own(const std::string& path);
  // A file held in memory, for console replies and tests.
  static card_file from_text(std::string name, std::string_view text);

  const std::string& name() const { return name_; }
  int line_count() const { return static_cast<int>(lines_.size()); }
  // 1-based number of the line the next read starts on.
  int next_line_number() const { return cursor_ + 1; }
  // 1-based number of the last line read (0 before any read).
  int last_line_number() const { return cursor_; }
  bool at_end() const { return cursor_ >= line_count(); }
  // Line n (1-based), without its line end.
  const std::string& line(int n) const { return lines_[static_cast<std::size_t>(n - 1)]; }

  // The file's place for the message service while it is read: the file and the last line read, and
  // for a control file's card loop the card. It must not outlive the file or be made before the file is
  // in its final place (the place follows the file's own line counter).
  diag_lib::where place() const;
  diag_lib::where card_place(std::string_view card) const;

  // Reads the next line whole; false at the end of the file.
  bool read_line(std::string& line);
  // Steps back one line (no effect at the start).
  void backspace();
  void rewind() { cursor_ = 0; }
  void set_next_line(int n) { cursor_ = n - 1; }

 private:
  friend class list_reader;
  bool read_file(const std::string& path, bool input);
  std::string name_;
  std::vector<std::string> lines_;
  int cursor_ = 0;
};

// A text target of a fixed width: a longer item is cut to its leftmost `width` characters.
struct text_item {
  std::string& s;
  int width;
};

// Reads items one after another, either from a card_file starting at its next line (going on into
// following lines when a line runs out, consuming them) or from one text (where running out is io_end).
// The first failure sticks: later reads do nothing and status() keeps it. After a lone slash every
// later read succeeds and leaves its target unchanged. finish() positions the file after the last line
// the reader touched; the destructor calls it.
class list_reader {
 public:
  explicit list_reader(card_file& f);
  explicit list_reader(std::string_view text);
  ~list_reader();
  list_reader(const list_reader&) = delete;
  list_reader& operator=(const list_reader&) = delete;

  list_reader& read(std::string& s);  // whole item, any length
  list_reader& read(text_item t);
  list_reader& read(float& x);
  list_reader& read(double& x);
  list_reader& read(int& x);
  list_reader& read(long long& x);
  list_reader& read(bool& x);

  template <class T>
  list_reader& operator>>(T&& x) {
    return read(std::forward<T>(x));
  }

  int status() const { return status_; }
  bool ok() const { return status_ == io_ok; }
  // True when a lone slash ended the record.
  bool slashed() const { return slashed_; }
  // True when the last read left its target unchanged: a null value, or a value cut off by a slash.
  bool last_null() const { return last_null_; }
  void finish();

 private:
  // Next item: false when no item is left (status set). null is true for a null value.
  bool next_item(std::string& item, bool& quoted, bool& null);
  bool next_item_raw(std::string& item, bool& quoted, bool& null);
  bool scan_item(std::string& item, bool& quoted);
  // Next item for a number or logical; a trailing slash on it ends the record after it ("5/" reads 5).
  bool numeric_item(std::string& item, bool& null);
  // False (status io_error) for an item holding a NUL character.
  bool text_item_ok(const std::string& item);
  bool fill_line();

  card_file* file_ = nullptr;
  std::string text_;
  std::size_t pos_ = 0;
  bool have_line_ = false;
  bool after_comma_ = false;  // a comma has ended the previous item
  int status_ = io_ok;
  bool slashed_ = false;
  bool last_null_ = false;
  bool finished_ = false;
  bool touched_ = false;  // a line of the file has been taken
  // Pending repeat: count left and the value (null when repeat_null_).
  int repeat_left_ = 0;
  std::string repeat_item_;
  bool repeat_quoted_ = false;
  bool repeat_null_ = false;
};

// Reads the targets from the next line(s) of f; returns the status.
template <class... T>
int list_read(card_file& f, T&&... targets) {
  list_reader r(f);
  (r.read(std::forward<T>(targets)), ...);
  r.finish();
  return r.status();
}

// Reads the targets from one text; returns the status.
template <class... T>
int list_read_text(std::string_view text, T&&... targets) {
  list_reader r(text);
  (r.read(std::forward<T>(targets)), ...);
  return r.status();
}

// Converts one item as the list reader does; false when it is not a valid value of the type.
bool parse_real_item(std::string_view item, double& x);
bool parse_int_item(std::string_view item, long long& x);
bool parse_logical_item(std::string_view item, bool& x);

}  // namespace zefrin
