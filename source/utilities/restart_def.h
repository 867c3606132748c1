// RESTART_DEF: the pieces of state a restart carries, as the components declare them (their restart steps in
// the set-up, stacking/setup_tables.cpp), and what the initial-condition file held of them. The hot start
// writes every piece that holds a value into its group of the hot-start file and puts back what it reads at
// the piece's point of the set-up: no piece is written that is not read.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zefrin {

// Where a restart puts a piece back, in the order of the set-up.
enum class restart_at {
  // An 8-byte field beside its 4-byte dataset: with the dataset, and only where every active cell's value
  // read from it is the field's rounding (the dataset was not changed after the run wrote it).
  with_dataset,
  clock,          // the restart clock
  waves,          // the wave start-up (the levels of the coupling, the wave model's and the roller's fields)
  start,          // before the restart's copy to the previous level, which moves it a step back
  start_and_end,  // before that copy, and again after the set-up, which computes it anew from the restored state
  end,            // after the set-up
};

// A scalar the piece holds (a member of a block, or of a record a block holds), for the completeness check.
struct restart_member {
  const void* at = nullptr;
  std::size_t bytes = 0;
};

// One piece of the restart state: a field of every cell or a few values, under its name in a property group
// of the hot-start file.
struct restart_piece {
  std::string group;  // property group of the hot-start file
  std::string name;   // the property's name in it
  int bytes = 8;      // the width of a real in the file, 4 or 8; integers are 4-byte integers
  bool integer = false;
  restart_at at = restart_at::start_and_end;
  // A piece that may be missing from a file that has the rest of its group (the budget's start, written once
  // the budget has started; the roller's fields).
  bool optional = false;
  std::function<bool()> in_run;  // this run has the piece: its file should hold it
  std::function<bool()> valid;   // it holds a value now, and is written (in_run when empty)
  // The number of values the file holds of it in this run; -1 any (a field of a grid not yet set up when
  // the file is read, which put() checks).
  std::function<int()> count;
  std::function<std::vector<double>()> get;
  // The file's values; may read other pieces of the file (restart_file_values).
  std::function<void(const std::vector<double>&)> put;
  // Optional: whether the file's values can be taken at all (a file whose values cannot is not read).
  std::function<bool(const std::vector<double>&)> accept;
  // Optional: what a restart says when the file lacks the piece.
  std::function<void()> missing;
  // Optional pieces of one tag are taken together or not at all.
  std::string together;
  // What it holds of the blocks, for the completeness check: their arrays, and their scalars and the members
  // of their records.
  std::vector<const void*> arrays;
  std::vector<restart_member> members;
  // with_dataset only: the dataset it belongs to, and the 4-byte value of active cell i the dataset gave.
  std::string dataset;
  std::function<float(int)> rounded;
};

struct restart_def_t {
  std::vector<restart_piece> pieces;  // in the order of declaration
  // The set-up's restart steps have declared every piece: a later declaration is a fault of the program.
  bool closed = false;
  // What the initial-condition file held of the pieces this run has, by group and name.
  std::map<std::pair<std::string, std::string>, std::vector<double>> file;
};

inline restart_def_t restart_def;

}  // namespace zefrin
