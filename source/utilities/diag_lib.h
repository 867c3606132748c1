// The message service: every message goes to the console and is appended to the diagnostic log.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zefrin::diag_lib {

// Each piece is one line, written with its trailing blanks removed.
void diag_print_message_v(const std::vector<std::string>& pieces);
void diag_print_warning_v(const std::vector<std::string>& pieces);
[[noreturn]] void diag_print_error_v(const std::vector<std::string>& pieces);

template <class... P>
void diag_print_message(std::string_view p1, const P&... rest) {
  static_assert(sizeof...(P) <= 7, "a message has at most 8 pieces");
  diag_print_message_v({std::string(p1), std::string(std::string_view(rest))...});
}
template <class... P>
void diag_print_warning(std::string_view p1, const P&... rest) {
  static_assert(sizeof...(P) <= 7, "a warning has at most 8 pieces");
  diag_print_warning_v({std::string(p1), std::string(std::string_view(rest))...});
}
// Writes the error block, waits for one line of input (end of input counts), and throws run_stopped.
template <class... P>
[[noreturn]] void diag_print_error(std::string_view p1, const P&... rest) {
  static_assert(sizeof...(P) <= 8, "an error has at most 9 pieces");
  diag_print_error_v({std::string(p1), std::string(std::string_view(rest))...});
}

}  // namespace zefrin::diag_lib
