#include "utilities/diag_lib.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <utility>

#include "utilities/diag_def.h"
#include "utilities/file_helpers.h"
#include "utilities/run_stopped.h"
#include "utilities/zefrin_omp.h"

namespace zefrin::diag_lib {

namespace {

std::istream* key_input = &std::cin;

void write_console(const std::vector<std::string>& lines) {
  for (const std::string& l : lines) {
    std::string s = l + '\n';
    std::fwrite(s.data(), 1, s.size(), stdout);
  }
  std::fflush(stdout);
}

// The log cannot be opened or written: the platform's input/output error ends the run. The log is of no
// use here, so only the console hears of it.
[[noreturn]] void log_failure(const char* what, std::string name) {
  // The name is taken by value: the caller may pass the name of the log that the reset below closes.
  diag_def.dglog = diag_log_t{};
  const std::string line = std::string("ERROR: Could not ") + what + " diagnostic file: " + name;
  write_console({line});
  throw run_stopped(line);
}

// Each line is handed to the file as one write; the stream is unbuffered. While a named log waits to
// take over, the lines are kept for it as well.
void write_log(const std::vector<std::string>& lines) {
  std::FILE* f = diag_def.dglog.fp.get();
  if (!diag_def.dgfile_pending.empty())
    diag_def.pending_lines.insert(diag_def.pending_lines.end(), lines.begin(), lines.end());
  // Held until the run knows its start mode: no file is open yet.
  if (diag_def.log_held) {
    diag_def.held_lines.insert(diag_def.held_lines.end(), lines.begin(), lines.end());
    return;
  }
  if (!f) return;  // the log is another run's
  for (const std::string& l : lines) {
    std::string s = l + '\n';
    if (std::fwrite(s.data(), 1, s.size(), f) != s.size()) log_failure("write", diag_def.dglog.name);
  }
}

// Console first, then the log; closes the log afterwards when it was not open before (or always).
void write_block(const std::vector<std::string>& lines, bool always_close) {
  write_console(lines);
  if (diag_def.console_only) return;
  const bool was_open = diag_log_is_open();
  if (!was_open) diag_log_open();
  write_log(lines);
  if (!was_open || always_close) diag_log_close();
}

std::vector<std::string> trimmed(const std::vector<std::string>& pieces, std::size_t first) {
  std::vector<std::string> out;
  for (std::size_t k = first; k < pieces.size(); ++k) out.push_back(rtrim_blanks(pieces[k]));
  return out;
}

std::string first_piece(const std::vector<std::string>& pieces) {
  return pieces.empty() ? std::string() : rtrim_blanks(pieces[0]);
}

name_locator locate_name = nullptr;

// The thread that drives the run: the one that runs the program's static initialisation.
const std::thread::id driving_thread = std::this_thread::get_id();

// Places are pushed and moved on the driving thread alone, outside parallel regions, so that a message
// written from inside a region reads them while nothing changes them.
bool places_usable() {
#ifdef ZEFRIN_OPENMP
  if (omp_in_parallel()) return false;
#endif
  return std::this_thread::get_id() == driving_thread;
}

int line_of(const diag_place& p) { return p.line_now ? *p.line_now : p.line; }

std::string basename_of(const std::string& file) {
  const std::size_t k = file.find_last_of("/\\");
  return k == std::string::npos ? file : file.substr(k + 1);
}

std::string describe(const diag_place& p) {
  const int line = line_of(p);
  const std::string at_line = line > 0 ? "line " + std::to_string(line) + " of " + p.file : p.file;
  switch (p.kind) {
    case place_card: {
      if (p.card.empty()) return at_line;
      const std::string card = "card " + p.card + (line > 0 ? ", " : " of ") + at_line;
      if (p.block.empty() || p.block == p.card) return card;
      const std::string in_block =
          " (in block " + p.block + (p.block_line > 0 ? " of line " + std::to_string(p.block_line) : "") + ")";
      // Past the card's own line the block's line is named alone: a card of the block named there would
      // be one its reader has left.
      return (line == p.card_line ? card : at_line) + in_block;
    }
    case place_dataset:
      if (p.path.empty()) return p.file;
      return (p.index > 0 ? "index " + std::to_string(p.index) + " of dataset " : "dataset ") + p.path + " in " +
             p.file;
    default:
      return at_line;
  }
}

std::string run_text(const diag_place* clock, const diag_place* doing) {
  std::string t;
  if (clock) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", *clock->seconds / 3600.0);
    t = std::string(buf) + " hrs into the run";
    if (clock->step) t += " (time step " + std::to_string(*clock->step) + ")";
  }
  if (doing) t += (t.empty() ? "" : ", ") + doing->doing;
  return t;
}

bool name_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
}

// The name stands in the text as a name of its own (not as the end of a longer one).
bool names(const std::string& text, const std::string& name) {
  if (name.empty()) return false;
  for (std::size_t k = text.find(name); k != std::string::npos; k = text.find(name, k + 1)) {
    const std::size_t e = k + name.size();
    if ((k == 0 || !name_char(text[k - 1])) && (e >= text.size() || !name_char(text[e]) ||
                                                (text[e] == '.' && (e + 1 >= text.size() || !name_char(text[e + 1])))))
      return true;
  }
  return false;
}

// A line number: "line N", "Line N" or "Line: N", or "at the end of the file".
bool names_a_line(const std::string& text) {
  for (const char* word : {"line ", "Line ", "line: ", "Line: "})
    for (std::size_t k = text.find(word); k != std::string::npos; k = text.find(word, k + 1)) {
      const std::size_t e = k + std::char_traits<char>::length(word);
      if (e < text.size() && text[e] >= '0' && text[e] <= '9') return true;
    }
  return text.find("at the end of the file") != std::string::npos;
}

bool place_named(const diag_place& p, const std::string& text) {
  if (!names(text, p.file) && !names(text, basename_of(p.file))) return false;
  if (p.kind == place_dataset) return p.path.empty() || text.find(p.path) != std::string::npos;
  // A message that gives a line of the file says where in it (the line a reader meant, which may lie
  // past the last one it read).
  return line_of(p) <= 0 || names_a_line(text);
}

// The error and warning blocks end with the place when their lines do not name it.
void add_place(std::vector<std::string>& lines) {
  std::string at = where_line_for(lines);
  if (!at.empty()) lines.push_back(std::move(at));
}

}  // namespace

where::where(diag_place p) : place_(std::move(p)) {
  if (!places_usable()) return;
  diag_def.places.push_back(&place_);
  pushed_ = true;
}

where::~where() {
  if (!pushed_) return;
  std::vector<diag_place*>& v = diag_def.places;
  // Scopes end innermost first; a reset of the blocks in between has already let go of this one.
  const auto it = std::find(v.rbegin(), v.rend(), &place_);
  if (it != v.rend()) v.erase(std::next(it).base());
}

where where::file(std::string_view name, const int* line_now) {
  diag_place p;
  p.kind = place_file;
  p.file = std::string(name);
  p.line_now = line_now;
  return where(std::move(p));
}

where where::dataset(std::string_view name, std::string_view path) {
  diag_place p;
  p.kind = place_dataset;
  p.file = std::string(name);
  p.path = std::string(path);
  return where(std::move(p));
}

where where::run(const double* seconds, const int* step) {
  diag_place p;
  p.kind = place_run;
  p.seconds = seconds;
  p.step = step;
  return where(std::move(p));
}

where where::doing(std::string_view what) {
  diag_place p;
  p.kind = place_run;
  p.doing = std::string(what);
  return where(std::move(p));
}

namespace {

// The line of the places in force, leaving out those the text names (nullptr: none).
std::string where_line_leaving(const std::string* text) {
  const std::vector<diag_place*>& v = diag_def.places;
  std::vector<std::string> parts;
  const diag_place* clock = nullptr;
  const diag_place* doing = nullptr;
  const std::string* last_file = nullptr;
  bool any_file = false;  // a place of a file or card is in force
  for (auto it = v.rbegin(); it != v.rend(); ++it) {
    const diag_place& p = **it;
    if (p.kind == place_run) {
      if (!clock && p.seconds) clock = &p;
      if (!doing && !p.doing.empty()) doing = &p;
      continue;
    }
    // The innermost place of each file: a card's line already says where in the file the run is.
    if (last_file && *last_file == p.file) continue;
    last_file = &p.file;
    // A place of no file (a reader of a text held in memory) names nothing.
    if (p.file.empty() && p.card.empty()) continue;
    any_file = true;
    if (!text || !place_named(p, *text)) parts.push_back(describe(p));
  }
  // No reader's place: a file the message names that a card gave is placed at that card.
  diag_place given;
  if (!any_file && text && !names_a_line(*text) && locate_name && locate_name(*text, given))
    parts.push_back(describe(given));
  if (clock || doing) parts.push_back(run_text(clock, doing));
  if (parts.empty()) return {};
  std::string line = "  At: " + parts.front();
  for (std::size_t k = 1; k < parts.size(); ++k) line += "; " + parts[k];
  return line;
}

}  // namespace

std::string where_line() { return where_line_leaving(nullptr); }

void set_name_locator(name_locator f) { locate_name = f; }

std::string where_line_for(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + '\n';
  return where_line_leaving(&text);
}

const diag_place* where_card_read(const void* source, std::string_view keyword) {
  if (!places_usable() || !source) return nullptr;
  std::vector<diag_place*>& v = diag_def.places;
  for (auto it = v.rbegin(); it != v.rend(); ++it) {
    diag_place& p = **it;
    if (p.source != source) continue;
    if (p.kind != place_card) return nullptr;
    if (p.card == keyword && p.block.empty()) return &p;
    if (p.block.empty()) {
      p.block = p.card;
      p.block_line = p.card_line;
    }
    p.card = std::string(keyword);
    p.card_line = line_of(p);
    return &p;
  }
  return nullptr;
}

namespace {

void open_log_file(bool fresh) {
  diag_def.dglog = diag_log_t{};
  if (diag_def.console_only) return;
  const std::string name = rtrim_blanks(diag_def.dgfile);
  std::FILE* f = std::fopen(name.c_str(), fresh ? "w" : "a");
  if (!f) log_failure("open", name);
  std::setvbuf(f, nullptr, _IONBF, 0);
  diag_def.dglog.fp.reset(f);
  diag_def.dglog.name = name;
}

}  // namespace

void diag_log_open() {
  if (diag_def.log_held) {
    diag_def.dglog = diag_log_t{};
    diag_def.dglog.name = rtrim_blanks(diag_def.dgfile);
    diag_def.log_held_open = true;
    return;
  }
  open_log_file(false);
}

void diag_log_begin() {
  diag_def.dglog = diag_log_t{};
  diag_def.log_held = true;
  diag_def.log_held_open = false;
  diag_def.held_lines.clear();
}

void diag_log_start(bool continued) {
  diag_def_t& d = diag_def;
  if (!d.log_held) return;
  const bool was_open = d.log_held_open;
  std::vector<std::string> lines = std::move(d.held_lines);
  d.held_lines.clear();
  d.log_held = false;
  d.log_held_open = false;
  open_log_file(!continued);
  // Held for the named log too: write_log must not keep them a second time.
  const std::string pending = std::exchange(d.dgfile_pending, std::string());
  write_log(lines);
  d.dgfile_pending = pending;
  if (!was_open) diag_log_close();
}

bool diag_log_is_open() {
  if (diag_def.log_held) return diag_def.log_held_open && diag_def.dglog.name == rtrim_blanks(diag_def.dgfile);
  return diag_def.dglog.fp && diag_def.dglog.name == rtrim_blanks(diag_def.dgfile);
}

void diag_log_close() {
  diag_def.dglog = diag_log_t{};
  diag_def.log_held_open = false;
}

void diag_print_lines(const std::vector<std::string>& lines) { write_block(lines, false); }

void diag_console_line(std::string_view line) { write_console({std::string(line)}); }

void diag_log_lines(const std::vector<std::string>& lines) {
  if (diag_def.console_only) return;
  const bool was_open = diag_log_is_open();
  if (!was_open) diag_log_open();
  write_log(lines);
  if (!was_open) diag_log_close();
}

diag_log_hold::diag_log_hold() {
  if (!diag_log_is_open()) {
    diag_log_open();
    opened_ = true;
  }
}

diag_log_hold::~diag_log_hold() {
  if (opened_) diag_log_close();
}

void diag_set_key_input(std::istream* in) { key_input = in; }

void diag_set_phase(std::string_view phase) { diag_def.phase = std::string(phase); }

void diag_print_message_v(const std::vector<std::string>& pieces) {
  write_block(trimmed(pieces, 0), false);
}

void diag_print_warning_v(const std::vector<std::string>& pieces) {
  std::vector<std::string> lines{"", "WARNING: " + first_piece(pieces)};
  for (std::string& l : trimmed(pieces, 1)) lines.push_back(std::move(l));
  add_place(lines);
  lines.emplace_back();
  write_block(lines, false);
}

void diag_print_error_v(const std::vector<std::string>& pieces) {
  // A run that stops before it knows its start mode keeps an earlier log: its lines follow it.
  diag_log_start(true);
  std::vector<std::string> lines{"", "ERROR: " + first_piece(pieces)};
  for (std::string& l : trimmed(pieces, 1)) lines.push_back(std::move(l));
  add_place(lines);
  write_block(lines, true);
  write_console({"   Press any key to continue."});
  diag_read_key();
  throw run_stopped(first_piece(pieces));
}

void diag_console_stop(const std::vector<std::string>& lines) {
  for (const std::string& l : lines) diag_console_line(l);
  diag_read_key();
  throw run_stopped(lines.empty() ? std::string() : lines.front());
}

// One line of input; the end of input counts as the key press, so a run without a terminal ends here.
void diag_read_key() {
  std::string reply;
  diag_console_reply(reply);
}

bool diag_console_reply(std::string& reply) {
  reply.clear();
  if (!key_input) return false;
  std::fflush(stdout);
  return static_cast<bool>(std::getline(*key_input, reply));
}

void diag_default() {
  diag_def.debug_mode = false;
  diag_def.msg.clear();
  diag_def.msg2.clear();
  diag_def.msg3.clear();
  diag_def.msg4.clear();
  diag_def.msg5.clear();
  diag_def.msg6.clear();
  diag_def.msg7.clear();
  diag_def.msg8.clear();
}

void diag_print() {
  if (!diag_def.debug_mode) return;
  diag_print_lines({"", "Debug Mode:                     ON"});
}

}  // namespace zefrin::diag_lib
