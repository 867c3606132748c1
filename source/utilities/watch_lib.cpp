/*
 * Times named sections of a run in the shared table watch_def. A name is cut to its key and
 * searched among the entries in use, which gives the number that starts and stops work on. A start
 * stores the current processor and clock readings, a stop adds the differences to the totals, and
 * the report prints those totals. Looking up a name or stopping a watch sets the table up first
 * when it is not allocated.
 */
#include "utilities/watch_lib.h"

#include <vector>

#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/time_lib.h"
#include "utilities/watch_def.h"

namespace zefrin::watch_lib {

namespace {

constexpr int name_width = 30;

// The cut comes before the trim, so blanks left at the cut end go too: a 35-character name with a
// blank as its 30th character gives a 29-character key.
std::string watch_key(std::string_view name) {
  return rtrim_blanks(name.substr(0, std::min<std::size_t>(name.size(), name_width)));
}

// A free-format line: one leading blank, texts as they stand, numbers set off by blanks.
struct list_line {
  std::string s = " ";
  list_line& text(std::string_view t) {
    // A blank goes in only after a number and only if the text brings none: "watches", 50,
    // "exceeded" gives " watches 50 exceeded", while " <" after a number gets no second blank.
    if (after_number_ && !t.empty() && t.front() != ' ') s += ' ';
    s += t;
    after_number_ = false;
    return *this;
  }
  list_line& number(int v) {
    if (s.back() != ' ') s += ' ';
    s += std::to_string(v);
    after_number_ = true;
    return *this;
  }

 private:
  bool after_number_ = false;
};

// Starting or stopping before watch_init would reach a table that is not there.
void ensure_table() {
  if (!watch_def.watches.allocated()) watch_init();
}

}  // namespace

void watch_default() {
  watch_def.nwatches = 0;
  watch_def.watch_default = watch_type{};
}

// Each entry becomes a copy of the empty one, so names, totals and flags of earlier watches are
// gone and numbering starts again at 1.
void watch_init() {
  watch_def.watches.allocate(max_watches);
  for (int i = 1; i <= max_watches; ++i) watch_def.watches(i) = watch_def.watch_default;
  watch_def.nwatches = 0;
}

void watch_destroy() {
  if (watch_def.watches.allocated()) watch_def.watches.deallocate();
  watch_def.nwatches = 0;
}

int watch_name2index(std::string_view name) {
  ensure_table();
  const std::string key = watch_key(name);
  for (int i = 1; i <= watch_def.nwatches; ++i)
    if (watch_def.watches(i).name == key) return i;
  if (watch_def.nwatches >= max_watches)
    diag_lib::diag_print_error(list_line().text("Maximum size of watches").number(max_watches).text("exceeded").s);
  // Numbers are handed out in order of first use, from 1. The new entry gets only its name; it
  // stays inactive until watch_start.
  const int i = ++watch_def.nwatches;
  watch_def.watches(i).name = key;
  return i;
}

int watch_start(std::string_view name) {
  const int i = watch_name2index(name);
  watch_type& w = watch_def.watches(i);
  // The stored readings stay, so the time since the first of the two starts still counts.
  if (w.running) {
    diag_lib::diag_print_warning(list_line().text("Trying to starts running watch: ").s, w.name);
    return i;
  }
  // The totals are not reset here: runs of 2 s and 3 s under one name add up to 5 s.
  w.cpu_start = time_lib::time_cpu();
  w.clock_start = time_lib::time_jul();
  w.active = true;
  w.running = true;
  return i;
}

void watch_stop(const std::optional<std::string>& name, std::optional<int> number) {
  int i = 0;
  // The number wins when both are given. A new name is added by the lookup and then ends at the
  // inactive test below, as it was never started.
  if (number)
    i = *number;
  else if (name)
    i = watch_name2index(*name);
  else
    diag_lib::diag_print_error("Call to watch_stop requires a watch name or index");
  // The range is tested before the table is indexed; 51 is reported as "51 > 50".
  if (i > max_watches)
    diag_lib::diag_print_error(list_line().text("Invalid watch index: ").number(i).text(" >").number(max_watches).s);
  if (i < 1) diag_lib::diag_print_error(list_line().text("Invalid watch index: ").number(i).text(" <").number(1).s);
  ensure_table();
  watch_type& w = watch_def.watches(i);
  if (!w.active) diag_lib::diag_print_error(list_line().text("Trying to stop inactive watch: ").number(i).s);
  // A second stop would count the time since the last start again.
  if (!w.running) return;
  w.cpu_total += time_lib::time_cpu() - w.cpu_start;
  w.running = false;
  w.clock_total += time_lib::time_jul() - w.clock_start;
}

// A watch still running shows only the time up to its last stop, since totals change in watch_stop
// alone.
void watch_output() {
  std::vector<std::string> lines{"", " Watch Name                    Clock Time (sec)   CPU Time (sec)"};
  for (int i = 1; i <= watch_def.nwatches; ++i) {
    const watch_type& w = watch_def.watches(i);
    lines.push_back(" " + ffmt::left(w.name, name_width) + ffmt::f(w.clock_total, 10, 4) + "      " +
                    ffmt::f(w.cpu_total, 10, 4));
  }
  diag_lib::diag_print_message_v(lines);
}

void watch_print() { diag_lib::diag_print_message(ffmt::left("Watches", 32) + "ON"); }

}  // namespace zefrin::watch_lib
