/*
 * Wraps list reads so that a chain of calls can be checked once at its end, and builds the text
 * for stopping the run. Each reader skips its work once status_ is set, so the status kept is that
 * of the first failure.
 */
#include "input/in_lib_items.h"

#include <charconv>
#include <cmath>
#include <climits>
#include <filesystem>

#include "utilities/diag_lib.h"

namespace zefrin::in_lib {

// Reads into a copy, so x keeps its old value on failure; NaN passes here and is refused only by
// finite().
strict_read& strict_read::real(float& x) {
  if (status_ != io_ok) return *this;
  float v = x;
  r_.read(v);
  if (!r_.ok()) {
    status_ = r_.status();
  } else if (r_.last_null()) {
    status_ = io_error;  // a null value or one cut off by a slash: nothing was read
  } else {
    x = v;
  }
  return *this;
}

strict_read& strict_read::finite(float& x) {
  if (status_ != io_ok) return *this;
  float v = x;
  // real() fills v, not x, so a NaN or infinity never reaches the caller.
  real(v);
  if (status_ == io_ok && !std::isfinite(v)) {
    status_ = io_error;
    not_finite_ = true;
  } else if (status_ == io_ok) {
    x = v;
  }
  return *this;
}

strict_read& strict_read::integer(int& x) {
  if (status_ != io_ok) return *this;
  int v = x;
  r_.read(v);
  if (!r_.ok()) {
    status_ = r_.status();
  } else if (r_.last_null()) {
    status_ = io_error;
  } else {
    x = v;
  }
  return *this;
}

strict_read& strict_read::text(std::string& s, int width) {
  if (status_ != io_ok) return *this;
  r_.read(text_item{s, width});
  if (!r_.ok()) status_ = r_.status();
  return *this;
}

int skip_line(card_file& f) {
  std::string line;
  return f.read_line(line) ? io_ok : io_end;
}

std::string where_piece(const card_file& f, int status) {
  if (status == io_end) return "   at the end of the file";
  return ff_line("  at line", static_cast<long long>(f.last_line_number()));
}

std::string file_piece(const card_file& f) { return "  in file: " + f.name(); }

std::string value_piece(float v) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminating zero, so res.ptr marks the end.
  return "  Value: " + std::string(buf, res.ptr);
}

std::string ff_line(std::string_view label, long long v) {
  return " " + std::string(label) + " " + std::to_string(v);
}

std::string ff_line(std::string_view label, float v) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return " " + std::string(label) + " " + std::string(buf, res.ptr);
}

void open_or_stop(card_file& f, const std::string& filename) {
  std::error_code ec;
  // With ec, a failed lookup returns false instead of throwing, and is reported as not found.
  if (!std::filesystem::exists(filename, ec)) diag_lib::diag_print_error(" Could not find file: " + filename);
  if (!f.open(filename)) diag_lib::diag_print_error(" Could not open file: " + filename);
}

}  // namespace zefrin::in_lib
