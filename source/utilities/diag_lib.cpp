#include "utilities/diag_lib.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "utilities/diag_def.h"
#include "utilities/file_helpers.h"
#include "utilities/run_stopped.h"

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
[[noreturn]] void log_failure(const char* what, const std::string& name) {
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
  for (const std::string& l : lines) {
    std::string s = l + '\n';
    if (std::fwrite(s.data(), 1, s.size(), f) != s.size()) log_failure("write", diag_def.dglog.name);
  }
}

// Console first, then the log; closes the log afterwards when it was not open before (or always).
void write_block(const std::vector<std::string>& lines, bool always_close) {
  write_console(lines);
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

}  // namespace

void diag_log_open(bool fresh) {
  diag_def.dglog = diag_log_t{};
  const std::string name = rtrim_blanks(diag_def.dgfile);
  std::FILE* f = std::fopen(name.c_str(), fresh ? "w" : "a");
  if (!f) log_failure("open", name);
  std::setvbuf(f, nullptr, _IONBF, 0);
  diag_def.dglog.fp.reset(f);
  diag_def.dglog.name = name;
}

bool diag_log_is_open() {
  return diag_def.dglog.fp && diag_def.dglog.name == rtrim_blanks(diag_def.dgfile);
}

void diag_log_close() { diag_def.dglog = diag_log_t{}; }

void diag_print_lines(const std::vector<std::string>& lines) { write_block(lines, false); }

void diag_console_line(std::string_view line) { write_console({std::string(line)}); }

void diag_log_lines(const std::vector<std::string>& lines) {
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
  lines.emplace_back();
  write_block(lines, false);
}

void diag_print_error_v(const std::vector<std::string>& pieces) {
  std::vector<std::string> lines{"", "ERROR: " + first_piece(pieces)};
  for (std::string& l : trimmed(pieces, 1)) lines.push_back(std::move(l));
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
