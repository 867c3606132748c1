// Shared pieces of the text readers: a list read in which every number must be present and valid (a null
// value or an item left unread by a slash is a failure, not a silently kept old value), and the message
// pieces that say where in a file a read failed.
#pragma once

#include <string>
#include <string_view>

#include "input/card_file.h"

namespace zefrin::in_lib {

// One free-format read starting on the next line of the file. The first failure sticks; later calls do
// nothing. status() is 0, io_end (-1) at the end of the file, or io_error (1) for a malformed or missing
// value. Texts follow the list rules: a null item leaves the text unchanged.
class strict_read {
 public:
  explicit strict_read(card_file& f) : r_(f) {}
  strict_read& real(float& x);
  // A real that must be a finite number: NaN or an infinity fails as a malformed value (not_finite() then
  // tells it apart, for the message).
  strict_read& finite(float& x);
  bool not_finite() const { return not_finite_; }
  strict_read& integer(int& x);
  strict_read& text(std::string& s, int width = -1);
  // Positions the file after the last line the read touched.
  void finish() { r_.finish(); }
  int status() const { return status_; }
  bool ok() const { return status_ == io_ok; }

 private:
  list_reader r_;
  int status_ = io_ok;
  bool not_finite_ = false;
};

// A read of no values still passes over one line; at the end of the file it fails. Returns the status.
int skip_line(card_file& f);

// "   at line N" for the last line a failed read touched, or "   at the end of the file".
std::string where_piece(const card_file& f, int status);
// "  in file: <name>"
std::string file_piece(const card_file& f);

// "  Value: " and the shortest text of v ("nan", "inf", "-inf" for values that are not finite).
std::string value_piece(float v);

// A free-format output line of a label and a number: one blank, the label, a blank, the number.
std::string ff_line(std::string_view label, long long v);
std::string ff_line(std::string_view label, float v);

// The file does not exist (" Could not find file: ...") or cannot be read (" Could not open file: ...").
// Ends the run in both cases.
void open_or_stop(card_file& f, const std::string& filename);

}  // namespace zefrin::in_lib
