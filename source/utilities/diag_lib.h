// The message service: every message goes to the console and is appended to the diagnostic log.
//
// The log (diag_def.dgfile) is open only while something is written to it, so the file on disk is
// complete after every message; a writer of a block of lines may hold it open meanwhile (diag_log_hold),
// and messages issued in between go to the same open file. Lines reach the file unbuffered.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace zefrin::diag_lib {

// Each piece is one line, written with its trailing blanks removed.
void diag_print_message_v(const std::vector<std::string>& pieces);
void diag_print_warning_v(const std::vector<std::string>& pieces);
[[noreturn]] void diag_print_error_v(const std::vector<std::string>& pieces);

template <class... P>
void diag_print_message(std::string_view p1, const P&... rest) {
  static_assert(sizeof...(P) <= 7, "a message has at most 8 pieces");
  diag_print_message_v({std::string(p1), std::string(std::string_view(rest))...});
}
template <class... P>
void diag_print_warning(std::string_view p1, const P&... rest) {
  static_assert(sizeof...(P) <= 7, "a warning has at most 8 pieces");
  diag_print_warning_v({std::string(p1), std::string(std::string_view(rest))...});
}
// Writes the error block, waits for one line of input (end of input counts), and throws run_stopped.
template <class... P>
[[noreturn]] void diag_print_error(std::string_view p1, const P&... rest) {
  static_assert(sizeof...(P) <= 8, "an error has at most 9 pieces");
  diag_print_error_v({std::string(p1), std::string(std::string_view(rest))...});
}

// Failure dump of active cell i for the equation ieq (1 pressure, 2 U-momentum, 3 V-momentum, 4 sediment,
// 5 salinity, 6 temperature): the cell's flow, friction and eddy-viscosity state and its neighbours' (and
// for equation 4 its sediment state), to the console and the log. Decides nothing and never stops the run.
void diag_print_var(int i, int ieq);

// Whether a debug report of time step `step` may still be printed (at most debug_reports_per_step a step);
// a check counts the ones refused and says how many with debug_reports_left_out.
bool debug_report_due(int step);
// One line: how many reports a check left out, and the cap, when any.
void debug_reports_left_out(std::string_view check, int left_out);

// --- The log itself, for the banner, summaries and blocks -------------------------------------------

// Opens diag_def.dgfile: fresh empties it (or creates it), otherwise it is opened for appending and
// created when missing. A log that cannot be opened or written ends the run (console line, run_stopped).
void diag_log_open(bool fresh = false);
// True while the log is open under the current diag_def.dgfile.
bool diag_log_is_open();
void diag_log_close();

// Writes the lines as they stand to the console, then the same lines to the log (opened for appending
// and closed again unless a writer holds it open).
void diag_print_lines(const std::vector<std::string>& lines);
// One line to the console only.
void diag_console_line(std::string_view line);
// Lines to the log only (opened for appending and closed again unless a writer holds it open).
void diag_log_lines(const std::vector<std::string>& lines);

// Holds the log open for appending from construction to destruction, unless it was open already (then it
// leaves it as it is). An error stop in between closes it; the destructor then does nothing.
class diag_log_hold {
 public:
  diag_log_hold();
  ~diag_log_hold();
  diag_log_hold(const diag_log_hold&) = delete;
  diag_log_hold& operator=(const diag_log_hold&) = delete;

 private:
  bool opened_ = false;
};

// Stops the run on the console alone (for failures that bypass the log): the lines, one line of console
// input (end of input counts), then run_stopped.
[[noreturn]] void diag_console_stop(const std::vector<std::string>& lines);

// Waits for the key press: reads one console line (end of input counts).
void diag_read_key();
// Reads one console line into reply (prompts and the key press read here); false at the end of input.
bool diag_console_reply(std::string& reply);

// Where the error stop reads its key press (standard input unless set); nullptr reads nothing.
void diag_set_key_input(std::istream* in);

// What the run is doing now, for a stop that can name nothing closer (memory that cannot be had).
void diag_set_phase(std::string_view phase);

// --- The diagnostics component's entry points --------------------------------------------------------

void diag_default();
// The diagnostics cards are read one layer up, with the other card readers: input/diag_cards.h.
void diag_print();

}  // namespace zefrin::diag_lib
