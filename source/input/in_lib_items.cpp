#include "input/in_lib_items.h"

#include <bit>
#include <charconv>
#include <climits>
#include <cstdint>
#include <filesystem>

#include "utilities/diag_lib.h"

namespace zefrin::in_lib {

namespace {

// Values the list reader cannot produce from any item, so that an unchanged target shows a value that was
// null or cut off by a slash. The float is a NaN with a payload no conversion yields.
constexpr std::uint32_t missing_real_bits = 0x7fe5a5a5u;
constexpr long long missing_int = LLONG_MIN;

}  // namespace

strict_read& strict_read::real(float& x) {
  if (status_ != io_ok) return *this;
  float v = std::bit_cast<float>(missing_real_bits);
  r_.read(v);
  if (!r_.ok()) {
    status_ = r_.status();
  } else if (std::bit_cast<std::uint32_t>(v) == missing_real_bits) {
    status_ = io_error;
  } else {
    x = v;
  }
  return *this;
}

strict_read& strict_read::integer(int& x) {
  if (status_ != io_ok) return *this;
  long long v = missing_int;
  r_.read(v);
  if (!r_.ok()) {
    status_ = r_.status();
  } else if (v == missing_int || v < INT_MIN || v > INT_MAX) {
    status_ = io_error;
  } else {
    x = static_cast<int>(v);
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
  if (!std::filesystem::exists(filename, ec)) diag_lib::diag_print_error(" Could not find file: " + filename);
  if (!f.open(filename)) diag_lib::diag_print_error(" Could not open file: " + filename);
}

}  // namespace zefrin::in_lib
