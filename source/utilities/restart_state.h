// The restart state as the components declare it (utilities/restart_def.h): each component's restart step
// of the set-up declares its pieces once, with these helpers, and the hot start writes and reads that list
// alone. A field's values run cell by cell over every cell (ghost cells too), the values of one cell
// together.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "utilities/arrays.h"
#include "utilities/kept_field.h"
#include "utilities/restart_def.h"

namespace zefrin {

// Declares a piece of the restart state. A second piece of the same group and name, or a piece declared once
// the set-up has closed the registry, stops the run: the file would hold one of the two, and the other be
// lost without a word.
void restart_declare(restart_piece p);
// Closes the registry: the set-up's restart steps have declared every piece.
void restart_close();
// Opens it for a set-up: one that follows a set-up which closed it (a test's second run) begins it afresh.
void restart_open();
// The members a piece holds of these scalars.
template <class T>
std::vector<restart_member> restart_held(const std::vector<T*>& scalars) {
  std::vector<restart_member> out;
  for (const T* m : scalars) out.push_back({m, sizeof(T)});
  return out;
}
// The pieces of the group that this run has, in the order of declaration.
std::vector<const restart_piece*> restart_pieces(const std::string& group);
// Whether the piece holds a value now (and is written).
bool restart_valid(const restart_piece& p);
// What the initial-condition file held of the piece of that group and name; null when it held none.
const std::vector<double>* restart_file_values(const std::string& group, const std::string& name);
// Puts back every piece of the group due at `now` (start: the pieces at start and at start_and_end; end:
// those at end and at start_and_end; otherwise those at `now`) whose values the file held.
void restart_put(const std::string& group, restart_at now);
// The number of values the file should hold of the piece (-1 any).
int restart_count(const restart_piece& p);

// A field of every cell with per_cell values each: value(k, i) read and put(k, i, x) written, k = 1..per_cell
// running fastest, i = 1..cells; held while in_run holds.
restart_piece restart_by_cell(std::string group, std::string name, restart_at at, int per_cell, int cells,
                              std::function<double(int k, int i)> value,
                              std::function<void(int k, int i, double x)> put, std::function<bool()> in_run,
                              std::vector<const void*> arrays);

// A field of every cell: a(i), i = 1..cells.
template <class T>
restart_piece restart_cells(std::string group, std::string name, array1<T>& a, int cells,
                            restart_at at = restart_at::start_and_end) {
  return restart_by_cell(
      std::move(group), std::move(name), at, 1, cells, [&a](int, int i) { return static_cast<double>(a(i)); },
      [&a](int, int i, double x) { a(i) = static_cast<T>(x); }, [&a] { return a.allocated(); }, {&a});
}

// A field of every cell with several values each: a(k, i), k = 1..per_cell (faces), i = 1..cells.
template <class T>
restart_piece restart_rows(std::string group, std::string name, array2<T>& a, int per_cell, int cells,
                           restart_at at = restart_at::start_and_end) {
  return restart_by_cell(
      std::move(group), std::move(name), at, per_cell, cells,
      [&a](int k, int i) { return static_cast<double>(a(k, i)); },
      [&a](int k, int i, double x) { a(k, i) = static_cast<T>(x); }, [&a] { return a.allocated(); }, {&a});
}

// Column `column` of a (cell, class) array: a(i, column), i = 1..cells.
template <class T>
restart_piece restart_column(std::string group, std::string name, array2<T>& a, int column, int cells,
                             restart_at at = restart_at::start_and_end) {
  return restart_by_cell(
      std::move(group), std::move(name), at, 1, cells,
      [&a, column](int, int i) { return static_cast<double>(a(i, column)); },
      [&a, column](int, int i, double x) { a(i, column) = static_cast<T>(x); }, [&a] { return a.allocated(); }, {&a});
}

// A kept field of every cell in both widths (utilities/kept_field.h), made by field() where it is used:
// read in 8 bytes, put through set(); held while its 4-byte copy is allocated.
restart_piece restart_kept_cells(std::string group, std::string name, std::function<kept_field<1>()> field, int cells,
                                 restart_at at);

// A few values of the run (a clock, a counter, a sum), which are the block scalars `held`: held while in_run
// holds; count is get()'s size.
restart_piece restart_values(std::string group, std::string name, std::function<bool()> in_run,
                             std::function<std::vector<double>()> get,
                             std::function<void(const std::vector<double>&)> put, restart_at at = restart_at::end,
                             bool integer = false, std::vector<restart_member> held = {});

// A few members of a block (sums, counters, times) as one piece, in the order given: each written as a
// double and put back in its own type (an integer type is written as integers); held while in_run holds.
template <class T>
restart_piece restart_members(std::string group, std::string name, std::function<bool()> in_run,
                              std::vector<T*> members, restart_at at = restart_at::end) {
  return restart_values(
      std::move(group), std::move(name), std::move(in_run),
      [members] {
        std::vector<double> v;
        for (const T* m : members) v.push_back(static_cast<double>(*m));
        return v;
      },
      [members](const std::vector<double>& v) {
        for (std::size_t k = 0; k < members.size(); ++k) *members[k] = static_cast<T>(v[k]);
      },
      at, std::is_integral_v<T>, restart_held(members));
}

}  // namespace zefrin
