#include "utilities/file_helpers.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace zefrin {

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::string rtrim_blanks(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return std::string(s.substr(0, n));
}

void fileparts(std::string_view name, std::string& folder, std::string& base, std::string& ext) {
  const std::string t = rtrim_blanks(name);
  const std::size_t n = t.size();
  std::size_t s = 0;  // characters up to and including the last separator
  for (std::size_t k = n; k > 0; --k) {
    if (is_separator(t[k - 1])) {
      s = k;
      break;
    }
  }
  folder = t.substr(0, s);
  base = t.substr(s);
  ext.clear();
  for (std::size_t p = n; p > s; --p) {
    if (t[p - 1] == '.') {
      ext = t.substr(p);
      base = rtrim_blanks(std::string_view(t).substr(s, p - 1 - s));
      break;
    }
  }
}

std::string filepath(std::string_view name) {
  const std::string t = rtrim_blanks(name);
  for (std::size_t k = t.size(); k > 0; --k) {
    if (is_separator(t[k - 1])) return t.substr(0, k);
  }
  return {};
}

std::string fileext(std::string_view name) {
  const std::string t = rtrim_blanks(name);
  std::size_t s = t.find('\\');
  if (s == std::string::npos) s = t.find('/');
  s = (s == std::string::npos) ? 0 : s + 1;
  for (std::size_t p = t.size(); p > s; --p) {
    if (t[p - 1] == '.') return t.substr(p);
  }
  return {};
}

void remove_underscores(std::string& s) {
  for (char& c : s) {
    if (c == '_') c = ' ';
  }
}

void uppercase(std::string& s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

void lowercase(std::string& s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
}

int trimspace(std::string_view s) { return static_cast<int>(rtrim_blanks(s).size()); }

void removequotes(std::string& s) {
  const std::string t = rtrim_blanks(s);
  const std::size_t i = t.find('"');
  // A quote standing last cannot open a pair.
  if (i == std::string::npos || i + 1 >= t.size()) return;
  const std::size_t j = t.find('"', i + 1);
  if (j == std::string::npos) return;
  s = t.substr(i + 1, j - i - 1);
}

void delete_file(const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path p(rtrim_blanks(name));
  // Only a file: a folder of the same name is left alone, as opening it as a file would fail.
  if (p.empty() || !fs::exists(p, ec) || fs::is_directory(p, ec)) return;
  fs::remove(p, ec);
}

bool file_exists(const std::string& name) {
  std::error_code ec;
  return std::filesystem::exists(name, ec) && !std::filesystem::is_directory(name, ec);
}

}  // namespace zefrin
