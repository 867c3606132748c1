// The explicit solver's texts of numbers for its summaries and messages.
#pragma once

#include <cstdio>
#include <string>

namespace zefrin {

// A real with d decimals in the smallest width that holds it.
inline std::string exp_fixed(double v, int d) {
  char b[64];
  std::snprintf(b, sizeof b, "%.*f", d, v);
  return b;
}

// The left part of a summary line, continued at column 40.
inline std::string exp_col40(std::string left, const std::string& right) {
  if (left.size() < 39) left.resize(39, ' ');
  return left + right;
}

}  // namespace zefrin
