// The mesh file (".2dm"): nodes, triangles, quadrilaterals and node strings. The file is read whole, in two
// passes (counts, then values); every id in it is checked against the counts, and a line that cannot be
// read ends the run with its number.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "input/card_file.h"
#include "utilities/diag_lib.h"

namespace zefrin {

namespace {

constexpr int max_string_nodes = 1000;
constexpr int ids_per_string_line = 10;

// Items of a line: separated by blanks, tabs or commas.
std::vector<std::string_view> split_items(std::string_view line) {
  std::vector<std::string_view> items;
  std::size_t i = 0;
  auto sep = [](char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r'; };
  while (i < line.size()) {
    while (i < line.size() && sep(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !sep(line[i])) ++i;
    if (i > start) items.push_back(line.substr(start, i - start));
  }
  return items;
}

bool to_int(std::string_view item, int& v) {
  long long w = 0;
  if (!parse_int_item(item, w) || w < -2147483647LL || w > 2147483647LL) return false;
  v = static_cast<int>(w);
  return true;
}

bool to_real(std::string_view item, double& v) { return parse_real_item(item, v) && std::isfinite(v); }

template <class... P>
[[noreturn]] void mesh_fail(int line, const std::string& what, const P&... detail) {
  diag_lib::diag_print_error("Problem reading 2dm file: ", geo_def.grdfile, "  Line: " + std::to_string(line), what,
                             detail...);
}

struct string_read {
  std::vector<int> ids;
  int line = 0;  // first line of the string
};

// Replaces a per-cell table by one of new_n cells that keeps the old entries.
template <class T>
void grow_cells(array1<T>& a, int new_n) {
  array1<T> b(a.label());
  b.allocate(new_n);
  for (int i = 1; i <= std::min(a.size(), new_n); ++i) b(i) = a(i);
  a = std::move(b);
}
template <class T>
void grow_cells(array2<T>& a, int rows, int new_n) {
  array2<T> b(a.label());
  b.allocate(rows, new_n);
  const int old_n = a.allocated() ? a.size(2) : 0;
  for (int i = 1; i <= std::min(old_n, new_n); ++i)
    for (int k = 1; k <= rows; ++k) b(k, i) = a(k, i);
  a = std::move(b);
}

std::string dump_name(const char* suffix) {
  return rtrim_blanks(zefrin_def_flowpath()) + rtrim_blanks(zefrin_def_casename()) + suffix;
}

}  // namespace
}  // namespace zefrin
