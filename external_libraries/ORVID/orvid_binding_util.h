// Helpers shared by the binding procedures: trimming text inputs, checking spans against counts and
// splitting fixed-size slots into texts.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "orvid_defs.h"

namespace orvid::binding_util {

inline std::string trimmed(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return std::string(s.substr(0, n));
}

// True when a span of `have` elements cannot hold count × per elements.
inline bool short_span(size_t have, long long count, long long per = 1) {
  if (count <= 0 || per <= 0) return false;
  return static_cast<unsigned long long>(have) < static_cast<unsigned long long>(count) *
                                                     static_cast<unsigned long long>(per);
}

inline std::vector<std::string> split_slots(const std::vector<char>& buf, int count, int slot) {
  std::vector<std::string> out(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    const char* p = buf.data() + static_cast<size_t>(i) * slot;
    out[static_cast<size_t>(i)] = std::string(p, strnlen(p, static_cast<size_t>(slot)));
  }
  return out;
}

template <class F>
void list_paths(F&& lister, int count, int slot_length, std::vector<std::string>& paths, ov_err_t& error) {
  if (count <= 0 || slot_length <= 0) {
    error = lister(nullptr, count, slot_length);
    if (error >= 0) paths.clear();
    return;
  }
  std::vector<char> buf(static_cast<size_t>(count) * static_cast<size_t>(slot_length), '\0');
  error = lister(buf.data(), count, slot_length);
  if (error >= 0) paths = split_slots(buf, count, slot_length);
}

}  // namespace orvid::binding_util
