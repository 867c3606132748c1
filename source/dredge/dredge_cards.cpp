// Defaults and control-file cards of the dredging component: the two top-level cards and the operation
// block with its source-area block and placement-area blocks.
//
// A block reads at most 20 lines (comment lines count, blank lines do not); without its closing card the
// lines after the 20th go back to the enclosing reader. Card words are matched exactly, case-sensitively.
// Progress lines go to the console alone.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dredge/dredge.h"
#include "dredge/dredge_def.h"
#include "input/card_blocks.h"
#include "input/card_file.h"
#include "input/card_scalar.h"
#include "input/card_values.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/unitconv_lib.h"

namespace zefrin {

namespace {

constexpr int block_lines = 20;
constexpr int keyword_width = 37;    // operation and source blocks
constexpr int place_word_width = 32;  // placement blocks
constexpr int name_width = 32;
constexpr int file_width = 200;
constexpr int method_width = 32;
constexpr int unit_width = 10;

dredge_operation_type& last_operation() { return dredge_def.dredge_operations(dredge_def.ndredge_operations); }

void console(const std::string& line) { diag_lib::diag_console_line(" " + line); }

// Stops the run on the card line just read: the message, then the line and the file.
[[noreturn]] void card_stop(card_file& ctl, const std::string& what) {
  diag_lib::diag_print_error(what, "  Line " + std::to_string(ctl.last_line_number()) + ": " + reread_card_line(ctl),
                             "  File: " + ctl.name());
}

float read_scalar_m(card_file& ctl, std::string_view units) {
  float x = 0.0f;
  int ierr = 0;
  card_scalar(ctl, units, units, x, ierr);
  return x;
}

// A method word: it becomes the word read last and gives its code; a word the card does not know stops the
// run with the card's message.
int method_code(card_file& ctl, const std::string& kw, std::initializer_list<std::pair<std::string_view, int>> words,
                const std::string& unknown) {
  dredge_def.methodstr = read_word(ctl, kw, method_width);
  for (const auto& [word, code] : words)
    if (dredge_def.methodstr == word) return code;
  card_stop(ctl, unknown);
}

// A trigger value card is taken only under the method word read last.
void require_method(card_file& ctl, std::initializer_list<std::string_view> prefixes) {
  const std::string& m = dredge_def.methodstr;
  for (std::string_view p : prefixes)
    if (m.compare(0, p.size(), p) == 0) return;
  card_stop(ctl, "Incorrect Card entered for Trigger method: " + m);
}

template <class T>
void grow(array1<T>& a, int m, const T& value) {
  array1<T> old(std::move(a));
  a.allocate(m);
  const int keep = old.allocated() ? std::min(old.size(), m) : 0;
  for (int k = 1; k <= keep; ++k) a(k) = std::move(old(k));
  for (int k = keep + 1; k <= m; ++k) a(k) = value;
}

// "TRIGGER_TIME_PERIODS": n, then n pairs of start and end, then an optional time unit (hours when none).
void read_periods(card_file& ctl, const std::string& kw, dredge_operation_type& op) {
  card_values cv(ctl, kw);
  int n = 0;
  cv.integer(n);
  // Each pair is read before the next is stored: a count far beyond the line stops at the first missing value.
  std::vector<float> start, end;
  for (int i = 1; i <= n; ++i) {
    float s = 0.0f, e = 0.0f;
    cv.real(s).real(e);
    start.push_back(s);
    end.push_back(e);
  }

  std::string unit, word;
  list_reader r(cv.line());
  r >> text_item{word, keyword_width} >> n;
  float x = 0.0f;
  for (std::size_t i = 0; i < 2 * start.size(); ++i) r >> x;
  r >> text_item{unit, unit_width};
  if (!r.ok() || unit.empty() || unit[0] == ' ' || unit[0] == '!' || unit[0] == '#') unit = "hr";
  std::vector<std::string> problem = unitconv_lib::unitconv_problem(unit, "hr");
  if (!problem.empty()) {
    problem.push_back("  Line " + std::to_string(ctl.last_line_number()) + ": " + cv.line());
    problem.push_back("  File: " + ctl.name());
    diag_lib::diag_print_error_v(problem);
  }
  float fac = 1.0f, offset = 0.0f;
  unitconv_lib::unitconv_var(unit, "hr", fac, offset);

  op.trigmethod = dredge_trig_periods;
  op.nperiods = n;
  op.periodstart.allocate(static_cast<int>(start.size()));
  op.periodend.allocate(static_cast<int>(start.size()));
  for (int i = 1; i <= op.periodstart.size(); ++i) {
    op.periodstart(i) = fac * start[static_cast<std::size_t>(i - 1)] + offset;
    op.periodend(i) = fac * end[static_cast<std::size_t>(i - 1)] + offset;
  }
}

// "DREDGE_UPDATE_INTERVAL" is in minutes whatever follows the number.
void read_interval(card_file& ctl, const std::string& kw) {
  card_values cv(ctl, kw);
  cv.real(dredge_def.dredge_interval);
  std::string word, unit;
  float x = 0.0f;
  list_read_text(cv.line(), text_item{word, keyword_width}, x, text_item{unit, unit_width});
  if (!unit.empty() && unit[0] != '!' && unit[0] != '#')
    diag_lib::diag_print_warning("DREDGE_UPDATE_INTERVAL is read in minutes: the unit " + unit + " is ignored",
                                 "  Line " + std::to_string(ctl.last_line_number()) + ": " + cv.line());
}

}  // namespace

void dredge_default() {
  dredge_def_t& d = dredge_def;
  d.dredging = false;
  d.ndredge_operations = 0;
  d.dredge_interval = 5.0f;
}

void dredge_cards(card_file& ctl, const std::string& keyword, bool& found) {
  dredge_def_t& d = dredge_def;
  found = true;
  if (keyword == "DREDGE_UPDATE_INTERVAL") {
    read_interval(ctl, keyword);
  } else if (keyword == "DREDGE_OPERATION_BEGIN") {
    d.ndredge_operations = d.ndredge_operations + 1;
    d.dredging = true;
    dredge_operation_increment();
    dredge_op_block(ctl);
  } else {
    found = false;
  }
}

void dredge_operation_increment() {
  dredge_def_t& d = dredge_def;
  const int n = d.ndredge_operations;
  console("ndredge_operations = " + std::to_string(n));
  array1<dredge_operation_type> old(std::move(d.dredge_operations));
  d.dredge_operations.allocate(n);
  for (int k = 1; k <= n - 1; ++k) d.dredge_operations(k) = std::move(old(k));
  dredge_operation_type& op = d.dredge_operations(n);
  op = dredge_operation_type{};
  grow(op.placefile, 1, std::string());
  grow(op.placepath, 1, std::string());
  grow(op.placemethod, 1, dredge_place_uniform);
  grow(op.placestartcell, 1, 1);
  grow(op.thicklimit, 1, dredge_not_given);
  grow(op.depthlimit, 1, dredge_not_given);
  grow(op.placepercent, 1, dredge_not_given);
  op.placelimit.allocate(1, 1);
  op.placelimit(1, 1) = dredge_not_given;
  d.iplace = 0;
}

void dredge_op_block(card_file& ctl) {
  std::string kw;
  for (int n = 1; n <= block_lines; ++n) {
    if (!read_keyword(ctl, kw, keyword_width)) return;
    if (is_comment(kw)) continue;
    if (kw == "NAME") {
      last_operation().name = read_word(ctl, kw, name_width);
    } else if (kw == "DREDGE_BEGIN") {
      dredge_source_block(ctl);
    } else if (kw == "PLACEMENT_BEGIN") {
      placement_block(ctl);
    } else if (kw == "DREDGE_OPERATION_END") {
      return;
    } else {
      warn_unknown_block_card(ctl, "DREDGE_OPERATION_BEGIN", rtrim_blanks(kw));
    }
  }
}

// A dredge or placement block whose dataset card was misspelt would have no area: it stops at its end,
// naming the words, instead of at the dredging set-up with an empty file name.
void stop_without_area(const card_file& ctl, const std::string& file, std::size_t mark, const std::string& what) {
  if (file.empty() && block_words_since(mark)) stop_block_lost(ctl, what, mark);
}

void dredge_source_block(card_file& ctl) {
  dredge_def_t& d = dredge_def;
  dredge_operation_type& op = last_operation();
  const std::size_t mark = block_words_mark();
  std::string kw;
  for (int n = 1; n <= block_lines; ++n) {
    if (!read_keyword(ctl, kw, keyword_width)) break;
    if (is_comment(kw)) continue;
    if (kw == "DEPTH_DATASET") {
      card_values(ctl, kw).word(op.depthfile, file_width, "a file name").word(op.depthpath, file_width, "a dataset path");
      op.depthfile = card_input_name(ctl, kw, op.depthfile);
      diag_lib::diag_print_message("  Dredge file: " + op.depthfile, "  Dredge path: " + op.depthpath);
    } else if (kw == "START_METHOD") {
      op.startmethod = method_code(ctl, kw, {{"CELL", dredge_start_cell}, {"SHALLOW", dredge_start_shallow}},
                                   "DREDGING_METHOD CARD INPUT NOT RECOGNIZED");
    } else if (kw == "START_CELL") {
      card_values(ctl, kw).integer(op.startcell);
    } else if (kw == "DREDGE_RATE") {
      card_values(ctl, kw).real(op.rate);
    } else if (kw == "TRIGGER_METHOD") {
      d.methodstr = read_word(ctl, kw, method_width);
    } else if (kw == "TRIGGER_DEPTH") {
      require_method(ctl, {"DEPTH", "PERCENT"});
      op.trigdepth = read_scalar_m(ctl, "m");
      op.trigmethod = dredge_trig_depth;
    } else if (kw == "TRIGGER_VOLUME") {
      require_method(ctl, {"VOLUME"});
      op.trigvolume = read_scalar_m(ctl, "m^3");
      op.trigmethod = dredge_trig_volume;
    } else if (kw == "TRIGGER_PERCENT") {
      require_method(ctl, {"PERCENT"});
      card_values(ctl, kw).real(op.trigpercent);
      op.trigmethod = dredge_trig_percent;
    } else if (kw == "TRIGGER_TIME_PERIODS") {
      require_method(ctl, {"TIME_PERIODS"});
      read_periods(ctl, kw, op);
    } else if (kw == "DISTRIBUTION") {
      op.distmethod = method_code(ctl, kw, {{"SEQUENTIAL", dredge_dist_sequential}, {"PERCENT", dredge_dist_percent}},
                                  "DISTRIBUTION CARD INPUT NOT RECOGNIZED");
    } else if (kw == "DREDGE_END") {
      break;
    } else {
      warn_unknown_block_card(ctl, "DREDGE_BEGIN", rtrim_blanks(kw));
    }
  }
  stop_without_area(ctl, op.depthfile, mark, "Dredge block gives no DEPTH_DATASET: its dredge area would be lost");
}
void placement_block(card_file& ctl) {
  dredge_def_t& d = dredge_def;
  dredge_operation_type& op = last_operation();
  console("IN placement block num areas = " + std::to_string(d.iplace));
  d.iplace = d.iplace + 1;
  op.nplace = d.iplace;
  placement_area_increment();
  console("and updated to num areas = " + std::to_string(d.iplace));
  console("num ar set to: " + std::to_string(op.nplace));
  const int j = d.iplace;
  const std::size_t mark = block_words_mark();
  std::string kw;
  for (int n = 1; n <= block_lines; ++n) {
    if (!read_keyword(ctl, kw, place_word_width)) break;
    if (is_comment(kw)) continue;
    if (kw == "AREA") {
      card_values(ctl, kw).word(op.placefile(j), file_width, "a file name").word(op.placepath(j), file_width, "a dataset path");
      op.placefile(j) = card_input_name(ctl, kw, op.placefile(j));
    } else if (kw == "PLACEMENT_METHOD") {
      op.placemethod(j) = method_code(ctl, kw, {{"UNIFORM", dredge_place_uniform}, {"CELL", dredge_place_cell}},
                                      "PLACEMENT_METHOD CARD INPUT NOT RECOGNIZED");
    } else if (kw == "DISTRIBUTION_PERCENTAGE") {
      card_values(ctl, kw).real(op.placepercent(j));
    } else if (kw == "START_CELL") {
      card_values(ctl, kw).integer(op.placestartcell(j));
    } else if (kw == "THICKNESS_LIMIT") {
      op.thicklimit(j) = read_scalar_m(ctl, "m");
    } else if (kw == "DEPTH_LIMIT") {
      op.depthlimit(j) = read_scalar_m(ctl, "m");
    } else if (kw == "PLACEMENT_END") {
      break;
    } else {
      warn_unknown_block_card(ctl, "PLACEMENT_BEGIN", rtrim_blanks(kw));
    }
  }
  stop_without_area(ctl, op.placefile(j), mark, "Placement block gives no AREA: its placement area would be lost");
}
void placement_area_increment() {
  const int m = dredge_def.iplace;
  if (m <= 1) return;  // the first area uses the entries made with the operation
  dredge_operation_type& op = last_operation();
  grow(op.placefile, m, std::string());
  grow(op.placepath, m, std::string());
  grow(op.placemethod, m, dredge_place_uniform);
  grow(op.placestartcell, m, 1);
  grow(op.thicklimit, m, dredge_not_given);
  grow(op.depthlimit, m, dredge_not_given);
  grow(op.placepercent, m, dredge_not_given);
}

}  // namespace zefrin
