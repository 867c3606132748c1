/*
 * Holds the registry of restart pieces in restart_def and answers the questions asked of it: which
 * pieces a run has, which hold a value, how many values to expect and what the file gave.
 * Declarations append between restart_open() and restart_close(); restart_put() then matches
 * pieces to file values by group and name and hands the values to each piece's put. The builders
 * at the end only fill in a restart_piece: their closures reach the blocks when called, so
 * whatever they capture by reference must outlive the registry.
 */
#include "utilities/restart_state.h"

#include <algorithm>

#include "utilities/diag_lib.h"

namespace zefrin {

void restart_declare(restart_piece p) {
  std::vector<restart_piece>& all = restart_def.pieces;
  const std::string name = p.group + "/" + p.name;
  if (restart_def.closed)
    diag_lib::diag_print_error("Internal error: the restart piece " + name + " is declared after the set-up",
                               "  The set-up's restart steps declare every piece of the restart state");
  // Compares through a reference to p, so the search has to finish before p is moved into the
  // list.
  const auto same = [&p](const restart_piece& q) { return q.group == p.group && q.name == p.name; };
  if (std::any_of(all.begin(), all.end(), same))
    diag_lib::diag_print_error("Internal error: the restart piece " + name + " is declared twice",
                               "  Each piece of the restart state has a name of its own in its group");
  all.push_back(std::move(p));
}

void restart_close() { restart_def.closed = true; }

void restart_open() {
  // The reset drops the file's values along with the pieces. While the registry is still open, a
  // call changes nothing and earlier declarations stay.
  if (restart_def.closed) restart_def = restart_def_t{};
}

// The pointers lead into restart_def.pieces: a later declaration can move the elements and leave
// them dangling. A piece without in_run counts as present.
std::vector<const restart_piece*> restart_pieces(const std::string& group) {
  std::vector<const restart_piece*> out;
  for (const restart_piece& p : restart_def.pieces)
    if (p.group == group && (!p.in_run || p.in_run())) out.push_back(&p);
  return out;
}

bool restart_valid(const restart_piece& p) {
  // Asked first, so valid() is not called for a piece this run does not have.
  if (p.in_run && !p.in_run()) return false;
  return !p.valid || p.valid();
}

const std::vector<double>* restart_file_values(const std::string& group, const std::string& name) {
  const auto it = restart_def.file.find({group, name});
  return it == restart_def.file.end() ? nullptr : &it->second;
}

namespace {

bool due(restart_at piece, restart_at now) {
  // Such a piece is put back twice from the same values, so its put must bear repeating. With
  // start_and_end as `now`, nothing is due.
  if (piece == restart_at::start_and_end) return now == restart_at::start || now == restart_at::end;
  return piece == now;
}

}  // namespace

void restart_put(const std::string& group, restart_at now) {
  for (const restart_piece* p : restart_pieces(group)) {
    if (!due(p->at, now)) continue;
    if (const std::vector<double>* v = restart_file_values(group, p->name))
      p->put(*v);
    else if (p->missing)
      p->missing();
  }
}

int restart_count(const restart_piece& p) {
  if (p.count) return p.count();
  // Without a count, get() itself is run, so the piece must be readable by then.
  return static_cast<int>(p.get().size());
}

restart_piece restart_by_cell(std::string group, std::string name, restart_at at, int per_cell, int cells,
                              std::function<double(int k, int i)> value,
                              std::function<void(int k, int i, double x)> put, std::function<bool()> in_run,
                              std::vector<const void*> arrays) {
  restart_piece p;
  p.group = std::move(group);
  p.name = std::move(name);
  p.at = at;
  p.in_run = std::move(in_run);
  p.count = [per_cell, cells] { return per_cell * cells; };
  p.get = [value, per_cell, cells] {
    std::vector<double> v(static_cast<std::size_t>(per_cell) * static_cast<std::size_t>(cells));
    for (int i = 1; i <= cells; ++i)
      for (int k = 1; k <= per_cell; ++k) v[static_cast<std::size_t>((i - 1) * per_cell + (k - 1))] = value(k, i);
    return v;
  };
  // Same layout as get: with per_cell = 4, value k = 2 of cell 3 is v[(3 - 1) * 4 + 1] = v[9]. The
  // length of v is not checked here; it must be at least per_cell * cells.
  p.put = [put, per_cell, cells](const std::vector<double>& v) {
    for (int i = 1; i <= cells; ++i)
      for (int k = 1; k <= per_cell; ++k) put(k, i, v[static_cast<std::size_t>((i - 1) * per_cell + (k - 1))]);
  };
  p.arrays = std::move(arrays);
  return p;
}

restart_piece restart_kept_cells(std::string group, std::string name, std::function<kept_field<1>()> field, int cells,
                                 restart_at at) {
  // Made once here for the addresses of its two arrays, which do not depend on f's lifetime; the
  // closures call field() afresh each time.
  const kept_field<1> f = field();
  return restart_by_cell(
      std::move(group), std::move(name), at, 1, cells, [field](int, int i) { return field().value(i); },
      [field](int, int i, double x) { field().set(i, x); }, [field] { return field().copy().allocated(); },
      {&f.master(), &f.copy()});
}

restart_piece restart_values(std::string group, std::string name, std::function<bool()> in_run,
                             std::function<std::vector<double>()> get,
                             std::function<void(const std::vector<double>&)> put, restart_at at, bool integer,
                             std::vector<restart_member> held) {
  restart_piece p;
  p.group = std::move(group);
  p.name = std::move(name);
  p.at = at;
  p.integer = integer;
  p.in_run = std::move(in_run);
  p.get = std::move(get);
  p.put = std::move(put);
  p.members = std::move(held);
  return p;
}

}  // namespace zefrin
